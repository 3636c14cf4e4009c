#!/usr/bin/env python3
"""Draws the school map, the grounds at night, as four stacked 1024 x 768 SVG tiles.

The path and the item spots come from src/school/SchoolMapLayout.cpp (its "map-table" lines), so the
drawn path is the one the level buttons stand on. Every shape is drawn once in the coordinates of the
whole 1024 x 3072 picture (SVG: y down); each tile is a window on it (viewBox "0 y 1024 768") holding
the shapes that reach into it, so the tiles join by construction.

  tools/school_map.py              write assets/sprites/school_map_1.svg ... school_map_4.svg
  tools/school_map.py --check OUT  also write OUT.svg: the whole picture with the layout's spots marked
"""
import math
import random
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LAYOUT = ROOT / "src/school/SchoolMapLayout.cpp"
SPRITES = ROOT / "assets/sprites"
W, H, TILE = 1024, 3072, 768
LEVELS = 100


def read_tables():
    text = LAYOUT.read_text()
    path_part = text.split("// map-table path")[1].split("// map-table items")[0]
    items_part = text.split("// map-table items")[1].split("// map-table end")[0]
    waypoints = [(float(x), float(y)) for x, y in re.findall(r"\{(-?[\d.]+),\s*(-?[\d.]+)\}", path_part)]
    items = {n: (float(x), float(y)) for n, x, y in re.findall(r'\{"(\w+)",\s*\{(-?[\d.]+),\s*(-?[\d.]+)\}\}', items_part)}
    spots = {}
    for name in ("HatSpot", "SpiderSpot", "GiftSpot"):
        m = re.search(name + r"\(\) \{\s*return \{\{([\d.]+), ([\d.]+)\}, \{([\d.]+), ([\d.]+)\}\}", text)
        spots[name] = ((float(m[1]), float(m[2])), (float(m[3]), float(m[4])))
    m = re.search(r"OwlSpot\(\) \{\s*return \{([\d.]+), ([\d.]+)\}", text)
    spots["OwlSpot"] = (float(m[1]), float(m[2]))
    return waypoints, items, spots


WAYPOINTS, ITEMS, ACTORS = read_tables()


def at(i):
    n = len(WAYPOINTS)
    if i < 0:
        return (2 * WAYPOINTS[0][0] - WAYPOINTS[1][0], 2 * WAYPOINTS[0][1] - WAYPOINTS[1][1])
    if i >= n:
        return (2 * WAYPOINTS[-1][0] - WAYPOINTS[-2][0], 2 * WAYPOINTS[-1][1] - WAYPOINTS[-2][1])
    return WAYPOINTS[i]


def catmull(p0, p1, p2, p3, t):
    t2, t3 = t * t, t * t * t
    return tuple(0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (3 * b - a - 3 * c + d) * t3)
                 for a, b, c, d in zip(p0, p1, p2, p3))


# The same fine polyline as the game's layout, for spacing and for keeping decoration off the path.
SAMPLES = [WAYPOINTS[0]]
for s in range(len(WAYPOINTS) - 1):
    for k in range(1, 65):
        SAMPLES.append(catmull(at(s - 1), at(s), at(s + 1), at(s + 2), k / 64))
ARC = [0.0]
for a, b in zip(SAMPLES, SAMPLES[1:]):
    ARC.append(ARC[-1] + math.dist(a, b))


def point_at(s):
    s = max(0.0, min(s, ARC[-1]))
    for i in range(1, len(ARC)):
        if ARC[i] >= s:
            f = (s - ARC[i - 1]) / ((ARC[i] - ARC[i - 1]) or 1)
            a, b = SAMPLES[i - 1], SAMPLES[i]
            return (a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f)
    return SAMPLES[-1]


def level_spot(n):
    return point_at(ARC[-1] * (n - 1) / (LEVELS - 1))


def tangent_at(s):
    a, b = point_at(s - 4), point_at(s + 4)
    d = math.dist(a, b) or 1
    return ((b[0] - a[0]) / d, (b[1] - a[1]) / d)


def path_distance(p):
    return min(math.dist(p, q) for q in SAMPLES[::2])


