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
    # Where a held panel would land: soft, darker towards the middle, no outline.
    write("cell/shadow", 100, 100,
          f'<rect x="4" y="4" width="92" height="92" rx="24" fill="{INK}" fill-opacity="0.12"/>\n'
          f'<rect x="9" y="9" width="82" height="82" rx="20" fill="{INK}" fill-opacity="0.12"/>\n'
          f'<rect x="14" y="14" width="72" height="72" rx="16" fill="{INK}" fill-opacity="0.12"/>\n')
    write("cell/line_h", 100, 8, '<rect x="0" y="0" width="100" height="8" rx="4" fill="#6E5E91"/>\n')
    write("cell/line_v", 8, 100, '<rect x="0" y="0" width="8" height="100" rx="4" fill="#6E5E91"/>\n')

    write("ui/white", 100, 100, '<rect x="0" y="0" width="100" height="100" fill="#FFFFFF"/>\n')
    write("ui/round", 100, 100, '<rect x="0" y="0" width="100" height="100" rx="18" fill="#FFFFFF"/>\n')
    # Toasts and notices: a wide pill whose ends stay round at the heights they are drawn at.
    write("ui/pill", 600, 100, '<rect x="0" y="0" width="600" height="100" rx="50" fill="#FFFFFF"/>\n')
    # Rounded cards of any size are put together from discs at the corners and plain bars.
    write("ui/disc", 100, 100, '<circle cx="50" cy="50" r="50" fill="#FFFFFF"/>\n')
    focus_ring()


# The keyboard focus ring, put together from four corners and straight edges so that it stays
# crisp around a box of any shape: an ink band, a sunflower band and an ink band, FOCUS_BAND
# units across, the corners' outer radius FOCUS_CORNER.
FOCUS_BAND = 10
FOCUS_CORNER = 24
FOCUS_GLOW = "#FFD23F"


def focus_ring():
    t, c = FOCUS_BAND, FOCUS_CORNER
    mid = c - t / 2
    arcs = {
        # corner id: (arc start, arc end, sweep), centre at the inner corner of the square
        "tl": ((c - mid, c), (c, c - mid), (c, c)),
        "tr": ((0, c - mid), (mid, c), (0, c)),
        "bl": ((c, mid), (c - mid, 0), (c, 0)),
        "br": ((mid, 0), (0, mid), (0, 0)),
    }
    for name, (a, b, _centre) in arcs.items():
        d = f"M {fmt(a[0])} {fmt(a[1])} A {fmt(mid)} {fmt(mid)} 0 0 1 {fmt(b[0])} {fmt(b[1])}"
        write(f"ui/focus_{name}", c, c,
              f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{t}"/>\n'
              f'<path d="{d}" fill="none" stroke="{FOCUS_GLOW}" stroke-width="{t / 2}"/>\n')
    q = t / 4
    write("ui/focus_h", 100, t,
          f'<rect x="0" y="0" width="100" height="{t}" fill="{INK}"/>\n'
          f'<rect x="0" y="{fmt(q)}" width="100" height="{fmt(t / 2)}" fill="{FOCUS_GLOW}"/>\n')
    write("ui/focus_v", t, 100,
          f'<rect x="0" y="0" width="{t}" height="100" fill="{INK}"/>\n'
          f'<rect x="{fmt(q)}" y="0" width="{fmt(t / 2)}" height="100" fill="{FOCUS_GLOW}"/>\n')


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




# ---------------------------------------------------------------- shared pieces ---------

DIGIT_W = 70
DIGIT_PATHS = {
    0: "M 35 16 Q 15 16 15 50 Q 15 84 35 84 Q 55 84 55 50 Q 55 16 35 16 Z",
    1: "M 22 30 L 38 17 L 38 83",
    2: "M 16 32 Q 18 16 35 16 Q 54 16 54 34 Q 54 46 40 58 L 16 82 L 56 82",
    3: "M 17 24 Q 26 16 36 16 Q 54 16 54 32 Q 54 48 36 48 Q 56 48 56 66 Q 56 84 35 84 "
       "Q 22 84 15 76",
    4: "M 44 83 L 44 17 L 14 62 L 58 62",
    5: "M 54 18 L 22 18 L 19 46 Q 28 42 36 42 Q 56 42 56 62 Q 56 84 34 84 Q 22 84 15 76",
    6: "M 50 20 Q 42 16 36 16 Q 16 16 16 50 Q 16 84 36 84 Q 56 84 56 64 Q 56 44 36 44 "
       "Q 22 44 16 56",
    7: "M 14 18 L 56 18 L 30 82",
    8: "M 35 16 Q 51 16 51 32 Q 51 48 35 48 Q 19 48 19 32 Q 19 16 35 16 Z "
       "M 35 48 Q 55 48 55 66 Q 55 84 35 84 Q 15 84 15 66 Q 15 48 35 48 Z",
    9: "M 20 80 Q 28 84 34 84 Q 54 84 54 50 Q 54 16 34 16 Q 14 16 14 36 Q 14 56 34 56 "
       "Q 48 56 54 44",
}


