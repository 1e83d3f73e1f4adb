#!/usr/bin/env python3
"""Packs the browser build.

  pack.py data --root SRC --out DIR --late LATE_DIR --host NATIVE_BUILD --font FONT.ttf
      The page's file system: DIR/assets (sprites, config, icon.png), DIR/assets/sounds
      (the synthesized effects as Ogg Vorbis) and DIR/fonts/game.ttf (the font cut down to
      the glyphs the game can show). The music goes to LATE_DIR/assets/sounds instead: the
      page fetches it after its first frame, as a second download.
  pack.py page --root SRC --page PAGE_DIR --late LATE_DIR --host NATIVE_BUILD
      Finishes the linked page: its script, manifest, icons (the plain ones, a maskable
      one and the apple-touch-icon, both opaque), the music (PAGE_DIR/late), the loading
      bar's sizes and service worker (whose cache is named by a hash of every file, so a
      new build replaces the old cache, and which knows each file's SHA-256, so that it
      repairs its cache with this build's files only), a .gz and a .br beside each file for
      the server, and a table of the sizes per part, with the first visit's against the
      budget.
"""
import argparse
import brotli   # python3-brotli
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

BUDGET = 900000                   # bytes the first visit may transfer before its first frame (gzip)
# What each response adds on the network before its body: the status line and headers
# (tools/web/serve.py sends some 420 bytes: the policy alone is 170; a static host sends
# about as many). The browser counts them in what a visit transfers, so the budget does.
RESPONSE_HEADERS = 450
OGG_QUALITY = "2"                 # oggenc -q: about 64-80 kbit/s, plenty for the synthesized clips
# The music clips (the long looping ones) fetched after the first frame.
MUSIC = "bgm.wav"
# The synthesized music has next to nothing above 11 kHz (some 1e-5 of its power), so it is
# encoded at half the rate: the same sound to the ear, and at the same quality setting the
# same error against the source as at the full rate, in 60 % of the bytes. The effects keep
# the full rate (some are noise bursts with a quarter of their power up there).
MUSIC_RATE = "22050"
# The files a first visit fetches before its first frame (the page's links also fetch its
# style, the manifest and the icon); the rest comes after it (the music) or with the
# service worker.
FIRST_LOAD = ("index.html", "page.css", "page.js", "index.js", "index.wasm", "index.data",
              "manifest.webmanifest", "icon.svg")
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
    for d in (out, a.late):
        if os.path.exists(d):
            shutil.rmtree(d)
    assets = os.path.join(out, "assets")
    shutil.copytree(os.path.join(a.root, "assets"), assets,
                    ignore=shutil.ignore_patterns("*.py", "*.md", "__pycache__"))
    # The picture a shared result carries: 256 px is plenty in a message, and it comes with
    # the first download (the desktop's window icon is 512).
    run(os.path.join(a.host, "tangrelle-icon"), os.path.join(a.root, "assets", "sprites", "icon.svg"),
        os.path.join(assets, "icon.png"), "256")

    with tempfile.TemporaryDirectory() as wavs:
        run(os.path.join(a.host, "tangrelle-synth"), wavs)
        for folder, _, files in os.walk(wavs):
            for name in files:
                if not name.endswith(".wav"):
                    continue
                rel = os.path.relpath(os.path.join(folder, name), wavs)
                music = name == MUSIC
                base = os.path.join(a.late, "assets") if music else assets
                target = os.path.join(base, "sounds", rel[:-4] + ".ogg")
                os.makedirs(os.path.dirname(target), exist_ok=True)
                rate = ["--resample", MUSIC_RATE] if music else []
                run("oggenc", "-Q", "-q", OGG_QUALITY, *rate, "-o", target, os.path.join(folder, name))

    fonts = os.path.join(out, "fonts")
    os.makedirs(fonts)
    text = os.path.join(out, "glyphs.txt")
    with open(text, "w", encoding="utf-8") as f:
        f.write(shown_characters(a.root))
    # SDL_ttf without HarfBuzz draws each character's glyph from the cmap, left to right:
    # no layout features (their alternate glyphs would come along) and no vertical metrics.
    run(sys.executable, "-m", "fontTools.subset", a.font, "--text-file=" + text,
        "--output-file=" + os.path.join(fonts, "game.ttf"), "--no-hinting", "--layout-features=",
        "--drop-tables+=GSUB,GPOS,GDEF,vhea,vmtx")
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
            if not name.endswith((".gz", ".br")) and name != "sw.js":
                files.append(os.path.relpath(os.path.join(folder, name), page))
    return sorted(files)


def part_of(name):
    """The part of the page a file belongs to, for the size table."""
    if name.startswith("late/"):
        return "music (after the first frame)"
    if name.endswith(".wasm"):
        return "wasm"
    if name.endswith(".data"):
        return "data"
    if name.endswith(".js"):
        return "js"
    if name.endswith(".html"):
        return "html (with its css)"
    if name.endswith((".png", ".svg")):
        return "icons"
    return "other"