def sy(y):
    """Map y (up, from the bottom) to the picture's SVG y (down, from the top)."""
    return H - y


def f(v):
    return ("%.1f" % v).rstrip("0").rstrip(".")


class Picture:
    def __init__(self):
        self.shapes = []  # (svg text, top, bottom) in SVG y

    def add(self, text, top, bottom):
        self.shapes.append((text, min(top, bottom), max(top, bottom)))

    def tile(self, index, defs):
        y0 = H - TILE * index
        body = [s for s, top, bottom in self.shapes if bottom >= y0 - 2 and top <= y0 + TILE + 2]
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="768" viewBox="0 %d 1024 768">\n'
                % y0)
        what = {1: "the lake shore, the gate and the pumpkin patch",
                2: "the graveyard: the fresh mound, the crypt, the open grave and the old oak",
                3: "the gardens: the herb garden, the garden shed and the greenhouse",
                4: "the courtyard and the castle under the moon"}[index]
        return (head + "  <!-- School map, tile %d of 4 (bottom to top): %s -->\n" % (index, what) +
                "  <defs>" + defs + "</defs>\n  " + "\n  ".join(body) + "\n</svg>\n")


DEFS = (
    '<linearGradient id="ground" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="3072">'
    '<stop offset="0" stop-color="#0d1030"/><stop offset="0.16" stop-color="#1b2150"/>'
    '<stop offset="0.2" stop-color="#182544"/><stop offset="0.6" stop-color="#17253f"/>'
    '<stop offset="1" stop-color="#141c3a"/></linearGradient>'
    '<linearGradient id="water" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#1f3a78"/>'
    '<stop offset="1" stop-color="#0d1030"/></linearGradient>'
    '<radialGradient id="glow" cx="50%" cy="50%" r="50%"><stop offset="0" stop-color="#fff2c4" stop-opacity="0.7"/>'
    '<stop offset="0.4" stop-color="#ffb347" stop-opacity="0.3"/><stop offset="1" stop-color="#ffb347" stop-opacity="0"/>'
    '</radialGradient>'
    '<radialGradient id="moonglow" cx="50%" cy="50%" r="50%"><stop offset="0" stop-color="#e8fbff" stop-opacity="0.45"/>'
    '<stop offset="1" stop-color="#5fe0ff" stop-opacity="0"/></radialGradient>'
    '<linearGradient id="stone" x1="0%" y1="0%" x2="100%" y2="100%"><stop offset="0" stop-color="#b8bdd8"/>'
    '<stop offset="0.5" stop-color="#7b80a6"/><stop offset="1" stop-color="#3e4166"/></linearGradient>'
    '<linearGradient id="wall" x1="0%" y1="0%" x2="100%" y2="100%"><stop offset="0" stop-color="#4a3a9a"/>'
    '<stop offset="1" stop-color="#2c1f66"/></linearGradient>'
    '<linearGradient id="wood" x1="0%" y1="0%" x2="100%" y2="100%"><stop offset="0" stop-color="#c98a4b"/>'
    '<stop offset="0.5" stop-color="#8a4e20"/><stop offset="1" stop-color="#6e3d1c"/></linearGradient>'
)

INK = "#140c2e"
BROWN_INK = "#2a1608"


