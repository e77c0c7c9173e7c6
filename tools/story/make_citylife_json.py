#!/usr/bin/env python3
"""Writes assets/scenes/Story_CityLife.json: the story street's scenery, its people, cars, beds and
their tunings. Persian signs are shaped with saffron-shape (the logical source kept beside each).
World units, y up; a unit is 72 pixels at the street camera's size 5. The character's feet are at
y = -3.5 in every place (the city's floor line); the street's camera shows x -30..30.
usage: tools/story/make_citylife_json.py BUILD_DIR"""
import json, subprocess, sys, os

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pictures import box, emoji, rect, shape, sign, use_shaper  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else 'build/dev'
use_shaper(build)

FEET = -3.5          # where everyone stands
WALL = -3.0          # foot of the shop fronts (back edge of the pavement)

# ---- items: every picture is one entry, positions are centres -----------------------------------
# ---- the sky: a scene-wide backdrop behind every place, with clouds for the change --------------
# Thin bands from the zenith down to the horizon, each with its day and its evening colour.
def lerp_hex(a, b, f):
    a = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * f) for x, y in zip(a, b))
def ramp(stops, f):
    n = len(stops) - 1
    i = min(int(f * n), n - 1)
    return lerp_hex(stops[i], stops[i + 1], f * n - i)
day = ["#3F8FD8", "#6BB0E6", "#9FD0EE", "#D6EEF5"]
evening = ["#1F2250", "#5B3470", "#C2566A", "#F6A85A"]
sky_bands = []
SKY_TOP, SKY_BOTTOM, BANDS = 21.0, -1.0, 28
step = (SKY_TOP - SKY_BOTTOM) / BANDS
for i in range(BANDS):
    f = i / (BANDS - 1)
    top = SKY_TOP - i * step
    h = step + 0.02 if i < BANDS - 1 else top + 8
    sky_bands.append({"name": "Band%d" % i, "item": rect(-45, top - h, 90, h, ramp(day, f), -300 + i),
                      "evening": ramp(evening, f)})
sky_fades = [  # by day, by evening
    {"name": "Sun", "item": box(-5, 16.5, 1.8, 1.8, "#FFF2C2", -270, "circle"), "alpha": [1, 0]},
    {"name": "SunGlow", "item": box(-5, 16.5, 3.0, 3.0, "#FFF6D8", -271, "circle", 0.35), "alpha": [0.35, 0]},
    {"name": "Moon", "item": emoji("🌙", 5, 16.0, 1.6, -270), "alpha": [0, 1]},
    {"name": "Star0", "item": emoji("✨", -2, 17.5, 0.6, -270), "alpha": [0, 0.9]},
    {"name": "Star1", "item": emoji("✨", 8, 14.2, 0.5, -270), "alpha": [0, 0.8]},
    {"name": "Star2", "item": emoji("✨", -8, 13.4, 0.5, -270), "alpha": [0, 0.8]},
    {"name": "Dusk", "item": box(0, 4, 40, 44, "#3A2A6A", 68), "alpha": [0, 0.22], "follow": True},
]
LAMPS = (-28.5, -17.5, -2.0, 12.0, 29.0)  # the street's lamp posts (x), their heads glow by evening
for i, x in enumerate(LAMPS):
    sky_fades.append({"name": "Glow%d" % i, "parent": "StreetLights", "item": box(x, WALL - 1.2 + 4.6, 2.4, 2.4, "#FFE8A3", 43, "circle"),
                      "alpha": [0, 0.45]})
clouds = []
for i, (x, y, s) in enumerate([(-12, 10.5, 3.2), (-4, 13.5, 2.4), (5, 11.2, 3.6), (11, 15.8, 2.2), (-9, 16.5, 2.8),
                               (2, 4.0, 2.6), (-9, 3.6, 2.0), (12, 3.8, 2.3), (-15, 3.9, 2.4), (17, 4.1, 2.0)]):
    clouds.append({"p": [x, y], "items": [emoji("☁️", 0, 0, s, -265, 0.95)]})

# ---- the street (environment 0) ------------------------------------------------------------------
far, skyline, street, near = [], [], [], []
# Far: the Alborz with snow, follows the camera most.
for cx, w, h in [(-26, 16, 3.6), (-13, 18, 4.4), (1, 15, 3.4), (14, 20, 4.7), (27, 14, 3.5), (-38, 14, 3.2), (38, 16, 3.8)]:
    base = 0.2
    far.append(box(cx, base + h / 2, w, h, "#8B9DB5", -250, "triangle"))
    far.append(box(cx, base + h - h * 0.16, w * 0.3, h * 0.32, "#F4F7FB", -249, "triangle"))