def digit(d, fg=WHITE, outline=INK, width=13, border=11):
    p = DIGIT_PATHS[d]
    common = 'fill="none" stroke-linecap="round" stroke-linejoin="round"'
    return (f'<path d="{p}" {common} stroke="{outline}" stroke-width="{width + border}"/>\n'
            f'<path d="{p}" {common} stroke="{fg}" stroke-width="{width}"/>\n')


def number(n, cx, cy, height, **kw):
    """The decimal digits of n drawn centred on (cx, cy), height tall."""
    text = str(n)
    s = height / 100
    step = 56 * s
    x0 = cx - (step * (len(text) - 1) + DIGIT_W * s) / 2
    out = ""
    for k, ch in enumerate(text):
        out += (f'<g transform="translate({fmt(x0 + k * step)},{fmt(cy - height / 2)}) '
                f'scale({fmt(s)})">\n{digit(int(ch), **kw)}</g>\n')
    return out


def round_plate(colour, size=100):
    c = size / 2
    r = size / 2 - 4
    return (f'<circle cx="{fmt(c)}" cy="{fmt(c + 3)}" r="{fmt(r)}" fill="{shade(colour, 0.75)}"/>\n'
            f'<circle cx="{fmt(c)}" cy="{fmt(c - 1)}" r="{fmt(r - 1)}" fill="{colour}"/>\n'
            f'<ellipse cx="{fmt(c - r * 0.38)}" cy="{fmt(c - r * 0.55)}" rx="{fmt(r * 0.28)}" '
            f'ry="{fmt(r * 0.14)}" fill="{shade(colour, 1.5)}" opacity="0.8" '
            f'transform="rotate(-30 {fmt(c - r * 0.38)} {fmt(c - r * 0.55)})"/>\n')


def pill(colour, w, h):
    r = h / 2 - 3
    return (f'<rect x="3" y="6" width="{w - 6}" height="{h - 8}" rx="{fmt(r)}" '
            f'fill="{shade(colour, 0.75)}"/>\n'
            f'<rect x="3" y="2" width="{w - 6}" height="{h - 10}" rx="{fmt(r)}" fill="{colour}"/>\n'
            f'<rect x="{fmt(r)}" y="9" width="{fmt(w * 0.3)}" height="7" rx="3.5" '
            f'fill="{shade(colour, 1.5)}" opacity="0.8"/>\n')


def panel_box(w, h, accent, radius=36):
    """A white window with a soft border and a coloured top band."""
    return (f'<rect x="4" y="10" width="{w - 8}" height="{h - 14}" rx="{radius}" fill="#D9CFEA"/>\n'
            f'<rect x="4" y="4" width="{w - 8}" height="{h - 14}" rx="{radius}" fill="#FFFFFF"/>\n'
            f'<rect x="4" y="4" width="{w - 8}" height="{h - 14}" rx="{radius}" fill="none" '
            f'stroke="{accent}" stroke-width="6"/>\n'
            f'<rect x="{radius}" y="18" width="{w - 2 * radius}" height="10" rx="5" fill="{accent}" '
            f'opacity="0.35"/>\n')


def icon_stroke(d, width=10, colour=WHITE):
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n')


def arrowhead(x, y, angle_deg, size, colour=WHITE):
    a = math.radians(angle_deg)
    pts = []
    for da, r in ((0, size), (140, size * 0.85), (-140, size * 0.85)):
        pts.append(f"{fmt(x + r * math.cos(a + math.radians(da)))},"
                   f"{fmt(y + r * math.sin(a + math.radians(da)))}")
    return (f'<polygon points="{" ".join(pts)}" fill="{colour}" stroke="{colour}" '
            f'stroke-width="4" stroke-linejoin="round"/>\n')