def build():
    rnd = random.Random(1024)
    pic = Picture()
    add = pic.add

    # Ground and sky: one gradient over the whole height.
    add('<rect x="0" y="0" width="1024" height="3072" fill="url(#ground)"/>', 0, H)

    # Stars over the castle.
    stars = []
    for _ in range(70):
        x, y = rnd.uniform(5, 1019), rnd.uniform(5, 430)
        stars.append('<circle cx="%s" cy="%s" r="%s" fill="#e8fbff" opacity="%s"/>'
                     % (f(x), f(y), f(rnd.choice((0.8, 1.1, 1.5))), f(rnd.uniform(0.4, 0.9))))
    add("".join(stars), 0, 440)
    # The moon, top right, with its halo.
    add('<circle cx="860" cy="120" r="120" fill="url(#moonglow)"/>'
        '<circle cx="860" cy="120" r="52" fill="#fff2c4"/>'
        '<circle cx="842" cy="104" r="9" fill="#e0d6a8" opacity="0.7"/><circle cx="878" cy="138" r="13" fill="#e0d6a8" opacity="0.6"/>'
        '<circle cx="868" cy="96" r="5" fill="#e0d6a8" opacity="0.7"/>', 0, 240)
    # Far hills behind the castle.
    add('<path d="M0 440 Q140 360 300 420 T620 400 T1024 410 L1024 520 L0 520 Z" fill="#151a40"/>'
        '<path d="M0 480 Q200 430 420 470 T1024 460 L1024 560 L0 560 Z" fill="#16203f"/>', 360, 560)

    castle(add)
    lake(add)

    gate(add)
    # The path: a dark verge, the moon-stone way, a lit crown and stepping stones.
    d = "M%s %s" % (f(WAYPOINTS[0][0]), f(sy(WAYPOINTS[0][1])))
    for s in range(len(WAYPOINTS) - 1):
        p0, p1, p2, p3 = at(s - 1), at(s), at(s + 1), at(s + 2)
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%s %s %s %s %s %s" % (f(c1[0]), f(sy(c1[1])), f(c2[0]), f(sy(c2[1])), f(p2[0]), f(sy(p2[1])))
    add('<path d="%s" fill="none" stroke="#0c0f30" stroke-width="92" stroke-linecap="round" stroke-linejoin="round" opacity="0.7"/>'
        '<path d="%s" fill="none" stroke="#3e4166" stroke-width="80" stroke-linecap="round" stroke-linejoin="round"/>'
        '<path d="%s" fill="none" stroke="#5a5f88" stroke-width="64" stroke-linecap="round" stroke-linejoin="round"/>'
        '<path d="%s" fill="none" stroke="#7b80a6" stroke-width="16" stroke-dasharray="22 26" stroke-linecap="round" opacity="0.45"/>'
        % (d, d, d, d), 0, H)

    landmarks(add)
    scatter(add, rnd)
    return pic