far.append(box(18, 3.6, 1.6, 1.6, "#FFF2C2", -255, "circle"))          # the sun
far.append(box(18, 3.6, 2.6, 2.6, "#FFF6D8", -256, "circle", 0.35))
# Skyline: domes, minarets and the tower over the roofs.
sk = "#C7A08E"
for cx, r in [(-24, 1.8), (-8, 2.3), (9, 1.6), (22, 2.0), (-36, 1.7), (34, 1.9)]:
    r *= 0.7
    skyline.append(box(cx, 1.6 + r * 0.4, r * 2, r * 2, sk, -240, "circle", 0.9))
    skyline.append(rect(cx - r, 0.2, r * 2, 1.4, sk, -240, "rect", 0.9))
    skyline.append(rect(cx - 0.05, 1.6 + r * 1.35, 0.1, 0.6, sk, -240, "rect", 0.9))
for x, h in [(-27, 6.0), (-21, 6.4), (-11, 5.6), (-5, 6.2), (12, 6.0), (19, 5.4), (31, 6.0)]:
    h *= 0.55
    skyline.append(rect(x - 0.2, 0.2, 0.4, h, sk, -241, "rect", 0.9))
    skyline.append(box(x, 0.2 + h + 0.25, 0.8, 0.6, sk, -241, "circle", 0.9))
# The tower: a tall shaft, the pod and the needle.
skyline += [rect(1.65, 0.2, 0.4, 3.4, "#9A8C98", -242, "rect", 0.95), box(1.85, 3.3, 1.6, 0.7, "#9A8C98", -242, "roundrect", 0.95),
            rect(1.77, 3.6, 0.16, 1.6, "#9A8C98", -242, "rect", 0.95)]
for x in range(-40, 41, 3):  # low roofs
    skyline.append(rect(x, 0.2, 3.1, 0.9 + (x * 7 % 5) * 0.25, "#C69C82", -239, "rect", 0.95))

# The pavement and the road in front of it.
street += [rect(-46, WALL - 1.1, 92, 1.1, "#D9C4A0", -48), rect(-46, WALL - 1.3, 92, 0.22, "#B8A98F", -47),
           rect(-46, -7.6, 92, 3.3, "#4B4B55", -48), rect(-46, WALL - 0.08, 92, 0.08, "#B8A98F", -47)]
for x in range(-46, 46, 2):
    street.append(rect(x, WALL - 1.1, 0.05, 1.1, "#C7B08A", -46))
for x in range(-46, 46, 5):
    street.append(rect(x + 0.5, -5.9, 2.2, 0.12, "#F2EAD8", -46, "rect", 0.85))

def shopfront(x0, w, h, wall, trim, o=-200):
    return [rect(x0, WALL, w, h, wall, o), rect(x0 - 0.15, WALL + h, w + 0.3, 0.35, trim, o + 1)]

def awning(x0, w, y, c1, c2, o):
    out = [rect(x0, y, w, 0.2, c1, o)]
    n = max(2, int(w / 0.6))
    for i in range(n):
        out.append(rect(x0 + i * w / n, y - 0.7, w / n, 0.7, c1 if i % 2 == 0 else c2, o))
        out.append(box(x0 + (i + 0.5) * w / n, y - 0.7, w / n, 0.3, c1 if i % 2 == 0 else c2, o, "circle"))
    return out

def window(cx, y, w, h, frame, glass, o):
    return [rect(cx - w / 2 - 0.12, y - 0.12, w + 0.24, h + 0.24, frame, o), rect(cx - w / 2, y, w, h, glass, o + 1)]

def door(cx, w, h, frame, leaf, o, arch=False):
    out = [rect(cx - w / 2 - 0.12, WALL, w + 0.24, h + 0.12, frame, o), rect(cx - w / 2, WALL, w, h, leaf, o + 1)]
    if arch:
        out += [box(cx, WALL + h, w + 0.24, w + 0.24, frame, o, "circle"), box(cx, WALL + h, w, w, leaf, o + 1, "circle")]
    out.append(box(cx + w * 0.3, WALL + h * 0.45, 0.12, 0.12, "#E9C46A", o + 2, "circle"))
    return out

def board(cx, cy, w, h, back, edge, o):
    return [box(cx, cy, w + 0.16, h + 0.16, edge, o, "roundrect"), box(cx, cy, w, h, back, o + 1, "roundrect")]

