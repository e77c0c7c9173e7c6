#!/usr/bin/env python3
"""Writes assets/scenes/Story_Add_TakePhoto.json: the photo game's picture (the street in front of
the restaurant «زعفران» on a sunny morning), its subjects, tunings and texts. Persian texts are
shaped with saffron-shape (the logical source kept beside each sign).
World units, y up, in the viewfinder rig's own space: the picture spans x -16..16, y -6..6; people
stand on the pavement at y = -3.4. Items use the street's format (src/story/CityScenery.h).
The game's place in the story (its conversations and end event) is in the street's own file,
assets/scenes/Story_City/Photo.json ("PhotoGame"), where the story's checks read it.
usage: tools/story/make_photo_json.py BUILD_DIR"""
import json, subprocess, sys, os

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pictures import box, emoji as _emoji, shape, sign, use_shaper  # noqa: E402


def emoji(e, cx, cy, size, o, flip=False):  # the street's emoji, with the mirror as sixth
    return _emoji(e, cx, cy, size, o, flip=flip)

build = sys.argv[1] if len(sys.argv) > 1 else 'build/dev'
use_shaper(build)

FEET = -3.4   # where everyone stands
WALL = -2.6   # foot of the house fronts

items = []

# ---- sky, sun, clouds, the Alborz ----------------------------------------------------------------
sky = ["#7DB9E8", "#92C6EC", "#A9D3F0", "#C2E0F3", "#DAEDF6"]
for i, c in enumerate(sky):
    items.append(box(0, 6.0 - 1.1 * i - 0.55, 34, 1.14, c, -400 + i))
items += [box(12.4, 4.5, 2.8, 2.8, "#FFF7DA", -390, "circle", a=0.55), box(12.4, 4.5, 1.6, 1.6, "#FFE9A0", -389, "circle")]
for cx, cy, s in ((-9.5, 4.4, 1.0), (2.5, 5.1, 0.8), (7.8, 3.7, 0.7)):
    for dx, dy, f in ((-0.9, 0, 0.8), (0, 0.25, 1.1), (0.9, 0, 0.85), (0.4, -0.2, 0.7)):
        items.append(box(cx + dx * s, cy + dy * s, 1.4 * f * s, 1.0 * f * s, "#FFFFFF", -385, "circle", a=0.92))
for cx, base, w, h, c in ((-13.0, 0.6, 9.0, 2.8, "#A6BACC"), (4.5, 0.6, 14.0, 3.2, "#9DB3C8"), (-5.5, 0.6, 12.0, 4.0, "#8FA7BF")):
    items.append(box(cx, base + h / 2, w, h, c, -380, "triangle"))
    cap = h * 0.26  # the snow keeps the mountain's slope
    items.append(box(cx, base + h - cap / 2, w * cap / h, cap, "#F4F8FB", -379, "triangle"))
# A far dome and minaret between the roofs.
items += [box(8.6, 1.6, 1.9, 1.9, "#7F93A8", -370, "circle"), box(10.1, 2.0, 0.32, 3.2, "#7F93A8", -370),
          box(10.1, 3.7, 0.5, 0.5, "#7F93A8", -370, "circle")]

# ---- left: the neighbour's garden wall, trees behind it, the cat and the pigeons ------------------
items += [emoji("🌳", -13.4, 1.7, 3.4, -360), emoji("🌳", -8.3, 1.4, 2.9, -360)]
items.append(box(-11.35, WALL + 1.35, 9.3, 2.7, "#B5653F", -350))                      # the brick wall
for i in range(6):                                                                      # its courses
    items.append(box(-11.35, WALL + 0.4 + 0.42 * i, 9.3, 0.05, "#8E4A2E", -349, a=0.6))
for i in range(11):
    x = -15.6 + 0.85 * i + (0.42 if i % 2 else 0)
    items.append(box(x, WALL + 1.2, 0.05, 2.4, "#8E4A2E", -349, a=0.35))
items.append(box(-11.35, WALL + 2.8, 9.5, 0.26, "#8E4A2E", -348))                     # coping
items += [box(-7.7, WALL + 1.5, 2.3, 0.62, "#1E5AA8", -347, "roundrect"),             # the street sign
          box(-7.7, WALL + 1.5, 2.1, 0.46, "#FFFFFF", -346, "roundrect", a=0.15),
          sign("خیابان زعفران", -7.7, WALL + 1.5, 0.36, "#FFFFFF", -345)]
