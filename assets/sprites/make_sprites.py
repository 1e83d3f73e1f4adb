#!/usr/bin/env python3
"""Writes every SVG sprite of the game below this folder.

The pictures are plain shapes with inline fills only, so that SDL2_image's small SVG
rasterizer draws them exactly as a browser would. Run it again after editing a drawing:
    python3 assets/sprites/make_sprites.py
"""
import math
import os

ROOT = os.path.dirname(os.path.abspath(__file__))

INK = "#3B2F4A"        # eyes, mouths and outlines: a soft dark plum instead of black
TONGUE = "#FF8FA3"
WHITE = "#FFFFFF"

# One colour per shape class (0 single .. 10 square); INDEX.md lists the same values.
CLASS_COLOURS = [
    "#FF6B6B",  # 0 single: coral red
    "#FF9F43",  # 1 domino: orange
    "#FFD23F",  # 2 straight tromino: sunflower yellow
    "#A8D84E",  # 3 plus: lime
    "#4CC38A",  # 4 Z: green
    "#2EC4C4",  # 5 S: teal
    "#4DA6FF",  # 6 T pentomino: sky blue
    "#7B7BF0",  # 7 L: indigo
    "#B57BEE",  # 8 J: violet
    "#FF7EB9",  # 9 T tetromino: pink
    "#D39B62",  # 10 square: caramel
]

BLOCK = "#BDB9CC"
BLOCK_INK = "#5E5970"

# Where the face sits on a 100 x 100 cell; the play views place their eye and mouth nodes
# the same way (see INDEX.md), and panel/face/{c} is this composition.
EYE_SIZE = 28
EYE_L = (32, 45)
EYE_R = (68, 45)
MOUTH_SIZE = 40
MOUTH_C = (50, 70)


def write(sprite_id, w, h, body):
    path = os.path.join(ROOT, sprite_id + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}</svg>\n')
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def shade(hex_colour, factor):
    """factor < 1 darkens, > 1 lightens towards white."""
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    if factor <= 1:
        r, g, b = (int(v * factor) for v in (r, g, b))
    else:
        t = factor - 1
        r, g, b = (int(v + (255 - v) * t) for v in (r, g, b))
    return f"#{r:02X}{g:02X}{b:02X}"