# Pharmacy: white and green, the cross and the round-the-clock line.
street += shopfront(-31, 6.6, 4.7, "#E8EEF0", "#2F7D5B")
street += board(-27.7, WALL + 3.7, 5.2, 1.0, "#2F9E6B", "#1E5E42", -190)
street += [sign("داروخانه", -27.2, WALL + 3.7, 0.7, "#FFFFFF", -188)]
street += [rect(-30.55, WALL + 3.4, 0.2, 0.6, "#FFFFFF", -187), rect(-30.75, WALL + 3.6, 0.6, 0.2, "#FFFFFF", -187)]
street += window(-29.2, WALL + 1.0, 2.6, 2.6, "#2F7D5B", "#CFE8F0", -195) + door(-25.6, 1.5, 3.0, "#2F7D5B", "#A7D3E0", -195)
street += [emoji("💊", -29.8, WALL + 1.6, 0.6, -190), emoji("🧴", -28.8, WALL + 1.7, 0.7, -190), emoji("🩹", -29.3, WALL + 2.7, 0.5, -190)]
street += [sign("شبانه‌روزی", -29.2, WALL + 2.95, 0.4, "#2F7D5B", -188, False)]
# Bakery: warm brick, the oven's glow, flat breads on the rack.
street += shopfront(-24.4, 6.8, 4.3, "#C9884F", "#7A4A2A")
street += board(-21.0, WALL + 3.45, 5.4, 1.0, "#5A2E1A", "#E9C46A", -190)
street += [sign("نانوایی سنگکی", -21.0, WALL + 3.45, 0.68, "#FFD166", -188)]
street += window(-22.2, WALL + 0.9, 3.4, 2.4, "#5A2E1A", "#FFB35C", -195)
street += [box(-22.2, WALL + 1.5, 2.2, 1.4, "#E3572B", -193, "circle", 0.7)]
for i, x in enumerate([-23.4, -22.6, -21.8, -21.0]):
    street.append(emoji("🫓", x, WALL + 2.6 - (i % 2) * 0.4, 0.7, -192))
street += door(-19.3, 1.4, 2.9, "#5A2E1A", "#8E5B3A", -195)
street += [sign("نان تازه", -22.2, WALL + 2.65, 0.4, "#FFF3DC", -188, False), emoji("🥖", -17.9, WALL + 3.3, 0.6, -188)]
# Atefeh's house: plaster, a wooden double door, a balcony with geraniums, the number plate.
street += shopfront(-17.6, 7.2, 5.5, "#E6D3B3", "#A67C52")
street += [rect(-17.6, WALL, 7.2, 0.5, "#A67C52", -199)]
street += door(-14.0, 1.8, 3.3, "#6B4226", "#8B5A2B", -195, arch=True)
street += [rect(-14.02, WALL, 0.04, 3.3, "#5A3A1E", -193)]
street += window(-16.2, WALL + 2.8, 1.4, 1.8, "#6B4226", "#BFDCE6", -195) + window(-11.8, WALL + 2.8, 1.4, 1.8, "#6B4226", "#BFDCE6", -195)
street += [rect(-17.0, WALL + 2.6, 2.6, 0.15, "#6B4226", -192), rect(-12.6, WALL + 2.6, 2.6, 0.15, "#6B4226", -192)]
street += [emoji("🌺", x, WALL + 2.85, 0.5, -191) for x in (-16.7, -16.0, -15.4, -12.3, -11.7, -11.1)]
street += [box(-12.3, WALL + 2.0, 1.0, 0.5, "#1D4E89", -190, "roundrect"), sign("پلاک ۱۲", -12.3, WALL + 2.0, 0.32, "#FFFFFF", -189)]
street += [box(-14.0, WALL + 5.2, 2.6, 0.7, "#1D4E89", -190, "roundrect"), sign("خیابان زعفران", -14.0, WALL + 5.2, 0.42, "#FFFFFF", -189)]
# Tea house: dark wood, lanterns, a teapot and glasses in the window.
street += shopfront(-10.2, 6.6, 4.5, "#9C6644", "#6B4226")
street += board(-6.9, WALL + 3.6, 5.0, 1.0, "#2A9D8F", "#E9C46A", -190)
street += [sign("چایخانه", -6.9, WALL + 3.6, 0.72, "#FFF3DC", -188)]
street += window(-8.4, WALL + 1.0, 2.8, 2.4, "#6B4226", "#FFE5A8", -195)
street += [emoji("🫖", -9.0, WALL + 1.7, 0.8, -190), emoji("🍵", -8.1, WALL + 1.5, 0.5, -190), emoji("🍯", -7.6, WALL + 1.5, 0.45, -190)]
street += door(-5.3, 1.4, 3.0, "#6B4226", "#3D2B1F", -195)
for x in (-9.6, -4.2):
    street += [rect(x - 0.02, WALL + 2.7, 0.04, 0.4, "#3D2B1F", -187), emoji("🏮", x, WALL + 3.3, 0.6, -187)]
# Grocer: a striped awning over crates of fruit.
street += shopfront(-3.6, 5.6, 4.1, "#D9A066", "#8E5B3A")
street += board(-0.8, WALL + 3.4, 4.4, 0.9, "#FFF3DC", "#8E5B3A", -190)
street += [sign("میوه و تره‌بار", -0.8, WALL + 3.4, 0.6, "#5A2E1A", -188)]
street += awning(-3.6, 5.6, WALL + 2.7, "#E63946", "#FFF3DC", -189)
street += [rect(-3.3, WALL, 5.0, 2.6, "#4A3323", -195)]
street += [rect(-3.1, WALL + 0.2, 2.2, 0.9, "#B5835A", -193), rect(-0.6, WALL + 0.2, 2.0, 0.9, "#B5835A", -193)]
for i, (e, x, y) in enumerate([("🍉", -2.7, 1.4), ("🍊", -2.0, 1.35), ("🍎", -1.4, 1.35), ("🍇", -0.2, 1.4), ("🍋", 0.4, 1.35),
                               ("🥒", 1.0, 1.35), ("🍅", -2.4, 2.0), ("🍐", -1.6, 2.0), ("🥕", 0.1, 2.0), ("🍆", 0.8, 2.0)]):
    street.append(emoji(e, x, WALL + y, 0.55, -191))