def arc_path(cx, cy, r, a0, a1):
    """An arc from angle a0 to a1 (degrees, clockwise on screen)."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return f"M {fmt(x0)} {fmt(y0)} A {r} {r} 0 {large} 1 {fmt(x1)} {fmt(y1)}"


def gear(cx, cy, r_out, r_in, teeth, colour):
    pts = []
    for k in range(teeth * 4):
        a = math.radians(k * 360 / (teeth * 4) + 360 / (teeth * 8))
        r = r_out if (k // 2) % 2 == 0 else r_in
        pts.append(f"{fmt(cx + r * math.cos(a))},{fmt(cy + r * math.sin(a))}")
    return (f'<polygon points="{" ".join(pts)}" fill="{colour}" stroke="{colour}" stroke-width="5" '
            f'stroke-linejoin="round"/>\n')


def bulb(cx, cy, s, glass=WHITE, base=WHITE):
    """A light bulb about 60 s tall centred on (cx, cy)."""
    return (f'<circle cx="{fmt(cx)}" cy="{fmt(cy - 8 * s)}" r="{fmt(20 * s)}" fill="{glass}"/>\n'
            f'<path d="M {fmt(cx - 12 * s)} {fmt(cy + 2 * s)} L {fmt(cx + 12 * s)} {fmt(cy + 2 * s)} '
            f'L {fmt(cx + 9 * s)} {fmt(cy + 16 * s)} L {fmt(cx - 9 * s)} {fmt(cy + 16 * s)} Z" '
            f'fill="{glass}"/>\n'
            f'<rect x="{fmt(cx - 10 * s)}" y="{fmt(cy + 19 * s)}" width="{fmt(20 * s)}" '
            f'height="{fmt(5 * s)}" rx="{fmt(2.5 * s)}" fill="{base}"/>\n'
            f'<rect x="{fmt(cx - 7 * s)}" y="{fmt(cy + 26 * s)}" width="{fmt(14 * s)}" '
            f'height="{fmt(5 * s)}" rx="{fmt(2.5 * s)}" fill="{base}"/>\n')


def house(colour=WHITE):
    return (f'<path d="M 24 50 L 50 27 L 76 50" fill="none" stroke="{colour}" stroke-width="10" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n'
            f'<path d="M 32 48 L 32 74 L 44 74 L 44 60 L 56 60 L 56 74 L 68 74 L 68 48" '
            f'fill="{colour}" stroke="{colour}" stroke-width="5" stroke-linejoin="round"/>\n')


def tile(colour, c, x, y, size, with_face=True):
    """A panel cell (body + face of class c) drawn at size, top left at (x, y)."""
    inner = body(colour) + (face(eye(c), mouth(c)) if with_face else "")
    return (f'<g transform="translate({fmt(x)},{fmt(y)}) scale({fmt(size / 100)})">\n'
            f'{inner}</g>\n')


# ---------------------------------------------------------------- play screen -----------

UI_TEAL = "#36C2B4"
UI_ORANGE = "#FFA24C"
UI_YELLOW = "#FFC23C"
UI_PINK = "#FF8FAB"
UI_LAVENDER = "#9B8CE8"
UI_GREEN = "#5CCB7A"
UI_RED = "#FF7B7B"
UI_GREY = "#B3AEC4"
UI_PURPLE = "#6E5E91"
# The result screen's backdrop colour (the play layout paints its backdrop with it too).
RESULT_GROUND = "#FFF7ED"


def refresh_arrows(cx, cy, r, width=10, colour=WHITE):
    out = ""
    for a0 in (-60, 120):
        a1 = a0 + 120
        out += icon_stroke(arc_path(cx, cy, r, a0, a1), width, colour)
        end = math.radians(a1)
        out += arrowhead(cx + r * math.cos(end), cy + r * math.sin(end), a1 + 90, r * 0.55, colour)
    return out


def play_ui():
    # header: a soft white bar with rounded lower corners and a lavender edge
    write("header/bar", 640, 90,
          '<rect x="0" y="-40" width="640" height="128" rx="36" fill="#D9CFEA"/>\n'
          '<rect x="0" y="-40" width="640" height="122" rx="36" fill="#FFFFFF" fill-opacity="0.92"/>\n'
          '<rect x="36" y="68" width="568" height="5" rx="2.5" fill="#EDE6F7"/>\n')
    for i in range(5):
        n = i + 4
        b = (f'<rect x="6" y="8" width="88" height="88" rx="20" fill="{shade(UI_PURPLE, 0.75)}"/>\n'
             f'<rect x="6" y="4" width="88" height="86" rx="20" fill="{UI_PURPLE}"/>\n')
        gap = 2.5
        cell = (64 - gap * (n - 1)) / n
        for r in range(n):
            for c in range(n):
                col = CLASS_COLOURS[(r * 3 + c * 5) % 11] if (r + c) % 2 == 0 else "#FFFFFF"
                b += (f'<rect x="{fmt(18 + c * (cell + gap))}" y="{fmt(15 + r * (cell + gap))}" '
                      f'width="{fmt(cell)}" height="{fmt(cell)}" rx="{fmt(cell * 0.28)}" fill="{col}"/>\n')
        write(f"header/size/{i}", 100, 100, b)
    write("header/rotate_on", 100, 100, round_plate(UI_ORANGE) + refresh_arrows(50, 49, 24))
    write("header/rotate_off", 100, 100,
          round_plate(UI_GREY) + refresh_arrows(50, 49, 24, colour="#EEEAF5")
          + '<path d="M 24 75 L 76 23" stroke="#7A7490" stroke-width="11" stroke-linecap="round"/>\n')

    write("tray/slot", 120, 120,
          '<rect x="4" y="4" width="112" height="112" rx="28" fill="#FFFFFF" fill-opacity="0.7" '
          'stroke="#E0D6F0" stroke-width="4"/>\n'
          '<rect x="14" y="14" width="92" height="10" rx="5" fill="#FFFFFF" fill-opacity="0.8"/>\n')

    write("button/undo", 100, 100,
          round_plate(UI_TEAL)
          + icon_stroke("M 40 38 L 58 38 Q 76 38 76 56 Q 76 73 58 73 L 38 73", 10)
          + arrowhead(30, 38, 180, 15))
    write("button/refresh", 100, 100, round_plate(UI_ORANGE) + refresh_arrows(50, 49, 23))
    write("button/hint", 100, 100,
          round_plate(UI_YELLOW) + bulb(50, 46, 1.0)
          + icon_stroke("M 22 26 L 16 21 M 78 26 L 84 21 M 50 12 L 50 8", 6))
    write("button/home", 100, 100, round_plate(UI_PINK) + house())
    write("button/setting", 100, 100,
          round_plate(UI_LAVENDER) + gear(50, 49, 28, 20, 8, WHITE)
          + f'<circle cx="50" cy="49" r="9" fill="{UI_LAVENDER}"/>\n')

    write("badge/hint_on", 100, 100,
          '<circle cx="50" cy="52" r="44" fill="#D9414F"/>\n'
          f'<circle cx="50" cy="48" r="44" fill="{UI_RED}" stroke="#FFFFFF" stroke-width="7"/>\n')
    write("badge/hint_off", 100, 100,
          '<circle cx="50" cy="52" r="44" fill="#3E9B8F"/>\n'
          f'<circle cx="50" cy="48" r="44" fill="{UI_TEAL}" stroke="#FFFFFF" stroke-width="7"/>\n'
          '<rect x="26" y="32" width="48" height="34" rx="8" fill="#FFFFFF"/>\n'
          f'<polygon points="44,40 58,49 44,58" fill="{UI_TEAL}"/>\n')

    # settings layer
    write("settings/window", 520, 420, panel_box(520, 420, UI_LAVENDER, 40))
    # The track of a sound switch, one picture per state: green when on, grey when off. The
    # play screen writes the state's word on the side the knob leaves uncovered.
    for state, fill, rim in (("on", UI_GREEN, "#3FA35C"), ("off", "#DCD7E4", "#BDB6CB")):
        write(f"settings/switch_{state}", 108, 56,
              f'<rect x="2" y="5" width="104" height="50" rx="25" fill="{rim}"/>\n'
              f'<rect x="2" y="2" width="104" height="50" rx="25" fill="{fill}"/>\n')
    write("settings/knob", 56, 56,
          '<circle cx="28" cy="30" r="24" fill="#5C4F84"/>\n'
          f'<circle cx="28" cy="27" r="24" fill="{UI_LAVENDER}"/>\n'
          '<circle cx="28" cy="27" r="11" fill="#FFFFFF"/>\n')
    write("settings/music", 100, 100,
          round_plate(UI_PINK)
          + '<path d="M 40 30 L 70 24 L 70 64" fill="none" stroke="#FFFFFF" stroke-width="8" '
            'stroke-linejoin="round" stroke-linecap="round"/>\n'
          + '<path d="M 40 30 L 40 70" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round"/>\n'
          + '<ellipse cx="33" cy="70" rx="10" ry="8" fill="#FFFFFF"/>\n'
          + '<ellipse cx="63" cy="64" rx="10" ry="8" fill="#FFFFFF"/>\n')
    write("settings/sound", 100, 100,
          round_plate(UI_TEAL)
          + '<polygon points="24,40 36,40 52,26 52,72 36,58 24,58" fill="#FFFFFF" stroke="#FFFFFF" '
            'stroke-width="5" stroke-linejoin="round"/>\n'
          + icon_stroke(arc_path(52, 49, 14, -45, 45), 7)
          + icon_stroke(arc_path(52, 49, 26, -45, 45), 7))
    write("button/close", 100, 100,
          round_plate(UI_RED) + icon_stroke("M 34 33 L 66 65 M 66 33 L 34 65", 12))

    # video offer
    write("movie/window", 560, 360, panel_box(560, 360, UI_TEAL, 40))
    write("movie/icon", 100, 100,
          '<rect x="8" y="22" width="84" height="62" rx="14" fill="#2F9E92"/>\n'
          f'<rect x="8" y="18" width="84" height="62" rx="14" fill="{UI_TEAL}"/>\n'
          '<rect x="16" y="26" width="68" height="46" rx="8" fill="#FFFFFF"/>\n'
          f'<polygon points="42,36 62,49 42,62" fill="{UI_TEAL}" stroke="{UI_TEAL}" stroke-width="5" '
          'stroke-linejoin="round"/>\n'
          + bulb(82, 20, 0.42, UI_YELLOW, UI_ORANGE))
    write("button/yes", 240, 100,
          pill(UI_GREEN, 240, 100) + icon_stroke("M 40 46 L 54 60 L 78 34", 11))
    write("button/no", 240, 100,
          pill(UI_GREY, 240, 100) + icon_stroke("M 44 32 L 72 60 M 72 32 L 44 60", 11))



# ---------------------------------------------------------------- result screen ---------

def sunburst(size, rays, colour_a, colour_b, op_a, op_b, ground=None):
    c = size / 2
    r = size * 0.72          # beyond the corners, so the square stays filled while turning
    # An opaque ground (the colour of the screen behind it) lets the renderer copy the turning
    # picture without blending, which the software renderer does much faster.
    out = f'<rect x="0" y="0" width="{fmt(size)}" height="{fmt(size)}" fill="{ground}"/>\n' if ground else ""
    out += f'<circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(c)}" fill="{colour_b}" fill-opacity="{op_b}"/>\n'
    for k in range(rays):
        a0 = math.radians(k * 360 / rays)
        a1 = math.radians((k + 0.5) * 360 / rays)
        out += (f'<polygon points="{fmt(c)},{fmt(c)} {fmt(c + r * math.cos(a0))},{fmt(c + r * math.sin(a0))} '
                f'{fmt(c + r * math.cos(a1))},{fmt(c + r * math.sin(a1))}" fill="{colour_a}" '
                f'fill-opacity="{op_a}"/>\n')
    return out


def confetti(w, h, n, seed):
    rnd = Lcg(seed)
    out = ""
    for k in range(n):
        x, y = rnd.next() * w, rnd.next() * h
        col = CLASS_COLOURS[k % 11]
        a = rnd.next() * 180
        if k % 3 == 0:
            out += f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(4 + rnd.next() * 4)}" fill="{col}"/>\n'
        else:
            out += (f'<rect x="{fmt(x - 7)}" y="{fmt(y - 3)}" width="14" height="6" rx="3" fill="{col}" '
                    f'transform="rotate({fmt(a)} {fmt(x)} {fmt(y)})"/>\n')
    return out


def result_ui():
    # five title tiles: faces in class colours, a star on the middle one
    for i, c in enumerate((0, 2, 5, 7, 9)):
        if i == 2:
            b = body(CLASS_COLOURS[c]) + (
                f'<polygon points="{star_points(50, 50, 34, 15)}" fill="#FFFFFF" stroke="#FFFFFF" '
                f'stroke-width="8" stroke-linejoin="round"/>\n'
                f'<polygon points="{star_points(50, 50, 22, 10)}" fill="{UI_YELLOW}"/>\n')
        else:
            b = body(CLASS_COLOURS[c]) + face(eye(2 if i % 2 else 0), mouth(2 if i % 2 else 1))
        write(f"result/logo/{i}", 100, 100, b)

    write("result/rota_bg", 900, 900, sunburst(900, 24, "#FFF6C8", "#FFFFFF", 0.55, 0.2, RESULT_GROUND))

    # three happy pieces cheering, with confetti
    b = confetti(300, 120, 22, 3)
    b += tile(CLASS_COLOURS[6], 2, 20, 150, 90)
    b += tile(CLASS_COLOURS[0], 2, 105, 95, 90)
    b += tile(CLASS_COLOURS[2], 2, 190, 150, 90)
    b += (f'<polygon points="{star_points(150, 52, 34, 15)}" fill="{UI_YELLOW}" stroke="#FFFFFF" '
          f'stroke-width="6" stroke-linejoin="round"/>\n')
    write("result/oab", 300, 260, b)

    write("button/next", 300, 110,
          pill(UI_GREEN, 300, 110)
          + '<polygon points="236,34 266,52 236,70" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="8" '
            'stroke-linejoin="round"/>\n'
          + icon_stroke("M 204 52 L 228 52", 10))
    write("button/review", 200, 110,
          pill(UI_YELLOW, 200, 110)
          + f'<polygon points="{star_points(100, 52, 30, 13)}" fill="#FFFFFF" stroke="#FFFFFF" '
            f'stroke-width="7" stroke-linejoin="round"/>\n')
    write("button/share", 300, 110,
          pill(UI_LAVENDER, 300, 110)
          + '<rect x="228" y="44" width="44" height="36" rx="8" fill="none" stroke="#FFFFFF" '
            'stroke-width="8"/>\n'
          + '<rect x="240" y="36" width="20" height="14" fill="' + UI_LAVENDER + '"/>\n'
          + icon_stroke("M 250 62 L 250 26", 8) + arrowhead(250, 24, -90, 13))

    for d in range(10):
        write(f"digit/{d}", DIGIT_W, 100, digit(d))

    b = (f'<polygon points="{star_points(100, 100, 98, 78, 16)}" fill="{UI_ORANGE}" '
         f'stroke="{UI_ORANGE}" stroke-width="6" stroke-linejoin="round"/>\n'
         f'<circle cx="100" cy="100" r="72" fill="{UI_YELLOW}"/>\n'
         f'<circle cx="100" cy="100" r="72" fill="none" stroke="#FFFFFF" stroke-width="6"/>\n'
         + bulb(70, 100, 1.35, "#FFFFFF", "#FFFFFF")
         + icon_stroke("M 110 102 L 130 102 M 120 92 L 120 112", 7, INK)
         + number(3, 150, 102, 52))
    write("result/bonus_hint", 200, 200, b)

    # ribbon banner
    write("result/complete", 520, 140,
          f'<polygon points="4,46 70,46 70,126 4,126 26,86" fill="{shade(UI_PINK, 0.8)}"/>\n'
          f'<polygon points="516,46 450,46 450,126 516,126 494,86" fill="{shade(UI_PINK, 0.8)}"/>\n'
          f'<rect x="46" y="20" width="428" height="96" rx="20" fill="{shade(UI_PINK, 0.72)}"/>\n'
          f'<rect x="46" y="14" width="428" height="96" rx="20" fill="{UI_PINK}"/>\n'
          '<rect x="62" y="28" width="396" height="68" rx="14" fill="none" stroke="#FFFFFF" '
          'stroke-width="4" stroke-opacity="0.8"/>\n')



# ---------------------------------------------------------------- tutorial and title ----

def finger(colour=WHITE, ink=INK):
    """A pointing hand, fingertip at the top centre."""
    shapes = [
        '<rect x="30" y="6" width="19" height="60" rx="9.5"/>',
        '<rect x="30" y="44" width="48" height="46" rx="17"/>',
        '<rect x="47" y="42" width="14" height="20" rx="7"/>',
        '<rect x="59" y="45" width="13" height="19" rx="6.5"/>',
        '<rect x="69" y="50" width="11" height="17" rx="5.5"/>',
        '<ellipse cx="28" cy="66" rx="8" ry="14" transform="rotate(-30 28 66)"/>',
    ]
    out = ""
    for sh in shapes:
        out += sh.replace("/>", f' fill="{ink}" stroke="{ink}" stroke-width="10" stroke-linejoin="round"/>') + "\n"
    for sh in shapes:
        out += sh.replace("/>", f' fill="{colour}"/>') + "\n"
    out += f'<rect x="34" y="12" width="6" height="14" rx="3" fill="#E9E3F3"/>\n'
    return f'<g transform="rotate(-12 50 50)">\n{out}</g>\n'


def right_arrow(colour=WHITE):
    return (icon_stroke("M 30 50 L 62 50", 11, colour)
            + f'<polygon points="56,32 76,50 56,68" fill="{colour}" stroke="{colour}" stroke-width="8" '
              f'stroke-linejoin="round"/>\n')


def stage_tile(colour, lip=None):
    lip = lip or shade(colour, 0.8)
    return (f'<rect x="6" y="10" width="88" height="86" rx="22" fill="{lip}"/>\n'
            f'<rect x="6" y="5" width="88" height="85" rx="22" fill="{colour}"/>\n')


def medal(cx, cy, r):
    return (f'<polygon points="{fmt(cx - r * 0.6)},{fmt(cy)} {fmt(cx - r * 0.95)},{fmt(cy + r * 1.5)} '
            f'{fmt(cx - r * 0.4)},{fmt(cy + r * 1.25)} {fmt(cx - r * 0.1)},{fmt(cy + r * 1.6)} '
            f'{fmt(cx)},{fmt(cy)}" fill="{UI_RED}"/>\n'
            f'<polygon points="{fmt(cx + r * 0.6)},{fmt(cy)} {fmt(cx + r * 0.95)},{fmt(cy + r * 1.5)} '
            f'{fmt(cx + r * 0.4)},{fmt(cy + r * 1.25)} {fmt(cx + r * 0.1)},{fmt(cy + r * 1.6)} '
            f'{fmt(cx)},{fmt(cy)}" fill="{UI_PINK}"/>\n'
            f'<circle cx="{fmt(cx)}" cy="{fmt(cy + 3)}" r="{fmt(r)}" fill="#E09A1E"/>\n'
            f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{UI_YELLOW}"/>\n'
            f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r * 0.78)}" fill="none" stroke="#FFFFFF" '
            f'stroke-width="{fmt(r * 0.08)}"/>\n'
            f'<polygon points="{star_points(cx, cy, r * 0.55, r * 0.24)}" fill="#FFFFFF" stroke="#FFFFFF" '
            f'stroke-width="{fmt(r * 0.1)}" stroke-linejoin="round"/>\n')


def title_ui():
    write("tuto/finger", 100, 100, finger())
    write("tuto/blink", 100, 100,
          '<circle cx="50" cy="50" r="44" fill="none" stroke="#FFFFFF" stroke-width="10" '
          'stroke-opacity="0.7"/>\n'
          f'<circle cx="50" cy="50" r="36" fill="none" stroke="{UI_YELLOW}" stroke-width="8"/>\n'
          '<circle cx="50" cy="50" r="28" fill="#FFFFFF" fill-opacity="0.35"/>\n')
    write("tuto/window", 560, 240,
          panel_box(560, 220, UI_ORANGE, 36)
          + f'<polygon points="250,206 310,206 280,236" fill="{UI_ORANGE}" stroke="{UI_ORANGE}" '
            'stroke-width="6" stroke-linejoin="round"/>\n'
          + '<polygon points="256,202 304,202 280,226" fill="#FFFFFF"/>\n')
    # A pill: the label goes on its left part, the arrow sits at its right end.
    write("button/tuto_next", 240, 90,
          pill(UI_ORANGE, 240, 90)
          + '<polygon points="190,28 214,43 190,58" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="7" '
            'stroke-linejoin="round"/>\n'
          + icon_stroke("M 164 43 L 184 43", 9))

    for i, c in enumerate((0, 1, 6, 3, 8)):
        b = body(CLASS_COLOURS[c]) + face(eye(c), mouth(c))
        write(f"title/logo/{i}", 100, 100, b)

    write("button/start", 320, 120,
          pill(UI_PINK, 320, 120)
          + '<circle cx="62" cy="55" r="30" fill="#FFFFFF"/>\n'
          + f'<polygon points="53,40 77,55 53,70" fill="{UI_PINK}" stroke="{UI_PINK}" stroke-width="6" '
            'stroke-linejoin="round"/>\n')
    write("button/back", 100, 100,
          round_plate(UI_LAVENDER)
          + '<g transform="translate(100,0) scale(-1,1)">\n' + right_arrow() + '</g>\n')
    grid = ""
    for k, (x, y) in enumerate(((30, 28), (52, 28), (30, 50), (52, 50))):
        grid += (f'<rect x="{x}" y="{y}" width="18" height="18" rx="5" '
                 f'fill="{"#FFFFFF" if k != 3 else UI_YELLOW}"/>\n')
    write("button/other", 100, 100, round_plate(UI_TEAL) + grid)
    write("button/privacy", 100, 100,
          round_plate("#7FA6E0")
          + '<path d="M 50 22 L 74 31 L 74 50 Q 74 70 50 80 Q 26 70 26 50 L 26 31 Z" fill="#FFFFFF" '
            'stroke="#FFFFFF" stroke-width="5" stroke-linejoin="round"/>\n'
          + icon_stroke("M 39 50 L 47 58 L 62 42", 8, "#7FA6E0"))

    write("title/level_entry", 560, 120,
          '<rect x="4" y="12" width="552" height="104" rx="30" fill="#D9CFEA"/>\n'
          '<rect x="4" y="4" width="552" height="104" rx="30" fill="#FFFFFF"/>\n'
          '<rect x="4" y="4" width="552" height="104" rx="30" fill="none" stroke="#E6DDF3" '
          'stroke-width="4"/>\n'
          + icon_stroke("M 512 38 L 530 56 L 512 74", 9, "#B9AED3"))
    for n in range(1, 13):
        colour = CLASS_COLOURS[(n - 1) % 11]
        b = round_plate(colour) + number(n, 50, 49, 50)
        write(f"title/level_number/{n}", 100, 100, b)
    write("title/clear_logo", 100, 100, medal(50, 40, 34))

    write("title/stage_lock", 100, 100,
          stage_tile("#D4CFE0")
          + icon_stroke("M 38 46 L 38 36 Q 38 24 50 24 Q 62 24 62 36 L 62 46", 8, "#8E88A3")
          + '<rect x="30" y="44" width="40" height="32" rx="8" fill="#8E88A3"/>\n'
          + '<circle cx="50" cy="58" r="5" fill="#D4CFE0"/>\n')
    write("title/stage_clear", 100, 100,
          stage_tile("#FFFFFF", "#D9CFEA")
          + '<rect x="6" y="5" width="88" height="85" rx="22" fill="none" stroke="#A8D84E" '
            'stroke-width="5"/>\n'
          + f'<polygon points="{star_points(78, 20, 15, 6.5)}" fill="{UI_YELLOW}" stroke="#FFFFFF" '
            f'stroke-width="3" stroke-linejoin="round"/>\n')
    write("title/stage_latest", 100, 100,
          '<rect x="0" y="0" width="100" height="100" rx="26" fill="#FFE27A" fill-opacity="0.6"/>\n'
          + stage_tile(UI_ORANGE)
          + '<rect x="12" y="11" width="76" height="73" rx="17" fill="none" stroke="#FFFFFF" '
            'stroke-width="4"/>\n')
    write("title/label_plate", 200, 60,
          f'<rect x="2" y="6" width="196" height="52" rx="26" fill="{shade(UI_PURPLE, 0.75)}"/>\n'
          f'<rect x="2" y="2" width="196" height="52" rx="26" fill="{UI_PURPLE}"/>\n')
    write("title/tuto_mark", 100, 100,
          round_plate(UI_ORANGE)
          + '<g transform="translate(16,10) scale(0.72)">\n' + finger(WHITE, "#B8641A") + '</g>\n')


# ---------------------------------------------------------------- decorations, icon -----

def decorations():
    write("decor/0", 100, 100,
          f'<polygon points="{star_points(50, 53, 44, 21)}" fill="#FFE08A" stroke="#FFE08A" '
          'stroke-width="10" stroke-linejoin="round"/>\n')
    write("decor/1", 100, 100,
          '<path d="M 50 88 C 14 64 4 42 16 26 C 28 10 46 16 50 30 C 54 16 72 10 84 26 '
          'C 96 42 86 64 50 88 Z" fill="#FFC2D6"/>\n')
    write("decor/2", 100, 100,
          '<circle cx="34" cy="58" r="20" fill="#FFFFFF"/>\n'
          '<circle cx="56" cy="46" r="26" fill="#FFFFFF"/>\n'
          '<circle cx="74" cy="60" r="17" fill="#FFFFFF"/>\n'
          '<rect x="16" y="56" width="74" height="22" rx="11" fill="#FFFFFF"/>\n')
    write("decor/3", 100, 100,
          body("#B8EBD0") + face(eye(0, "#6FA88A"), mouth(0, "#6FA88A")))
    write("decor/4", 100, 100,
          f'<polygon points="{star_points(50, 50, 46, 12, 4)}" fill="#D9CCFF"/>\n')
    write("decor/5", 100, 100,
          '<circle cx="50" cy="50" r="38" fill="#D6ECFF" fill-opacity="0.6" stroke="#BEDFFF" '
          'stroke-width="6"/>\n'
          '<ellipse cx="36" cy="34" rx="10" ry="6" fill="#FFFFFF" transform="rotate(-35 36 34)"/>\n')


def icon():
    b = '<rect x="0" y="0" width="512" height="512" rx="96" fill="#FFF1E8"/>\n'
    b += '<circle cx="400" cy="110" r="120" fill="#EAF4FF"/>\n'
    b += '<circle cx="90" cy="430" r="130" fill="#EAF8EF"/>\n'
    u, o = 150, 31
    for col, row, colour, c in ((0, 0, CLASS_COLOURS[0], 0), (1, 0, CLASS_COLOURS[0], 0),
                                (2, 1, CLASS_COLOURS[6], 2),
                                (1, 2, CLASS_COLOURS[2], 5), (0, 2, CLASS_COLOURS[2], 5)):
        b += tile(colour, c, o + col * u, o + row * u, u - 4)
    # soft glow on the corner where two pieces meet
    b += (f'<circle cx="{o + 2 * u - 2}" cy="{o + u - 2}" r="16" fill="#FFFFFF" fill-opacity="0.9"/>\n'
          f'<circle cx="{o + 2 * u - 2}" cy="{o + 2 * u - 2}" r="16" fill="#FFFFFF" fill-opacity="0.9"/>\n')
    write("icon", 512, 512, b)


def main():
    cells()
    background()
    play_ui()
    result_ui()
    title_ui()
    decorations()
    icon()


if __name__ == "__main__":
    main()