def castle(add):
    # Towers first, the keep over them; warm windows; the door above level 100.
    door = WAYPOINTS[-1]
    base = sy(door[1] + 40)
    parts = []
    for x, w, top, roof in ((225, 90, 150, 110), (709, 90, 170, 100), (440, 144, 60, 120)):
        parts.append('<rect x="%s" y="%s" width="%s" height="%s" fill="url(#wall)" stroke="%s" stroke-width="3"/>'
                     % (x, top, w, base - top, INK))
        parts.append('<polygon points="%s,%s %s,%s %s,%s" fill="#2c1f66" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
                     % (x - 10, top, x + w / 2, top - roof, x + w + 10, top, INK))
        parts.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#f2c14e" stroke-width="2.5"/>'
                     % (x + w / 2, top - roof, x + w / 2, top - roof - 30))
        parts.append('<polygon points="%s,%s %s,%s %s,%s" fill="#f2c14e"/>'
                     % (x + w / 2, top - roof - 30, x + w / 2 + 24, top - roof - 24, x + w / 2, top - roof - 18))
        for k in range(int((base - top - 80) // 70)):
            wy = top + 30 + k * 70
            parts.append('<rect x="%s" y="%s" width="18" height="30" rx="9" fill="#ffb347" stroke="%s" stroke-width="2"/>'
                         % (x + w / 2 - 9, wy, INK))
    # The keep with battlements.
    kx0, kx1, ktop = 300, 724, 250
    parts.append('<rect x="%s" y="%s" width="%s" height="%s" fill="url(#wall)" stroke="%s" stroke-width="3"/>'
                 % (kx0, ktop, kx1 - kx0, base - ktop, INK))
    merl = "".join('<rect x="%s" y="%s" width="22" height="20" fill="#4a3a9a" stroke="%s" stroke-width="2.5"/>'
                   % (x, ktop - 20, INK) for x in range(kx0, kx1 - 10, 38))
    parts.append(merl)
    for x in (340, 400, 600, 662):
        for y in (300, 370):
            parts.append('<circle cx="%s" cy="%s" r="26" fill="url(#glow)"/>' % (x + 11, y + 16))
            parts.append('<rect x="%s" y="%s" width="22" height="34" rx="11" fill="#ffb347" stroke="%s" stroke-width="2"/>'
                         '<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="1.5"/>'
                         % (x, y, INK, x + 11, y, x + 11, y + 34, INK))
    # A round window with the school's crescent.
    parts.append('<circle cx="512" cy="300" r="30" fill="#ffe08a" stroke="#9a6414" stroke-width="4"/>'
                 '<path d="M520 282 A20 20 0 1 0 520 318 A15 15 0 1 1 520 282 Z" fill="#2c1f66"/>')
    # The door and its steps, where the path ends.
    dx = door[0]
    parts.append('<circle cx="%s" cy="%s" r="70" fill="url(#glow)"/>' % (dx, base - 50))
    parts.append('<path d="M%s %s L%s %s A40 40 0 0 1 %s %s L%s %s Z" fill="url(#wood)" stroke="%s" stroke-width="3"/>'
                 % (dx - 40, base, dx - 40, base - 70, dx + 40, base - 70, dx + 40, base, BROWN_INK))
    parts.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="2"/>'
                 '<circle cx="%s" cy="%s" r="4" fill="#f2c14e"/>'
                 % (dx, base - 108, dx, base, BROWN_INK, dx + 14, base - 40))
    parts.append('<rect x="%s" y="%s" width="120" height="12" fill="url(#stone)" stroke="%s" stroke-width="2"/>'
                 % (dx - 60, base, INK))
    add("".join(parts), 0, base + 14)


def lake(add):
    top = sy(55)
    add('<path d="M0 %s Q120 %s 260 %s T560 %s T820 %s T1024 %s L1024 3072 L0 3072 Z" fill="url(#water)" stroke="#4450a8" stroke-width="2"/>'
        % (top, top - 10, top + 4, top - 6, top + 6, top - 4), top - 14, H)
    glints = "".join('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#e8fbff" stroke-width="2" stroke-linecap="round" opacity="0.5"/>'
                     % (x, y, x + l, y) for x, y, l in ((620, 3040, 60), (660, 3052, 34), (300, 3058, 40), (880, 3036, 50)))
    add(glints, 3030, H)
    # The jetty where level 1 starts.
    x, y = WAYPOINTS[0][0], sy(WAYPOINTS[0][1])
    planks = "".join('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="1.5"/>' % (x - 34, yy, x + 34, yy, BROWN_INK)
                     for yy in range(int(y) + 20, 3072, 14))
    add('<rect x="%s" y="%s" width="68" height="%s" fill="url(#wood)" stroke="%s" stroke-width="2.5"/>%s'
        '<rect x="%s" y="%s" width="8" height="40" fill="#6e3d1c"/><rect x="%s" y="%s" width="8" height="40" fill="#6e3d1c"/>'
        % (x - 34, y + 10, 3072 - y, BROWN_INK, planks, x - 42, 3040, x + 34, 3040), y, H)
    # A small boat by the jetty.
    add('<path d="M230 3030 Q270 3056 320 3030 Z" fill="url(#wood)" stroke="%s" stroke-width="2.5"/>' % BROWN_INK, 3020, 3060)


def gate(add):
    # The school gate at the head of the jetty, where the way up begins; drawn under the path.
    px, py = WAYPOINTS[0][0], WAYPOINTS[0][1] - 20
    Y = sy(py)
    parts = []
    for side in (-1, 1):
        cx = px + 64 * side
        parts.append('<rect x="%s" y="%s" width="30" height="100" fill="url(#stone)" stroke="%s" stroke-width="3"/>'
                     '<rect x="%s" y="%s" width="40" height="12" fill="#7b80a6" stroke="%s" stroke-width="2.5"/>'
                     '<circle cx="%s" cy="%s" r="20" fill="url(#glow)"/><circle cx="%s" cy="%s" r="5" fill="#fff2c4"/>'
                     % (f(cx - 15), f(Y - 60), INK, f(cx - 20), f(Y - 72), INK, f(cx), f(Y - 84), f(cx), f(Y - 82)))
        rail = "".join('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="3"/>'
                       % (f(cx + side * 22 * k), f(Y + 36), f(cx + side * 22 * k), f(Y - 14), INK) for k in range(1, 4))
        rail += '<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="3"/>' % (
            f(cx + side * 15), f(Y - 6), f(cx + side * 70), f(Y - 6), INK)
        parts.append(rail)
    parts.append('<path d="M%s %s Q%s %s %s %s" fill="none" stroke="%s" stroke-width="5"/>'
                 '<path d="M%s %s Q%s %s %s %s" fill="none" stroke="#f2c14e" stroke-width="2"/>'
                 % (f(px - 64), f(Y - 72), f(px), f(Y - 140), f(px + 64), f(Y - 72), INK,
                    f(px - 64), f(Y - 72), f(px), f(Y - 136), f(px + 64), f(Y - 72)))
    add("".join(parts), Y - 140, Y + 40)


def ground_patch(x, y, rx, ry, fill, opacity=1.0):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="%s"/>' % (f(x), f(sy(y)), rx, ry, fill, f(opacity))


def tombstone(x, y, s=1.0, tilt=0):
    Y = sy(y)
    return ('<g transform="translate(%s %s) rotate(%s) scale(%s)">'
            '<path d="M-14 0 L-14 -28 A14 14 0 0 1 14 -28 L14 0 Z" fill="url(#stone)" stroke="%s" stroke-width="2.5"/>'
            '<line x1="-6" y1="-26" x2="6" y2="-26" stroke="#3e4166" stroke-width="1.5"/>'
            '<line x1="-6" y1="-18" x2="6" y2="-18" stroke="#3e4166" stroke-width="1.5"/></g>'
            % (f(x), f(Y), tilt, f(s), INK))


def landmarks(add):
    it = ITEMS
    # Pumpkin patch: dug soil, curling vines and small pumpkins around where the big one will sit.
    x, y = it["pumpkin"]
    parts = [ground_patch(x, y - 50, 110, 38, "#2a1a30"), ground_patch(x, y - 50, 90, 28, "#3a2438")]
    parts.append('<path d="M%s %s q30 -20 60 0 t60 0 t60 0" fill="none" stroke="#1f7a2a" stroke-width="4" stroke-linecap="round"/>'
                 % (f(x - 100), f(sy(y - 40))))
    for dx, dy, r in ((-85, -40, 14), (80, -48, 16), (-50, -70, 10), (40, -74, 11)):
        parts.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ff7a1f" stroke="%s" stroke-width="2.5"/>'
                     '<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#1f7a2a" stroke-width="3" stroke-linecap="round"/>'
                     % (f(x + dx), f(sy(y + dy)), r + 3, r, "#2a0c06", f(x + dx), f(sy(y + dy) - r), f(x + dx + 3), f(sy(y + dy) - r - 7)))
    add("".join(parts), sy(y) - 40, sy(y) + 110)

    # The fresh mound at the graveyard's edge, where the hand will rise.
    x, y = it["hand"]
    add(ground_patch(x, y - 55, 90, 30, "#2a1a30") +
        '<path d="M%s %s Q%s %s %s %s Z" fill="#4a3050" stroke="%s" stroke-width="2.5"/>'
        % (f(x - 80), f(sy(y - 55)), f(x), f(sy(y - 10)), f(x + 80), f(sy(y - 55)), INK) +
        tombstone(x + 55, y + 30, 1.3, 6), sy(y) - 60, sy(y) + 90)

    # The crypt behind the skull's step: low, so that its roof stays under the next pass of the path.
    x, y = it["skull"]
    Y = sy(y)
    add('<rect x="%s" y="%s" width="130" height="72" fill="url(#stone)" stroke="%s" stroke-width="3"/>'
        '<polygon points="%s,%s %s,%s %s,%s" fill="#7b80a6" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
        '<path d="M%s %s L%s %s A18 18 0 0 1 %s %s L%s %s Z" fill="#0d1030" stroke="%s" stroke-width="2.5"/>'
        '<rect x="%s" y="%s" width="170" height="14" fill="#7b80a6" stroke="%s" stroke-width="2.5"/>'
        % (f(x - 65), f(Y - 100), INK, f(x - 78), f(Y - 100), f(x), f(Y - 128), f(x + 78), f(Y - 100), INK,
           f(x - 18), f(Y - 30), f(x - 18), f(Y - 70), f(x + 18), f(Y - 70), f(x + 18), f(Y - 30), INK,
           f(x - 85), f(Y - 30), INK), Y - 132, Y)
    # The spider's eave: a little roof on a post beside the crypt.
    (spx, spy), (ax, ay) = ACTORS["SpiderSpot"]
    add('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#3e4166" stroke-width="6"/>'
        '<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="5" stroke-linecap="round"/>'
        % (f(ax - 40), f(sy(ay)), f(ax - 40), f(sy(spy - 60)), f(ax - 48), f(sy(ay)), f(ax + 26), f(sy(ay)), INK),
        sy(ay) - 6, sy(spy - 60))

    # The open grave beside the coffin's place.
    x, y = it["coffin"]
    Y = sy(y)
    add('<rect x="%s" y="%s" width="130" height="56" rx="6" fill="#0c0f30" stroke="%s" stroke-width="3"/>'
        '<path d="M%s %s Q%s %s %s %s Z" fill="#4a3050" stroke="%s" stroke-width="2.5"/>'
        % (f(x - 65), f(Y + 30), INK, f(x + 70), f(Y + 60), f(x + 105), f(Y + 10), f(x + 110), f(Y + 60), INK) +
        tombstone(x - 20, y + 80, 1.6, -4), Y - 110, Y + 90)

    # The old oak between the graveyard and the gardens: the owl's branch and the hat's.
    (hx, hy), (hax, hay) = ACTORS["HatSpot"]
    ox, oy = ACTORS["OwlSpot"]
    tx = 95
    add('<path d="M%s %s C%s %s %s %s %s %s L%s %s C%s %s %s %s %s %s Z" fill="#2a1a30" stroke="%s" stroke-width="3"/>'
        '<path d="M%s %s Q%s %s %s %s" fill="none" stroke="#2a1a30" stroke-width="14" stroke-linecap="round"/>'
        '<path d="M%s %s Q%s %s %s %s" fill="none" stroke="#2a1a30" stroke-width="10" stroke-linecap="round"/>'
        '<path d="M%s %s Q%s %s %s %s" fill="none" stroke="#2a1a30" stroke-width="8" stroke-linecap="round"/>'
        % (f(tx - 26), f(sy(1225)), f(tx - 16), f(sy(1300)), f(tx - 18), f(sy(1380)), f(tx - 10), f(sy(1480)),
           f(tx + 12), f(sy(1480)), f(tx + 16), f(sy(1380)), f(tx + 18), f(sy(1300)), f(tx + 32), f(sy(1225)), INK,
           f(tx), f(sy(hay - 30)), f((tx + hax) / 2), f(sy(hay + 30)), f(hax + 40), f(sy(hay)),
           f(tx), f(sy(oy - 60)), f(ox - 30), f(sy(oy - 40)), f(ox + 40), f(sy(oy - 38)),
           f(tx), f(sy(1470)), f(tx + 40), f(sy(1530)), f(tx + 70), f(sy(1520))),
        sy(1540), sy(1225))

    # The herb garden's fire ring, where the cauldron will stand, and the gift's lamp post.
    x, y = it["cauldron"]
    ring = "".join('<ellipse cx="%s" cy="%s" rx="12" ry="8" fill="url(#stone)" stroke="%s" stroke-width="2"/>'
                   % (f(x + 62 * math.cos(a)), f(sy(y - 55) + 18 * math.sin(a)), INK)
                   for a in [k * math.pi / 5 for k in range(10)])
    add('<circle cx="%s" cy="%s" r="70" fill="url(#glow)"/>' % (f(x), f(sy(y - 55))) + ring +
        '<path d="M%s %s q10 -20 20 0 q10 -16 20 0" fill="#ff7a1f" stroke="#c2300c" stroke-width="2"/>' % (f(x - 20), f(sy(y - 55))),
        sy(y - 55) - 70, sy(y - 55) + 70)
    (gx, gy), (gax, gay) = ACTORS["GiftSpot"]
    add('<rect x="%s" y="%s" width="10" height="%s" fill="#2c1f66" stroke="%s" stroke-width="2.5"/>'
        '<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="5" stroke-linecap="round"/>'
        '<circle cx="%s" cy="%s" r="24" fill="url(#glow)"/><rect x="%s" y="%s" width="16" height="22" fill="#ffb347" stroke="%s" stroke-width="2"/>'
        % (f(gax + 35), f(sy(gay + 20)), f(gay + 20 - (gy - 90)), INK, f(gax - 6), f(sy(gay)), f(gax + 42), f(sy(gay)), INK,
           f(gax + 40), f(sy(gay + 40)), f(gax + 32), f(sy(gay + 48)), INK), sy(gay + 70), sy(gy - 90))

    # The garden shed beside the broom, tucked into the bend of the path.
    x, y = it["broom"]
    Y = sy(y)
    sx = 20
    add('<rect x="%s" y="%s" width="100" height="110" fill="url(#wood)" stroke="%s" stroke-width="3"/>'
        '<polygon points="%s,%s %s,%s %s,%s" fill="#6e3d1c" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
        '<rect x="%s" y="%s" width="24" height="22" fill="#ffb347" stroke="%s" stroke-width="2"/>'
        '<rect x="%s" y="%s" width="30" height="54" fill="#3a2010" stroke="%s" stroke-width="2"/>'
        % (sx, f(Y - 70), BROWN_INK, sx - 10, f(Y - 70), sx + 50, f(Y - 112), sx + 110, f(Y - 70), BROWN_INK,
           sx + 64, f(Y - 50), BROWN_INK, sx + 18, f(Y - 14), BROWN_INK) + ground_patch(x, y - 50, 90, 22, "#1e2a2a"),
        Y - 116, Y + 80)
    # The greenhouse in the right-hand garden.
    gx0, gy0 = 760, sy(2100)
    add('<path d="M%s %s L%s %s A90 70 0 0 1 %s %s L%s %s Z" fill="#5fe0ff" fill-opacity="0.18" stroke="#9fd8f5" stroke-width="3"/>'
        '<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#9fd8f5" stroke-width="2"/>'
        '<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#9fd8f5" stroke-width="2"/>'
        '<circle cx="%s" cy="%s" r="20" fill="#5fcf45" opacity="0.6"/><circle cx="%s" cy="%s" r="14" fill="#5fcf45" opacity="0.5"/>'
        % (gx0, gy0, gx0, gy0 - 40, gx0 + 180, gy0 - 40, gx0 + 180, gy0, gx0 + 60, gy0 - 100, gx0 + 60, gy0,
           gx0 + 120, gy0 - 100, gx0 + 120, gy0, gx0 + 50, gy0 - 20, gx0 + 130, gy0 - 16), gy0 - 112, gy0)

    # The courtyard: flagstones, the hat's plinth and a fountain.
    x, y = it["hat"]
    add('<rect x="%s" y="%s" width="120" height="34" fill="url(#stone)" stroke="%s" stroke-width="3"/>'
        '<rect x="%s" y="%s" width="140" height="12" fill="#7b80a6" stroke="%s" stroke-width="2.5"/>'
        % (f(x - 60), f(sy(y - 45)), INK, f(x - 70), f(sy(y - 79)), INK), sy(y - 45) - 4, sy(y - 91))
    fx, fy = 580, sy(2420)
    add('<ellipse cx="%s" cy="%s" rx="70" ry="26" fill="url(#stone)" stroke="%s" stroke-width="3"/>'
        '<ellipse cx="%s" cy="%s" rx="56" ry="16" fill="#5aa8e0"/>'
        '<rect x="%s" y="%s" width="12" height="40" fill="#7b80a6" stroke="%s" stroke-width="2"/>'
        '<path d="M%s %s q-30 0 -36 30 M%s %s q30 0 36 30" fill="none" stroke="#9fd8f5" stroke-width="3" stroke-linecap="round"/>'
        % (fx, fy, INK, fx, fy - 3, fx - 6, fy - 44, INK, fx, fy - 44, fx, fy - 44), fy - 50, fy + 30)