# The restaurant: brick, a turquoise tile frieze, the arched door and windows full of warm light.
street += shopfront(2.0, 8.8, 5.3, "#B5523B", "#7F3424")
street += [rect(2.0, WALL + 3.4, 8.8, 0.28, "#2A9D8F", -197), rect(2.0, WALL + 3.3, 8.8, 0.08, "#E9C46A", -196)]
for i in range(17):
    street.append(box(2.3 + i * 0.5, WALL + 3.54, 0.2, 0.14, "#E9C46A", -196, "roundrect"))
street += board(6.4, WALL + 4.4, 5.6, 1.0, "#1D3557", "#E9C46A", -190)
street += [sign("رستوران زعفران", 6.4, WALL + 4.4, 0.66, "#FFD166", -188)]
for cx in (3.6, 9.2):
    street += [box(cx, WALL + 2.4, 1.9, 1.9, "#6B2E20", -195, "circle"), rect(cx - 0.95, WALL + 0.8, 1.9, 1.6, "#6B2E20", -195),
               box(cx, WALL + 2.4, 1.6, 1.6, "#FFE5A8", -194, "circle"), rect(cx - 0.8, WALL + 0.95, 1.6, 1.45, "#FFE5A8", -194)]
street += [emoji("🍲", 3.6, WALL + 1.7, 0.8, -190), emoji("🍚", 9.0, WALL + 1.6, 0.7, -190), emoji("🥘", 9.5, WALL + 2.2, 0.6, -190)]
street += door(6.4, 1.9, 3.2, "#3D2B1F", "#FFB347", -195, arch=True)
street += [rect(6.38, WALL, 0.04, 3.2, "#3D2B1F", -192)]
for x in (2.6, 10.2):
    street += [rect(x - 0.02, WALL + 2.9, 0.04, 0.35, "#3D2B1F", -187), emoji("🏮", x, WALL + 2.65, 0.55, -187)]
# A bookshop between the restaurant and the bazaar.
street += shopfront(11.2, 5.6, 4.1, "#6C8EAD", "#34506B")
street += board(14.0, WALL + 3.4, 4.6, 0.9, "#F1E3C8", "#34506B", -190)
street += [sign("کتاب‌فروشی", 14.0, WALL + 3.4, 0.62, "#34506B", -188)]
street += window(13.0, WALL + 0.9, 2.8, 2.6, "#34506B", "#F7EBD3", -195)
street += [emoji("📚", 12.4, WALL + 1.5, 0.75, -190), emoji("📖", 13.5, WALL + 1.4, 0.6, -190), emoji("📕", 13.1, WALL + 2.6, 0.5, -190)]
street += door(15.6, 1.4, 3.0, "#34506B", "#22384D", -195)
# The bazaar's gate: a tall brick arch with tile work and its name.
street += shopfront(17.2, 13.8, 4.7, "#C7A27A", "#8E5B3A")
street += [rect(21.0, WALL, 6.0, 6.7, "#A0522D", -198), rect(20.8, WALL + 6.7, 6.4, 0.4, "#7F3424", -197)]
street += [box(24.0, WALL + 3.0, 4.0, 4.0, "#2A9D8F", -196, "circle"), rect(22.0, WALL, 4.0, 3.9, "#2A9D8F", -196)]
street += [box(24.0, WALL + 3.0, 3.4, 3.4, "#3D2B1F", -195, "circle"), rect(22.3, WALL, 3.4, 3.9, "#3D2B1F", -195)]
street += [rect(21.2, WALL + 5.1, 5.6, 1.2, "#1D3557", -194), sign("بازار بزرگ", 24.0, WALL + 5.7, 0.8, "#FFD166", -193)]
for i in range(8):
    street.append(box(21.6 + i * 0.68, WALL + 4.8, 0.3, 0.3, "#E9C46A", -194, "circle"))
for cx in (19.2, 28.9):
    street += window(cx, WALL + 1.0, 2.4, 2.6, "#7F3424", "#FFE5A8", -195)
street += [emoji("🧺", 18.8, WALL + 1.6, 0.7, -190), emoji("🌶️", 19.6, WALL + 1.6, 0.55, -190), emoji("🧶", 28.5, WALL + 1.6, 0.6, -190),
           emoji("🏺", 29.3, WALL + 1.7, 0.7, -190), emoji("🏮", 24.0, WALL + 4.0, 0.7, -192)]
