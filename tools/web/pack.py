#!/usr/bin/env python3
"""Packs the browser build.

  pack.py data --root SRC --out DIR --host NATIVE_BUILD --font FONT.ttf
      The page's file system: DIR/assets (sprites, config, icon.png), DIR/assets/sounds
      (the synthesized clips as Ogg Vorbis) and DIR/fonts/game.ttf (the font cut down to
      the glyphs the game can show).
  pack.py page --root SRC --page PAGE_DIR --host NATIVE_BUILD
      Finishes the linked page: its script, manifest, icons (the plain ones, a maskable
      one and the apple-touch-icon, both opaque) and service worker (whose cache
      is named by a hash of every file, so a new build replaces the old cache, and which
      knows each file's SHA-256, so that it repairs its cache with this build's files only),
      a .gz beside each file for the server, and the gzip size of the first visit against
      the budget.
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

BUDGET = 3 * 1024 * 1024          # bytes a first visit may transfer (gzip)
OGG_QUALITY = "2"                 # oggenc -q: about 64-80 kbit/s, plenty for the synthesized clips
ICON_SIZES = (192, 512)
# Opaque icons for home screens: the art on a plate of the icon's own background colour.
# A maskable icon may be cut to any shape inside its middle circle (80 % of the side): the
# art, whose pieces reach the icon's corners, is shrunk until they lie inside it. iOS only
# rounds the corners of the apple-touch-icon a little.
ICON_PLATE = "#FFF1E8"
MASKABLE = ("icon-maskable-512.png", 512, 0.62)
APPLE_TOUCH = ("apple-touch-icon.png", 180, 0.86)


def run(*cmd):
    subprocess.run(cmd, check=True)


def shown_characters(root):
    """Every character the game can show: printable ASCII (digits, Latin letters, stage
    strings) and every other character written in the sources, which hold both languages'
    texts."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for folder, _, files in os.walk(os.path.join(root, "src")):
        for name in files:
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    chars.update(ch for ch in f.read() if ord(ch) > 0x7F)
    config = os.path.join(root, "assets", "config.ini")
    if os.path.exists(config):
        with open(config, encoding="utf-8") as f:
            chars.update(ch for ch in f.read() if ord(ch) > 0x7F)
    return "".join(sorted(chars))


def pack_data(a):
    out = a.out
    if os.path.exists(out):
        shutil.rmtree(out)
    assets = os.path.join(out, "assets")
    shutil.copytree(os.path.join(a.root, "assets"), assets,
                    ignore=shutil.ignore_patterns("*.py", "*.md", "__pycache__"))
    run(os.path.join(a.host, "tangrelle-icon"), os.path.join(a.root, "assets", "sprites", "icon.svg"),
        os.path.join(assets, "icon.png"), "512")

    with tempfile.TemporaryDirectory() as wavs:
        run(os.path.join(a.host, "tangrelle-synth"), wavs)
        for folder, _, files in os.walk(wavs):
            for name in files:
                if not name.endswith(".wav"):
                    continue
                rel = os.path.relpath(os.path.join(folder, name), wavs)
                target = os.path.join(assets, "sounds", rel[:-4] + ".ogg")
                os.makedirs(os.path.dirname(target), exist_ok=True)
                run("oggenc", "-Q", "-q", OGG_QUALITY, "-o", target, os.path.join(folder, name))

    fonts = os.path.join(out, "fonts")
    os.makedirs(fonts)
    text = os.path.join(out, "glyphs.txt")
    with open(text, "w", encoding="utf-8") as f:
        f.write(shown_characters(a.root))
    run(sys.executable, "-m", "fontTools.subset", a.font, "--text-file=" + text,
        "--output-file=" + os.path.join(fonts, "game.ttf"), "--no-hinting", "--layout-features=*")
    os.remove(text)
    open(os.path.join(out, ".stamp"), "w").close()