items += [emoji("🐈", -11.1, WALL + 3.45, 1.1, -340),                                   # the cat on the wall
          emoji("🕊️", -12.7, WALL + 3.25, 0.72, -340), emoji("🕊️", -9.6, WALL + 3.22, 0.66, -340, flip=True)]
# A street lamp at the wall's end.
items += [box(-6.35, WALL + 1.6, 0.16, 4.8, "#3B3B3B", -330), box(-6.35, WALL + 4.05, 0.62, 0.42, "#2F2F2F", -330, "roundrect"),
          box(-6.35, WALL + 3.88, 0.32, 0.26, "#FFE9A8", -329, "circle")]

# ---- centre: the restaurant «زعفران», as the street draws it --------------------------------------
# Brick, a turquoise tile frieze, the navy sign with its gold rim, arched windows and door.
items += [box(0, WALL + 2.75, 11.6, 5.5, "#B5523B", -320),                               # facade
          box(0, WALL + 5.62, 12.0, 0.36, "#7F3424", -319),                              # parapet
          box(0, WALL + 3.95, 11.6, 0.32, "#2A9D8F", -318), box(0, WALL + 3.77, 11.6, 0.08, "#E9C46A", -317)]
items += [box(-5.5 + 0.55 * i, WALL + 3.97, 0.22, 0.14, "#E9C46A", -317, "roundrect") for i in range(21)]
items += [box(0, WALL + 4.85, 7.6, 1.2, "#E9C46A", -318, "roundrect"), box(0, WALL + 4.85, 7.3, 0.96, "#1D3557", -317, "roundrect"),
          sign("رستوران زعفران", 0, WALL + 4.85, 0.66, "#FFD166", -316),
          emoji("🪻", -3.2, WALL + 4.85, 0.6, -316), emoji("🪻", 3.2, WALL + 4.85, 0.6, -316)]
for side in (-1, 1):                                                                     # the two windows
    x = 3.75 * side
    items += [box(x, WALL + 2.55, 2.3, 2.3, "#6B2E20", -315, "circle"), box(x, WALL + 1.55, 2.3, 2.0, "#6B2E20", -315),
              box(x, WALL + 2.55, 2.0, 2.0, "#FFE5A8", -314, "circle"), box(x, WALL + 1.6, 2.0, 1.9, "#FFE5A8", -314),
              box(x, WALL + 0.5, 2.6, 0.18, "#7F3424", -313)]
    shown = ("🍲", "🫖") if side < 0 else ("🍚", "🥘")
    items += [emoji(shown[0], x - 0.5, WALL + 1.2, 0.72, -312), emoji(shown[1], x + 0.5, WALL + 1.2, 0.66, -312)]
    items.append(emoji("🏮", 5.35 * side, WALL + 2.9, 0.55, -312))
items += [box(0, WALL + 2.4, 2.2, 2.2, "#3D2B1F", -311, "circle"), box(0, WALL + 1.2, 2.2, 2.4, "#3D2B1F", -311),   # the door
          box(0, WALL + 2.4, 1.9, 1.9, "#FFB347", -310, "circle"), box(0, WALL + 1.25, 1.9, 2.35, "#FFB347", -310),
          box(0, WALL + 1.6, 0.05, 3.0, "#3D2B1F", -309),
          box(0, WALL + 0.05, 2.8, 0.14, "#9A8F85", -308)]
items += [emoji("🪴", -5.3, WALL + 0.45, 0.9, -307), emoji("🪴", 5.3, WALL + 0.45, 0.9, -307)]

# ---- right: Ahmad's house, Mina at her easel, a bicycle -----------------------------------------
items += [box(11.1, WALL + 2.4, 9.8, 4.8, "#D9CBB0", -320), box(11.1, WALL + 4.9, 10.0, 0.3, "#B8A78A", -319),
          box(14.1, WALL + 1.45, 1.6, 2.9, "#3E7D5A", -311, "roundrect"), box(14.1, WALL + 1.45, 1.3, 2.6, "#4E9470", -310, "roundrect"),
          box(14.6, WALL + 1.4, 0.14, 0.14, "#FFD166", -309, "circle"),
          box(14.1, WALL + 3.2, 0.9, 0.34, "#1E5AA8", -309, "roundrect"), sign("۱۴", 14.1, WALL + 3.2, 0.26, "#FFFFFF", -308),
          box(9.6, WALL + 3.2, 2.2, 1.6, "#6B4226", -315, "roundrect"), box(9.6, WALL + 3.2, 1.9, 1.3, "#BFE3F2", -314),
          box(9.6, WALL + 2.3, 2.4, 0.35, "#8B5A2B", -313)]