# The neighbourhood photographer's studio: a narrow door beside the bazaar, its sign over it.
street += door(17.6, 0.8, 2.7, "#5A3B28", "#3E2819", -195)
street += board(17.6, WALL + 3.3, 1.8, 0.62, "#C9A24A", "#2B1D14", -190)
street += [sign("عکاسی", 17.35, WALL + 3.3, 0.42, "#2B1D14", -188), emoji("📷", 18.2, WALL + 3.3, 0.42, -188)]
# On the roofs: water coolers, a dish, pigeons — every Tehran roof has some.
def cooler(cx, base):
    out = [rect(cx - 0.55, base, 1.1, 0.8, "#B9C0C7", -203), rect(cx - 0.6, base + 0.8, 1.2, 0.1, "#8F979E", -202)]
    for k in range(4):
        out.append(rect(cx - 0.45 + k * 0.25, base + 0.12, 0.12, 0.55, "#98A0A8", -202))
    return out
street += cooler(-22.6, WALL + 4.65) + cooler(-8.2, WALL + 4.85) + cooler(28.5, WALL + 4.05)
street += [emoji("📡", -15.8, WALL + 5.95, 0.9, -203), emoji("🕊️", 12.6, WALL + 4.7, 0.55, -202),
           emoji("🕊️", 13.3, WALL + 4.72, 0.5, -202, flip=True), rect(3.0, WALL + 5.65, 0.08, 1.4, "#6B6B6B", -203),
           rect(3.08, WALL + 6.6, 0.9, 0.2, "#239F40", -203), rect(3.08, WALL + 6.4, 0.9, 0.2, "#FFFFFF", -203),
           rect(3.08, WALL + 6.2, 0.9, 0.2, "#DA0000", -203)]
# Ends of the street: plain walls carry on past the camera's limits.
street += shopfront(-46, 15.0, 4.0, "#D8C3A5", "#A67C52", -205) + shopfront(31.0, 15.0, 4.0, "#D8C3A5", "#A67C52", -205)
street += [emoji("🚦", -31.6, WALL + 0.9, 1.2, -186), emoji("🚏", 16.6, WALL + 1.0, 1.4, -186), emoji("🗑️", -10.6, WALL + 0.35, 0.6, -186),
           emoji("🐈", -3.9, WALL + 0.3, 0.6, -186), emoji("🛵", 11.0, WALL + 0.5, 1.0, -186, flip=True)]

# Near: lamp posts and trees at the kerb, in front of the character; they fade while it is behind.
front = []
def lamp(x):
    return {"name": "Lamp", "p": [x, WALL - 1.2], "zone": [1.2, 5.0], "items": [
        rect(-0.1, 0, 0.2, 4.6, "#2B2B2B", 40), box(0, 4.6, 0.7, 0.7, "#FFE8A3", 41, "circle"),
        box(0, 4.95, 0.8, 0.2, "#2B2B2B", 42, "roundrect"), rect(-0.22, 0, 0.44, 0.35, "#2B2B2B", 41)]}
def tree(x, e="🌳", s=4.2):
    return {"name": "Tree", "p": [x, WALL - 1.2], "zone": [2.0, 5.0], "items": [
        rect(-0.2, 0, 0.4, 2.0, "#6B4226", 40), emoji(e, 0, 2.5, s, 41), rect(-0.7, -0.05, 1.4, 0.2, "#5A4A48", 42)]}
for x in LAMPS:
    front.append(lamp(x))
for x, e in ((-23.0, "🌳"), (-9.0, "🌲"), (1.2, "🌳"), (18.6, "🌳")):
    front.append(tree(x, e, 4.2 if e == "🌳" else 3.8))

# ---- interiors -----------------------------------------------------------------------------------
def room(x0, x1, wall, wainscot, floor_c, o=-200):
    return [rect(x0, WALL - 1.2, x1 - x0, 9.6, wall, o), rect(x0, WALL - 0.1, x1 - x0, 1.4, wainscot, o + 1),
            rect(x0, WALL + 1.3, x1 - x0, 0.12, "#FFFFFF", o + 2, "rect", 0.4), rect(x0, WALL - 5.0, x1 - x0, 3.9, floor_c, -48),
            rect(x0, WALL - 1.2, x1 - x0, 0.1, "#00000033"[:7], -47, "rect", 0.25)]

def carpet(cx, w, o=-46):
    y = FEET - 0.5
    return [box(cx, y, w, 1.0, "#8E1B1B", o, "roundrect"), box(cx, y, w - 0.3, 0.7, "#B5523B", o + 1, "roundrect"),
            box(cx, y, w * 0.35, 0.5, "#E9C46A", o + 2, "circle"), box(cx, y, w * 0.2, 0.28, "#1D3557", o + 3, "circle")]

home, dining, bazaar = [], [], []
# Environment 1: Atefeh's house — a warm living room.
home += room(-9.5, 13.5, "#EAD7B7", "#B98B5E", "#9C6B43")
home += carpet(0, 9.0)
home += window(-4.0, WALL + 2.2, 2.6, 2.8, "#6B4226", "#BFE3F2", -195)
home += [rect(-5.6, WALL + 1.9, 0.6, 3.5, "#C0392B", -193), rect(-3.0, WALL + 1.9, 0.6, 3.5, "#C0392B", -193),
         rect(-5.8, WALL + 5.3, 3.6, 0.15, "#6B4226", -192), emoji("🌤️", -4.0, WALL + 4.0, 0.9, -194)]