def late_files(page):
    late = os.path.join(page, "late")
    return sorted(os.path.relpath(os.path.join(folder, n), late)
                  for folder, _, names in os.walk(late) for n in names if not n.endswith((".gz", ".br")))


def write_load_parts(page):
    """Gives the loading bar the sizes of what it waits for (raw and gzip: what a fetch
    counts and what crosses the network) and the page the files to fetch after its first
    frame, in the built index.html."""
    parts = {}
    for name in ("index.js", "index.wasm", "index.data"):
        with open(os.path.join(page, name), "rb") as f:
            raw = f.read()
        parts[name] = [len(raw), len(gzip.compress(raw, 9, mtime=0))]
    text = json.dumps({"parts": parts, "late": late_files(page)}, separators=(",", ":"))
    path = os.path.join(page, "index.html")
    with open(path, encoding="utf-8") as f:
        html = f.read()
    if "__LOAD_PARTS__" not in html:
        sys.exit("index.html has no __LOAD_PARTS__ for the loading bar")
    with open(path, "w", encoding="utf-8") as f:
        f.write(html.replace("__LOAD_PARTS__", text.replace("&", "&amp;").replace("'", "&#39;")))


def size_table(rows):
    """Rows of (name, raw, gzip, brotli): a line per file, a line per part, the first visit's
    total."""
    lines = []
    for name, raw, gz, br in rows:
        lines.append("  %-34s %9d %9d %9d" % (name, raw, gz, br))
    parts = {}
    for name, raw, gz, br in rows:
        sums = parts.setdefault(part_of(name), [0, 0, 0])
        for i, v in enumerate((raw, gz, br)):
            sums[i] += v
    lines.append("  by part:")
    for part, (raw, gz, br) in sorted(parts.items()):
        lines.append("  %-34s %9d %9d %9d" % (part, raw, gz, br))
    first = [sum(r[i] for r in rows if r[0] in FIRST_LOAD) for i in (1, 2, 3)]
    headers = RESPONSE_HEADERS * sum(1 for r in rows if r[0] in FIRST_LOAD)
    lines.append("  %-34s %9d %9d %9d" % ("first visit's files", *first))
    lines.append("  %-34s %9s %9d %9d" % ("their responses' headers", "", headers, headers))
    lines.append("  %-34s %9s %9d %9d" % ("first visit, to the first frame", "", first[1] + headers,
                                             first[2] + headers))
    return "\n".join(["  %-34s %9s %9s %9s" % ("file", "raw", "gzip", "brotli")] + lines), first[1] + headers


def pack_page(a):
    page, shell = a.page, os.path.join(a.root, "src", "platform", "web", "shell")
    for name in ("page.js", "page.css", "manifest.webmanifest"):
        shutil.copy(os.path.join(shell, name), os.path.join(page, name))
    svg = os.path.join(a.root, "assets", "sprites", "icon.svg")
    for size in ICON_SIZES:
        run(os.path.join(a.host, "tangrelle-icon"), svg, os.path.join(page, "icon-%d.png" % size), str(size))
    shutil.copy(svg, os.path.join(page, "icon.svg"))
    plated_icons(a, page, svg)
    late = os.path.join(page, "late")
    if os.path.exists(late):
        shutil.rmtree(late)
    shutil.copytree(a.late, late)
    write_load_parts(page)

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

    rows = []
    for name in files + ["sw.js"]:
        path = os.path.join(page, name)
        with open(path, "rb") as f:
            raw = f.read()
        packed = {".gz": gzip.compress(raw, 9, mtime=0), ".br": brotli.compress(raw, quality=11)}
        for ext, data in packed.items():
            with open(path + ext, "wb") as f:
                f.write(data)
        rows.append((name, len(raw), len(packed[".gz"]), len(packed[".br"])))
    table, first = size_table(rows)
    print("page %s (bytes):\n%s" % (page, table))
    print("first visit: %d bytes gzip (budget %d)" % (first, BUDGET))
    if first > BUDGET:
        sys.exit("the page is over its download budget")


def main():
    p = argparse.ArgumentParser()
    sub = p.add_subparsers(dest="what", required=True)
    d = sub.add_parser("data")
    d.add_argument("--root", required=True)
    d.add_argument("--out", required=True)
    d.add_argument("--late", required=True)
    d.add_argument("--host", required=True)
    d.add_argument("--font", required=True)
    g = sub.add_parser("page")
    g.add_argument("--root", required=True)
    g.add_argument("--page", required=True)
    g.add_argument("--late", required=True)
    g.add_argument("--host", required=True)
    a = p.parse_args()
    pack_data(a) if a.what == "data" else pack_page(a)


if __name__ == "__main__":
    main()