def scatter(add, rnd):
    """Tombstones in the graveyard, hedges in the gardens, pines along the edges: never on the path or a spot."""
    keep_off = [ITEMS[n] for n in ITEMS] + [ACTORS["OwlSpot"], ACTORS["HatSpot"][0], ACTORS["GiftSpot"][0],
                                             ACTORS["SpiderSpot"][0], (580, 2420), (850, 2150), (70, 1860), (985, 1650)]
    placed = []

    def free(p, r):
        if path_distance(p) < 48 + r:
            return False
        if any(abs(p[0] - q[0]) < 90 + r and abs(p[1] - q[1]) < 90 + r for q in keep_off):
            return False
        return all(math.dist(p, q) > r + qr + 6 for q, qr in placed)

    def sow(count, y0, y1, r, draw):
        made = 0
        for _ in range(count * 40):
            if made == count:
                break
            p = (rnd.uniform(20, 1004), rnd.uniform(y0, y1))
            if free((p[0], p[1] + r), r):
                placed.append((p, r))
                add(draw(p), sy(p[1]) - 80, sy(p[1]) + 20)
                made += 1

    sow(26, 480, 1300, 16, lambda p: tombstone(p[0], p[1], rnd.uniform(0.8, 1.1), rnd.choice((-8, -4, 0, 5, 9))))

    def hedge(p):
        x, Y = p[0], sy(p[1])
        return ('<ellipse cx="%s" cy="%s" rx="26" ry="18" fill="#1f5a3a" stroke="%s" stroke-width="2.5"/>'
                '<circle cx="%s" cy="%s" r="4" fill="#e8234a"/>' % (f(x), f(Y - 12), INK, f(x + 8), f(Y - 18)))
    sow(22, 1450, 2180, 26, hedge)

    def pine(p):
        x, Y = p[0], sy(p[1])
        return ('<polygon points="%s,%s %s,%s %s,%s" fill="#1b3a4a" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>'
                '<rect x="%s" y="%s" width="8" height="12" fill="#6e3d1c"/>'
                % (f(x - 22), f(Y - 10), f(x), f(Y - 70), f(x + 22), f(Y - 10), INK, f(x - 4), f(Y - 10)))
    sow(16, 90, 480, 24, pine)
    sow(10, 2180, 2560, 24, pine)

    def candle(p):
        x, Y = p[0], sy(p[1])
        return ('<circle cx="%s" cy="%s" r="18" fill="url(#glow)"/><rect x="%s" y="%s" width="6" height="12" fill="#fff2c4"/>'
                % (f(x), f(Y - 14), f(x - 3), f(Y - 12)))
    sow(14, 480, 1400, 10, candle)


def main():
    pic = build()
    for i in range(1, 5):
        (SPRITES / ("school_map_%d.svg" % i)).write_text(pic.tile(i, DEFS))
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        marks = []
        for n in range(1, LEVELS + 1):
            x, y = level_spot(n)
            marks.append('<circle cx="%s" cy="%s" r="32" fill="#f2c14e" fill-opacity="0.5" stroke="#140c2e" stroke-width="2"/>'
                         % (f(x), f(sy(y))))
        for n, (x, y) in ITEMS.items():
            marks.append('<rect x="%s" y="%s" width="160" height="160" fill="none" stroke="#e8234a" stroke-width="3"/>'
                         % (f(x - 80), f(sy(y) - 80)))
        whole = ('<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="3072" viewBox="0 0 1024 3072"><defs>%s</defs>%s%s</svg>'
                 % (DEFS, "".join(s for s, _, _ in pic.shapes), "".join(marks)))
        Path(sys.argv[2] + ".svg").write_text(whole)
        Path(sys.argv[2] + "_plain.svg").write_text(whole.replace("".join(marks), ""))


if __name__ == "__main__":
    main()