home += [rect(1.0, WALL - 0.2, 4.4, 1.2, "#7D5A8C", -190, "roundrect"), rect(1.0, WALL + 0.7, 4.4, 1.1, "#8E6AA0", -191, "roundrect"),
         rect(0.8, WALL - 0.2, 0.5, 1.7, "#6A4A78", -189, "roundrect"), rect(5.1, WALL - 0.2, 0.5, 1.7, "#6A4A78", -189, "roundrect")]
home += [emoji("🖼️", 3.2, WALL + 3.4, 1.4, -190), emoji("🕰️", -0.8, WALL + 4.5, 0.9, -190), emoji("🪴", -3.3, WALL + 0.5, 1.5, -188),
         emoji("📺", 7.0, WALL + 0.9, 1.4, -188), rect(6.2, WALL - 0.3, 1.6, 0.5, "#6B4226", -189),
         box(-1.6, FEET + 0.1, 1.6, 0.12, "#6B4226", -44), rect(-1.65, FEET - 0.5, 0.1, 0.6, "#6B4226", -44),
         emoji("🫖", -2.0, FEET + 0.5, 0.6, -43), emoji("🍎", -1.3, FEET + 0.4, 0.4, -43), emoji("🍊", -1.0, FEET + 0.4, 0.4, -43)]
home += board(7.0, WALL + 4.2, 2.6, 1.0, "#F1E3C8", "#B98B5E", -190)
home += [sign("خوش آمدید", 7.0, WALL + 4.2, 0.5, "#8E1B1B", -188)]
home += [rect(9.6, WALL - 1.2, 0.9, 9.6, "#A67C52", -185), rect(10.5, WALL - 1.2, 3.0, 9.6, "#D9C3A0", -186)]
home += door(-5.9, 1.4, 3.1, "#6B4226", "#8B5A2B", -184)
home += [emoji("🧥", -4.6, WALL + 2.4, 0.8, -183), emoji("👞", -4.5, WALL + 0.15, 0.5, -183)]
home += [emoji("🪟", 12.0, WALL + 3.0, 1.6, -184), emoji("🪑", 8.7, WALL + 0.4, 1.2, -183)]
# Environment 2: the restaurant's dining room.
dining += room(-13.5, 13.5, "#F3E0C0", "#2A9D8F", "#B9A27D")
for i in range(54):
    dining.append(box(-13.25 + i * 0.5, WALL + 1.36, 0.18, 0.18, "#E9C46A", -197, "circle"))
dining += [box(0, WALL + 5.4, 5.8, 1.0, "#1D3557", -190, "roundrect"), sign("رستوران زعفران", 0, WALL + 5.4, 0.62, "#FFD166", -189)]
for cx in (-9.0, -3.0, 3.0, 9.0):
    dining += [box(cx, WALL + 3.6, 1.7, 1.7, "#7F3424", -195, "circle"), rect(cx - 0.85, WALL + 2.0, 1.7, 1.6, "#7F3424", -195),
               box(cx, WALL + 3.6, 1.45, 1.45, "#BFE3F2", -194, "circle"), rect(cx - 0.72, WALL + 2.1, 1.45, 1.5, "#BFE3F2", -194)]
for cx in (-10.0, -4.0, 4.0, 10.0):
    dining += [box(cx, FEET + 0.75, 2.6, 0.3, "#FFF3DC", -44, "roundrect"), rect(cx - 1.3, FEET + 0.3, 2.6, 0.35, "#C0392B", -45),
               rect(cx - 1.1, FEET - 0.6, 0.14, 1.0, "#6B4226", -46), rect(cx + 0.96, FEET - 0.6, 0.14, 1.0, "#6B4226", -46),
               rect(cx - 2.0, FEET - 0.6, 0.5, 1.6, "#8B5A2B", -46, "roundrect"), rect(cx + 1.5, FEET - 0.6, 0.5, 1.6, "#8B5A2B", -46, "roundrect"),
               emoji("🍲" if cx < 0 else "🍛", cx - 0.5, FEET + 1.1, 0.55, -43), emoji("🥛", cx + 0.5, FEET + 1.1, 0.45, -43)]
dining += board(6.0, WALL + 3.4, 2.6, 1.0, "#FFF3DC", "#7F3424", -190)
dining += [sign("نوش جان", 6.0, WALL + 3.4, 0.55, "#7F3424", -188), emoji("🖼️", 0, WALL + 3.3, 1.4, -190)]
# Diners behind their plates; one table free for the next guests.
for cx, pair in ((-10.0, ("👨", "👩")), (-4.0, ("👴", "👵")), (10.0, ("🧔", "👧"))):
    dining += [emoji(pair[0], cx - 0.65, FEET + 1.6, 1.05, -47), emoji(pair[1], cx + 0.65, FEET + 1.55, 0.95, -47)]