items += [emoji("🌺", 9.0 + 0.6 * i, WALL + 2.6, 0.5, -312) for i in range(3)]
items.append(emoji("🚲", 6.9, FEET + 0.55, 1.1, -250))

# ---- pavement, the water channel, the road -------------------------------------------------------
items += [box(0, (WALL + -4.0) / 2, 34, WALL - -4.0 + 0.02, "#B8ADA0", -300)]
for i in range(18):
    items.append(box(-16 + 2.0 * i, (WALL + -4.0) / 2, 0.04, 1.4, "#9E9286", -299, a=0.6))
items += [box(0, -4.12, 34, 0.25, "#4A6A7A", -298), box(0, -4.3, 34, 0.14, "#CFC7BE", -297),
          box(0, -5.2, 34, 1.7, "#5E5A57", -298)]
items += [box(-14 + 4.0 * i, -5.2, 1.8, 0.1, "#F2F2F2", -297) for i in range(8)]

# ---- people -------------------------------------------------------------------------------------
def figure(head, x, shirt, trousers, o, apron=None, holding=None, flip=False):
    out = [box(x - 0.15, FEET + 0.36, 0.22, 0.72, trousers, o), box(x + 0.15, FEET + 0.36, 0.22, 0.72, trousers, o),
           box(x - 0.48, FEET + 1.08, 0.2, 0.78, shirt, o, "roundrect"), box(x + 0.48, FEET + 1.08, 0.2, 0.78, shirt, o, "roundrect"),
           box(x, FEET + 1.12, 0.82, 0.92, shirt, o + 1, "roundrect")]
    if apron:
        out.append(box(x, FEET + 0.95, 0.56, 0.8, apron, o + 2, "roundrect"))
    if holding:
        out.append(emoji(holding, x, FEET + 1.0, 0.58, o + 3))
    out.append(emoji(head, x, FEET + 1.95, 0.92, o + 4, flip))
    return out

crew = [("👦", -2.2, "#3E9B5A", "#34495E", None, None),       # Javad
        ("👴", -0.75, "#7A5230", "#4A3B30", None, "🍲"),       # uncle Naser with his father's pot
        ("🧑‍🍳", 0.75, "#F7F4EE", "#3D3D3D", "#FFFFFF", None),  # Omid, the cook
        ("🧑‍🎓", 2.2, "#3C6FB0", "#5D6470", None, None)]        # Farid
for head, x, shirt, trousers, apron, holding in crew:
    items += figure(head, x, shirt, trousers, -240, apron, holding)
# The samovar on its stool by the door.
items += [box(3.55, FEET + 0.45, 0.95, 0.12, "#7A4E2E", -236), box(3.2, FEET + 0.2, 0.1, 0.4, "#7A4E2E", -236),
          box(3.9, FEET + 0.2, 0.1, 0.4, "#7A4E2E", -236),
          box(3.55, FEET + 0.62, 0.6, 0.2, "#B08D1E", -235), box(3.55, FEET + 1.25, 0.8, 1.15, "#C9A227", -234, "roundrect"),
          box(3.55, FEET + 1.25, 0.5, 0.08, "#E8C547", -233), box(3.55, FEET + 1.95, 0.42, 0.24, "#B08D1E", -233),
          box(3.1, FEET + 1.55, 0.18, 0.18, "#8A6D12", -233, "circle"), box(4.0, FEET + 1.55, 0.18, 0.18, "#8A6D12", -233, "circle"),
          box(3.2, FEET + 0.95, 0.3, 0.08, "#8A6D12", -233), emoji("🫖", 3.55, FEET + 2.3, 0.55, -232)]