def plated_svg(svg, plate, scale):
    """The SVG drawn at `scale` about its centre on an opaque square of colour `plate`."""
    m = re.search(r'<svg\b[^>]*\bviewBox="0 0 ([\d.]+) ([\d.]+)"[^>]*>', svg)
    if not m:
        sys.exit("the icon's SVG has no viewBox 0 0 W H")
    w, h = float(m.group(1)), float(m.group(2))
    inner = svg[m.end():svg.rindex("</svg>")]
    # The plate overlaps the edges so that no border pixel is left partly covered.
    return ('%s\n<rect x="-2" y="-2" width="%g" height="%g" fill="%s"/>\n'
            '<g transform="translate(%g,%g) scale(%g)">%s</g>\n</svg>\n'
            % (m.group(0), w + 4, h + 4, plate, w * (1 - scale) / 2, h * (1 - scale) / 2, scale, inner))


def plated_icons(a, page, svg_path):
    with open(svg_path, encoding="utf-8") as f:
        svg = f.read()
    with tempfile.TemporaryDirectory() as temp:
        for name, size, scale in (MASKABLE, APPLE_TOUCH):
            plated = os.path.join(temp, name + ".svg")
            with open(plated, "w", encoding="utf-8") as f:
                f.write(plated_svg(svg, ICON_PLATE, scale))
            run(os.path.join(a.host, "tangrelle-icon"), plated, os.path.join(page, name), str(size))


def page_files(page):
    files = []
    for folder, _, names in os.walk(page):
        for name in names:
            if not name.endswith(".gz") and name != "sw.js":
                files.append(os.path.relpath(os.path.join(folder, name), page))
    return sorted(files)


def pack_page(a):
    page, shell = a.page, os.path.join(a.root, "src", "platform", "web", "shell")
    for name in ("page.js", "page.css", "manifest.webmanifest"):
        shutil.copy(os.path.join(shell, name), os.path.join(page, name))
    svg = os.path.join(a.root, "assets", "sprites", "icon.svg")
    for size in ICON_SIZES:
        run(os.path.join(a.host, "tangrelle-icon"), svg, os.path.join(page, "icon-%d.png" % size), str(size))
    shutil.copy(svg, os.path.join(page, "icon.svg"))
    plated_icons(a, page, svg)

    files = page_files(page)
    digest = hashlib.sha256()
    cached = {}
    for name in files:
        with open(os.path.join(page, name), "rb") as f:
            contents = f.read()
        digest.update(name.encode())
        digest.update(contents)
        cached["./" + name] = hashlib.sha256(contents).hexdigest()
    cached["./"] = cached["./index.html"]
    with open(os.path.join(shell, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("__VERSION__", digest.hexdigest()[:16]).replace("__FILES__", json.dumps(cached))
    with open(os.path.join(page, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)

    total = 0
    rows = []
    for name in files + ["sw.js"]:
        path = os.path.join(page, name)
        with open(path, "rb") as f:
            raw = f.read()
        packed = gzip.compress(raw, 9, mtime=0)
        with open(path + ".gz", "wb") as f:
            f.write(packed)
        total += len(packed)
        rows.append((name, len(raw), len(packed)))
    print("page %s:" % page)
    for name, raw, packed in rows:
        print("  %-24s %9d bytes, %9d gzip" % (name, raw, packed))
    print("whole page: %d bytes gzip (budget %d for a first visit)" % (total, BUDGET))
    if total > BUDGET:
        sys.exit("the page is over its download budget")


def main():
    p = argparse.ArgumentParser()
    sub = p.add_subparsers(dest="what", required=True)
    d = sub.add_parser("data")
    d.add_argument("--root", required=True)
    d.add_argument("--out", required=True)
    d.add_argument("--host", required=True)
    d.add_argument("--font", required=True)
    g = sub.add_parser("page")
    g.add_argument("--root", required=True)
    g.add_argument("--page", required=True)
    g.add_argument("--host", required=True)
    a = p.parse_args()
    pack_data(a) if a.what == "data" else pack_page(a)


if __name__ == "__main__":
    main()