dining += [emoji("🧑‍🍳", 12.0, WALL + 0.6, 1.3, -189)]
dining += [rect(10.6, WALL - 0.6, 2.8, 2.0, "#6B4226", -190), rect(10.5, WALL + 1.3, 3.0, 0.2, "#3D2B1F", -189),
           emoji("🫖", 11.3, WALL + 1.8, 0.7, -188), emoji("🧁", 12.3, WALL + 1.7, 0.5, -188)]
dining += [emoji("🏮", x, WALL + 4.9, 0.6, -188) for x in (-10.5, 6.0, 10.5)]
dining += board(-6.0, WALL + 3.3, 1.8, 2.2, "#2B2B2B", "#8B5A2B", -190)
dining += [sign("منو", -6.0, WALL + 4.05, 0.42, "#FFFFFF", -188), sign("چلوکباب", -6.0, WALL + 3.5, 0.32, "#FFD166", -188, False),
           sign("قورمه‌سبزی", -6.0, WALL + 3.0, 0.32, "#FFD166", -188, False), sign("دوغ", -6.0, WALL + 2.5, 0.32, "#FFD166", -188, False)]
# Environment 3: inside the covered bazaar — brick vaults, shafts of light, stalls.
bazaar += room(-21.5, 21.5, "#C9A47E", "#A0522D", "#A58D6A")
for x in range(-21, 22, 6):  # arch centres, over the stalls
    bazaar += [box(x, WALL + 4.6, 5.8, 5.8, "#9C6B43", -199, "circle"), box(x, WALL + 4.6, 5.0, 5.0, "#D8B48C", -198, "circle"),
               rect(x - 2.5, WALL, 5.0, 4.6, "#D8B48C", -198), box(x, WALL + 7.3, 0.8, 0.8, "#FFF1C1", -197, "circle"),
               box(x, WALL + 2.8, 1.4, 8.4, "#FFF6D8", -150, "rect", 0.12)]
for x in range(-24, 25, 6):  # brick pillars between the arches
    bazaar += [rect(x - 0.4, WALL - 0.1, 0.8, 7.6, "#8E5B3A", -196), rect(x - 0.55, WALL + 4.4, 1.1, 0.3, "#6B4226", -195)]
stalls = [("عطاری", ["🌶️", "🧄", "🌿", "🫚"]), ("فرش‌فروشی", ["🧶", "🪡", "🧵", "🧶"]), ("ظروف مسی", ["🏺", "🫖", "🥘", "🍯"]),
          ("ادویه", ["🌰", "🫘", "🥜", "🌶️"]), ("پارچه‌فروشی", ["🧣", "🧵", "👗", "🧣"]), ("خشکبار", ["🥜", "🌰", "🍇", "🫘"])]
for i, (name, goods) in enumerate(stalls):
    cx = -15 + i * 6
    bazaar += [rect(cx - 2.2, WALL, 4.4, 3.2, "#5A3A22", -194), rect(cx - 2.0, WALL + 0.2, 4.0, 1.0, "#8B5A2B", -193)]
    bazaar += board(cx, WALL + 3.7, 3.2, 0.8, "#FFF3DC", "#8E5B3A", -190)
    bazaar += [sign(name, cx, WALL + 3.7, 0.5, "#5A2E1A", -188)]
    for k, e in enumerate(goods):
        bazaar.append(emoji(e, cx - 1.5 + k * 1.0, WALL + (1.5 if k % 2 else 1.7), 0.6, -191))
    if name == "فرش‌فروشی":
        bazaar += [rect(cx - 1.9, WALL + 1.4, 1.2, 1.6, "#8E1B1B", -192), rect(cx - 0.5, WALL + 1.4, 1.2, 1.6, "#1D3557", -192),
                   rect(cx + 0.9, WALL + 1.4, 1.0, 1.6, "#B5523B", -192)]

# ---- people, cars and beds ------------------------------------------------------------------------
# glyph, speed, height, whether the glyph faces left (those are drawn mirrored: a crossing turns
# its walkers by scale, positive facing right)
passers = [("🚶‍♂️", 1.3, 2.3, True), ("🚶‍♀️", 1.2, 2.2, True), ("🏃", 2.6, 2.2, True)]
passers2 = [("🚴", 3.4, 2.1, False), ("👨‍🦯", 0.9, 2.3, True), ("🚶", 1.1, 2.1, True)]
shoppers = [("🚶‍♀️", 1.0, 2.2, True), ("🚶‍♂️", 1.1, 2.3, True), ("🚶", 0.9, 2.1, True)]
cars = [("🚗", 6.0, 1.5, False), ("🚕", 6.5, 1.5, False), ("🚙", 5.5, 1.6, True)]
cars2 = [("🛵", 7.0, 1.2, True), ("🚚", 4.8, 2.0, True), ("🚕", 5.8, 1.5, False)]
def crossers(lst, umbrellas=False):  # people on foot open an umbrella when it rains
    return [{"glyph": g, "speed": sp, "h": h, "left": l, "umbrella": umbrellas and g not in ("🚴",)} for g, sp, h, l in lst]