# Mina at her easel, and the painting: the restaurant in her colours.
items += figure("👩‍🎨", 9.3, "#C0587E", "#3D3D55", -240)
items += [box(10.55, FEET + 1.0, 0.08, 2.1, "#8B5A2B", -238, r=-12), box(11.65, FEET + 1.0, 0.08, 2.1, "#8B5A2B", -238, r=12),
          box(11.1, FEET + 0.9, 0.07, 1.9, "#7A4E2E", -239),
          box(11.1, FEET + 1.95, 1.95, 1.5, "#F5F0E6", -237), box(11.1, FEET + 1.95, 1.75, 1.3, "#9FD0EE", -236)]
items += [box(11.1, FEET + 1.7, 1.2, 0.8, "#B5523B", -235), box(11.1, FEET + 2.2, 0.9, 0.2, "#1D3557", -234),
          box(11.1, FEET + 1.97, 1.2, 0.08, "#2A9D8F", -234),
          box(11.1, FEET + 1.55, 0.34, 0.5, "#FFB347", -234), box(11.65, FEET + 2.45, 0.3, 0.3, "#FFD166", -234, "circle")]
items += [box(10.55, FEET + 1.5, 0.2, 0.3, "#7B5BA6", -234, "circle"), box(11.7, FEET + 1.5, 0.2, 0.3, "#7B5BA6", -234, "circle")]
items.append(emoji("🎨", 9.85, FEET + 1.0, 0.5, -233))
# Ahmad on his stool by his door, with his tea.
items += [box(15.1, FEET + 0.3, 0.8, 0.6, "#7A4E2E", -245), box(15.1, FEET + 0.95, 0.8, 0.75, "#6D7F8C", -244, "roundrect"),
          emoji("🧓", 15.1, FEET + 1.65, 0.85, -243), emoji("🍵", 14.55, FEET + 0.75, 0.4, -242)]
# Pigeons pecking on the pavement.
items += [emoji("🕊️", 5.9, FEET + 0.2, 0.5, -230), emoji("🕊️", 6.4, FEET + 0.12, 0.45, -230, flip=True)]

# ---- the game ------------------------------------------------------------------------------------
photos = [
    {"Title": shape("عکس اول: همه جلوی در رستوران"), "TitleSource": "عکس اول: همه جلوی در رستوران",
     "Zoom": 2.3, "Pos": [0.0, -2.0], "Sprite": "emoji:🧑‍🍳", "Target": {"Pos": [-537, -135], "Rotation": -4}},
    {"Title": shape("عکس دوم: گربه و کبوترها روی دیوار"), "TitleSource": "عکس دوم: گربه و کبوترها روی دیوار",
     "Zoom": 1.7, "Pos": [-11.0, 0.5], "Sprite": "emoji:🐈", "Target": {"Pos": [-537, -15], "Rotation": 3}},
    {"Title": shape("عکس سوم: نقاشی مینا"), "TitleSource": "عکس سوم: نقاشی مینا",
     "Zoom": 1.5, "Pos": [10.3, -1.6], "Sprite": "emoji:🎨", "Target": {"Pos": [-537, 105], "Rotation": -2}},
]
texts = {"Album": "آلبوم", "Shot": "عکس بگیر", "Skip": "رد شدن", "Hint": "انگشتت رو بکش تا دوربین بچرخه"}

values = {
    "Game": {
        "speed": 0.4,
        "minX": -16, "maxX": 16, "minY": -6, "maxY": 6,
        "maxDistance": 10, "maxZoom": 6, "minDistanceToTakeShot": 0.6,
        "tutorialTime": 4,
        "NormalFrameColor": "#E8453C", "TargetFrameColor": "#3CCB5A",
        "Start": [-5.0, 0.0],
        "View": [205, 70, 860, 484],
        "Sky": "#DAEDF6",
    },
    "Photos": photos,
    "Texts": {k: shape(v) for k, v in texts.items()},
    "TextSources": texts,
    "Sounds": {"Shutter": "Sounds/Photo/Shutter", "Street": ["Sounds/Photo/Pigeons", "Sounds/Photo/BicycleBell"]},
    "Picture": items,
}

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'scenes', 'Story_Add_TakePhoto.json')
with open(out, 'w', encoding='utf-8') as f:
    json.dump(values, f, ensure_ascii=False, indent=1)
    f.write('\n')
print(out, len(items), 'pictures')