def fmt(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for k in range(n * 2):
        r = r_out if k % 2 == 0 else r_in
        a = math.radians(rot + k * 180 / n)
        pts.append(f"{fmt(cx + r * math.cos(a))},{fmt(cy + r * math.sin(a))}")
    return " ".join(pts)


def placed(inner, cx, cy, size, mirror=False):
    """A 100 x 100 picture drawn at size x size centred on (cx, cy)."""
    s = size / 100
    if mirror:
        return (f'<g transform="translate({fmt(cx + size / 2)},{fmt(cy - size / 2)}) '
                f'scale({fmt(-s)},{fmt(s)})">\n{inner}</g>\n')
    return (f'<g transform="translate({fmt(cx - size / 2)},{fmt(cy - size / 2)}) '
            f'scale({fmt(s)})">\n{inner}</g>\n')


# ---------------------------------------------------------------- panel cells -----------

def body(colour):
    dark = shade(colour, 0.78)
    light = shade(colour, 1.45)
    return (f'<rect x="4" y="6" width="92" height="90" rx="24" fill="{dark}"/>\n'
            f'<rect x="4" y="4" width="92" height="84" rx="24" fill="{colour}"/>\n'
            f'<rect x="4" y="4" width="92" height="92" rx="24" fill="none" stroke="{dark}" stroke-width="3"/>\n'
            f'<ellipse cx="27" cy="20" rx="12" ry="6.5" fill="{light}" opacity="0.85" transform="rotate(-18 27 20)"/>\n'
            f'<circle cx="43" cy="15" r="3.5" fill="{light}" opacity="0.85"/>\n')


def hl(cx, cy, r):
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{WHITE}"/>\n'


def eye(c, ink=INK):
    """One right-hand eye of class c, centred in 100 x 100."""
    if c == 0:    # round button eye
        return f'<circle cx="50" cy="50" r="34" fill="{ink}"/>\n' + hl(61, 37, 11)
    if c == 1:    # tall oval
        return (f'<ellipse cx="50" cy="50" rx="25" ry="40" fill="{ink}"/>\n'
                f'<ellipse cx="58" cy="30" rx="8" ry="11" fill="{WHITE}"/>\n')
    if c == 2:    # happy arch
        return (f'<path d="M 12 66 Q 50 4 88 66" fill="none" stroke="{ink}" stroke-width="17" '
                f'stroke-linecap="round"/>\n')
    if c == 3:    # big googly eye
        return (f'<circle cx="50" cy="50" r="40" fill="{WHITE}" stroke="{ink}" stroke-width="8"/>\n'
                f'<circle cx="56" cy="55" r="22" fill="{ink}"/>\n' + hl(63, 47, 7))
    if c == 4:    # sleepy half-lid
        return (f'<path d="M 10 64 Q 10 70 16 70 L 84 70 Q 90 70 90 64 A 40 40 0 0 0 10 64 Z" '
                f'fill="{ink}"/>\n' + hl(62, 44, 9))
    if c == 5:    # star
        return (f'<polygon points="{star_points(50, 53, 46, 22)}" fill="{ink}" stroke="{ink}" '
                f'stroke-width="8" stroke-linejoin="round"/>\n' + hl(57, 44, 7))
    if c == 6:    # rounded square
        return (f'<rect x="16" y="16" width="68" height="68" rx="16" fill="{ink}"/>\n'
                f'<rect x="52" y="26" width="16" height="16" rx="5" fill="{WHITE}"/>\n')
    if c == 7:    # heart
        return (f'<path d="M 50 88 C 14 64 4 42 16 26 C 28 10 46 16 50 30 C 54 16 72 10 84 26 '
                f'C 96 42 86 64 50 88 Z" fill="{ink}"/>\n' + hl(68, 33, 8))
    if c == 8:    # eye with lashes
        return (f'<circle cx="46" cy="58" r="30" fill="{ink}"/>\n'
                f'<path d="M 62 32 L 74 14 M 74 44 L 92 34 M 46 28 L 48 8" stroke="{ink}" '
                f'stroke-width="9" stroke-linecap="round"/>\n' + hl(55, 48, 9))
    if c == 9:    # diamond
        return (f'<polygon points="50,10 86,50 50,90 14,50" fill="{ink}" stroke="{ink}" '
                f'stroke-width="10" stroke-linejoin="round"/>\n' + hl(58, 38, 8))
    # 10: wide bean eye
    return (f'<ellipse cx="50" cy="52" rx="40" ry="24" fill="{ink}"/>\n'
            f'<ellipse cx="64" cy="44" rx="10" ry="6" fill="{WHITE}"/>\n')


def mouth(c, ink=INK):
    """Mouth of class c, centred in 100 x 100."""
    st = f'fill="none" stroke="{ink}" stroke-linecap="round" stroke-linejoin="round"'
    if c == 0:    # smile
        return f'<path d="M 22 40 Q 50 76 78 40" {st} stroke-width="12"/>\n'
    if c == 1:    # open D mouth with tongue
        return (f'<path d="M 20 32 L 80 32 Q 80 86 50 86 Q 20 86 20 32 Z" fill="{ink}" '
                f'stroke="{ink}" stroke-width="6" stroke-linejoin="round"/>\n'
                f'<ellipse cx="50" cy="72" rx="18" ry="10" fill="{TONGUE}"/>\n')
    if c == 2:    # wide grin with teeth
        return (f'<path d="M 8 34 Q 50 100 92 34 Z" fill="{ink}" stroke="{ink}" stroke-width="6" '
                f'stroke-linejoin="round"/>\n'
                f'<path d="M 18 38 L 82 38 Q 78 48 72 52 L 28 52 Q 22 48 18 38 Z" fill="{WHITE}"/>\n')
    if c == 3:    # little o
        return (f'<ellipse cx="50" cy="52" rx="18" ry="22" fill="{ink}"/>\n'
                f'<ellipse cx="50" cy="62" rx="10" ry="8" fill="{TONGUE}"/>\n')
    if c == 4:    # cheeky curled grin
        return (f'<path d="M 12 46 Q 16 38 22 42 Q 50 70 78 42 Q 84 38 88 46" {st} '
                f'stroke-width="10"/>\n')
    if c == 5:    # cat mouth
        return f'<path d="M 14 38 Q 32 70 50 44 Q 68 70 86 38" {st} stroke-width="11"/>\n'
    if c == 6:    # tongue out
        return (f'<path d="M 38 48 L 62 48 L 62 66 A 12 12 0 0 1 38 66 Z" fill="{TONGUE}" '
                f'stroke="{ink}" stroke-width="6" stroke-linejoin="round"/>\n'
                f'<path d="M 18 38 Q 50 62 82 38" {st} stroke-width="11"/>\n')
    if c == 7:    # open triangle
        return (f'<polygon points="22,32 78,32 50,78" fill="{ink}" stroke="{ink}" stroke-width="10" '
                f'stroke-linejoin="round"/>\n'
                f'<ellipse cx="50" cy="62" rx="11" ry="7" fill="{TONGUE}"/>\n')
    if c == 8:    # smirk
        return f'<path d="M 22 50 Q 52 70 80 36" {st} stroke-width="12"/>\n'
    if c == 9:    # buck tooth
        return (f'<path d="M 24 34 L 76 34 Q 74 76 50 76 Q 26 76 24 34 Z" fill="{ink}" '
                f'stroke="{ink}" stroke-width="6" stroke-linejoin="round"/>\n'
                f'<rect x="41" y="34" width="18" height="17" rx="3" fill="{WHITE}"/>\n')
    # 10: square laugh with teeth and tongue
    return (f'<rect x="20" y="28" width="60" height="46" rx="14" fill="{ink}"/>\n'
            f'<rect x="28" y="32" width="44" height="10" rx="4" fill="{WHITE}"/>\n'
            f'<ellipse cx="50" cy="66" rx="16" ry="6" fill="{TONGUE}"/>\n')


def face(eye_svg, mouth_svg):
    return (placed(eye_svg, EYE_L[0], EYE_L[1], EYE_SIZE, mirror=True)
            + placed(eye_svg, EYE_R[0], EYE_R[1], EYE_SIZE)
            + placed(mouth_svg, MOUTH_C[0], MOUTH_C[1], MOUTH_SIZE))


def cells():
    for c, colour in enumerate(CLASS_COLOURS):
        write(f"panel/base/{c}", 100, 100, body(colour))
        write(f"panel/eye_open/{c}", 100, 100, eye(c))
        write(f"panel/mouth/{c}", 100, 100, mouth(c))
        write(f"panel/face/{c}", 100, 100, face(eye(c), mouth(c)))

    write("block/base", 100, 100, body(BLOCK))
    write("block/eye_open", 100, 100,
          f'<circle cx="50" cy="50" r="32" fill="{BLOCK_INK}"/>\n' + hl(61, 38, 10))
    write("block/eye_close", 100, 100,
          f'<path d="M 12 44 Q 50 84 88 44" fill="none" stroke="{BLOCK_INK}" stroke-width="15" '
          f'stroke-linecap="round"/>\n')
    write("block/mouth", 100, 100,
          f'<path d="M 30 50 Q 50 58 70 50" fill="none" stroke="{BLOCK_INK}" stroke-width="11" '
          f'stroke-linecap="round"/>\n')

    write("cell/free", 100, 100,
          '<rect x="3" y="3" width="94" height="94" rx="20" fill="#FFFFFF" fill-opacity="0.62" '
          'stroke="#DCD3EE" stroke-width="3"/>\n'
          '<circle cx="50" cy="50" r="5" fill="#E6DEF4"/>\n')
    glow = ""
    for inset, op in ((0, 0.16), (5, 0.22), (10, 0.3)):
        glow += (f'<rect x="{inset}" y="{inset}" width="{100 - 2 * inset}" height="{100 - 2 * inset}" '
                 f'rx="{26 - inset}" fill="#FFFFFF" fill-opacity="{op}"/>\n')
    glow += ('<rect x="15" y="15" width="70" height="70" rx="18" fill="none" stroke="#FFFFFF" '
             'stroke-width="7"/>\n'
             f'<polygon points="{star_points(50, 50, 16, 6, 4, -90)}" fill="#FFFFFF"/>\n')
    write("cell/corner", 100, 100, glow)
    write("cell/tint", 100, 100,
          '<rect x="8" y="8" width="84" height="84" rx="20" fill="none" stroke="#FFFFFF" '
          'stroke-width="8"/>\n'
          '<circle cx="80" cy="80" r="5" fill="#FFFFFF"/>\n')
    write("cell/line_h", 100, 8, '<rect x="0" y="0" width="100" height="8" rx="4" fill="#6E5E91"/>\n')
    write("cell/line_v", 8, 100, '<rect x="0" y="0" width="8" height="100" rx="4" fill="#6E5E91"/>\n')

    write("ui/white", 100, 100, '<rect x="0" y="0" width="100" height="100" fill="#FFFFFF"/>\n')
    write("ui/round", 100, 100, '<rect x="0" y="0" width="100" height="100" rx="18" fill="#FFFFFF"/>\n')


# ---------------------------------------------------------------- background ------------

class Lcg:
    """Tiny fixed generator so the scattered dots come out the same on every run."""

    def __init__(self, seed):
        self.s = seed

    def next(self):
        self.s = (self.s * 1103515245 + 12345) % (1 << 31)
        return self.s / (1 << 31)


def background():
    b = '<rect x="0" y="0" width="640" height="1136" fill="#FFF5F1"/>\n'
    # broad soft bands from top to bottom
    b += '<path d="M 0 0 L 640 0 L 640 300 Q 480 380 320 330 Q 150 280 0 350 Z" fill="#EAF4FF"/>\n'
    b += ('<path d="M 0 760 Q 170 700 340 760 Q 500 815 640 750 L 640 1136 L 0 1136 Z" '
          'fill="#EAF8EF"/>\n')
    b += ('<path d="M 0 900 Q 200 850 380 910 Q 520 955 640 900 L 640 1136 L 0 1136 Z" '
          'fill="#E0F3E7"/>\n')
    blobs = [(90, 520, 150, "#FFE7EF"), (560, 470, 130, "#F1E8FF"), (520, 120, 110, "#DCEBFF"),
             (120, 90, 90, "#E3EEFF"), (330, 620, 110, "#FFF0DE"), (600, 860, 120, "#FFEFD9"),
             (60, 1010, 110, "#D7F0E0")]
    for x, y, r, col in blobs:
        b += f'<circle cx="{x}" cy="{y}" r="{r}" fill="{col}" fill-opacity="0.85"/>\n'
    rnd = Lcg(7)
    dots = ["#FFC9D9", "#C9DDFF", "#D8C9FF", "#FFE0B3", "#BFE8CF"]
    for k in range(46):
        x = 20 + rnd.next() * 600
        y = 20 + rnd.next() * 1096
        r = 4 + rnd.next() * 7
        col = dots[k % len(dots)]
        if k % 4 == 0:
            b += (f'<polygon points="{star_points(x, y, r * 1.6, r * 0.6, 4)}" fill="{col}" '
                  f'fill-opacity="0.9"/>\n')
        else:
            b += f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" fill="{col}" fill-opacity="0.8"/>\n'
    write("bg/pastel", 640, 1136, b)


def main():
    cells()
    background()


if __name__ == "__main__":
    main()