npcs = [  # standing at their shops; they turn to whoever talks with them
    {"name": "Pharmacist", "look": {"skin": "#E8B98E", "scarf": "#2F4858", "top": "#F4F4F0", "trousers": "#3B4257"},
     "p": [-26.9, FEET + 0.25], "h": 2.3, "right": True},
    {"name": "Baker", "glyph": "👨‍🍳", "p": [-20.4, WALL + 1.9], "h": 1.2, "right": False, "o": -189},
    {"name": "TeaMan", "look": {"skin": "#D9A47A", "hair": "#B8B8B8", "top": "#6B4226", "trousers": "#2B2B2B", "apron": "#F1E3C8"},
     "p": [-4.3, FEET + 0.25], "h": 2.4, "right": False},
    {"name": "Grocer", "glyph": "🧔", "p": [-0.75, WALL + 1.65], "h": 1.1, "right": True, "o": -192},
]
walkers = [  # people who move on with the story
    {"name": "Neighbour_Ahmad", "glyph": "🚶‍♂️", "h": 2.3, "speed": 0.8, "kind": 2,
     "positions": [{"X": -15.5, "Event": "E01_Intro_Cinematic_End", "FrontIsRight": True},
                   {"X": -7.6, "Event": "E01_Neighbour_Ahmad_End", "FrontIsRight": False}]},
    {"name": "Neighbour_Mina", "glyph": "🚶‍♀️", "h": 2.2, "speed": 0.9, "kind": 1,
     "positions": [{"X": -21.8, "Event": "E01_Intro_Cinematic_End"}, {"X": -0.6, "Event": "E01_Neighbour_Mina_End"}]},
]

# Two streams of passers-by along the back of the pavement, two lanes of cars.
street_passers = [{"Left": -34, "Right": 34, "Y": FEET + 0.25, "Order": -30, "List": crossers(passers, True)},
                  {"Left": -33, "Right": 33, "Y": FEET + 0.35, "Order": -36, "List": crossers(passers2, True)}]
street_cars = [{"Left": -40, "Right": 40, "Y": -5.15, "Order": 52, "Min": 1.5, "Max": 5.0, "Distance": 9, "List": crossers(cars)},
               {"Left": -40, "Right": 40, "Y": -4.55, "Order": 46, "Min": 3.0, "Max": 8.0, "Distance": 9, "List": crossers(cars2)}]

values = {
    "Layout": {"Feet": FEET, "Wall": WALL},
    "Sky": {"Bands": sky_bands, "Fades": sky_fades, "Clouds": clouds, "LimitX": [-13, 13], "LimitY": [9.5, 17.5], "Speeds": [5, 11]},
    "Envs": [
        {"Name": "Street", "Layers": [{"Name": "Mountains", "Ratio": -0.75, "Items": far},
                                      {"Name": "Skyline", "Ratio": -0.5, "Items": skyline},
                                      {"Name": "Street", "Ratio": 0, "Items": street}],
         "Front": front, "Bed": "Street", "Passers": street_passers, "Cars": street_cars},
        {"Name": "KhoneAtefeh", "Layers": [{"Name": "Room", "Ratio": 0, "Items": home}], "Front": [], "Bed": "KhoneAtefeh"},
        {"Name": "Restaurant", "Layers": [{"Name": "Room", "Ratio": 0, "Items": dining}], "Front": [], "Bed": "Sounds/Story/DiningBed"},
        {"Name": "Bazaar", "Layers": [{"Name": "Room", "Ratio": 0, "Items": bazaar}], "Front": [], "Bed": "Sounds/Story/BazaarBed",
     "Passers": [{"Left": -24, "Right": 24, "Y": FEET + 0.3, "Order": -40, "List": crossers(shoppers)}]},
    ],
    "Npcs": npcs,
    "Walkers": walkers,
    "Beds": [{"Type": 0, "Clip": "Sounds/Story/StreetBed", "TargetVolume": 0.45},
             {"Type": 1, "Clip": "Sounds/Story/HomeBed", "TargetVolume": 0.4},
             {"Type": 2, "Clip": "Sounds/Story/OfficeBed", "TargetVolume": 0.4}],
    "Rain": {"Clip": "Sounds/Story/RainBed", "Volume": 0.5, "Rate": 230, "Box": [40, 0], "Top": 6.5, "Colour": "#CFE3F5"},
    "Leaves": {"Rate": 2.2, "Box": [30, 0], "Top": 6.0, "Glyphs": ["🍂", "🍁"]},
    "MarketButton": {"text": shape("رستوران"), "source": "رستوران"},
}
out = os.path.join(os.path.dirname(__file__), '..', '..', 'assets', 'scenes', 'Story_CityLife.json')
with open(out, 'w', encoding='utf-8') as f:
    json.dump(values, f, ensure_ascii=False, indent=1)
    f.write('\n')
