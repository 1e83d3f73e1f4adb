#!/usr/bin/env python3
"""Checks that every #include between the source folders points down the layers.

Usage: check-layers.py [ROOT]   (ROOT: the repository, default: this script's parent)
Prints each include that points up or sideways where it must not, and exits 1 if any does.
"""
import pathlib
import re
import sys

# Folder -> the folders its files may include (its own always allowed). A folder not listed
# here is an error too, so that a new folder gets its place in the layers on purpose.
PLATFORM = {"platform"}
ALLOWED = {
    "platform": set(),
    "platform/sdl": PLATFORM,
    "platform/store": PLATFORM,
    "platform/web": PLATFORM | {"platform/sdl", "platform/store"},
    "rules": PLATFORM,
    "config": PLATFORM,
    "storage": PLATFORM | {"rules"},
    "sound": PLATFORM | {"rules", "config"},
    "decor": PLATFORM | {"rules", "config"},
    "ui": PLATFORM | {"rules", "config", "sound"},
    "play": PLATFORM | {"rules", "config", "storage", "sound", "decor", "ui"},
    "title": PLATFORM | {"rules", "config", "storage", "sound", "decor", "ui"},
    "gallery": PLATFORM | {"rules", "config", "decor", "ui"},
    "generator": PLATFORM | {"rules", "config", "decor", "ui"},
    # The stage author's command line: the rules and the generator, no screens.
    "tools/stages": PLATFORM | {"rules", "generator"},
}
TOP = {"app"}   # the programs' roots: may include anything in src/
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(path: str, known) -> str:
    """The longest known folder that `path` (relative to src/) lies in."""
    parts = path.split("/")[:-1]
    for n in range(len(parts), 0, -1):
        candidate = "/".join(parts[:n])
        if candidate in known:
            return candidate
    return "/".join(parts[:1])


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    src = root / "src"
    known = set(ALLOWED) | TOP
    faults = []
    files = [(f, f.relative_to(src).as_posix()) for f in sorted(src.rglob("*"))]
    files += [(f, f.relative_to(root).as_posix()) for f in sorted((root / "tools/stages").rglob("*"))]
    for file, rel in files:
        if file.suffix not in (".h", ".cpp"):
            continue
        here = folder_of(rel, known)
        if here in TOP:
            continue
        if here not in ALLOWED:
            faults.append(f"{rel}: folder {here}/ has no place in the layers")
            continue
        for target in INCLUDE.findall(file.read_text(encoding="utf-8")):
            if "/" not in target:
                continue   # a header beside the file (or a generated one)
            there = folder_of(target, known)
            if there != here and there not in ALLOWED[here]:
                faults.append(f"{rel}: {here}/ -> {there}/ (#include \"{target}\")")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layers")
        return 1
    print("include graph: every arrow points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
