#!/usr/bin/env python3
"""Writes assets/scenes/Menu.json: the menu's editor values, its texts (shaped with saffron-shape,
the logical-order source kept beside each) and the street scenery drawn behind the rooms.
usage: tools/menu/make_menu_json.py BUILD_DIR"""
import json, subprocess, sys, os

build = sys.argv[1] if len(sys.argv) > 1 else 'build/dev'
shaper = os.path.join(build, 'saffron-shape')

def shape(s):
    return subprocess.run([shaper], input=s + '\n', capture_output=True, text=True, check=True).stdout.rstrip('\n')

def t(src):
    return {"text": shape(src), "source": src}

texts = {
    "Title": t("زعفران"),
    "Tagline": t("یک رستوران ایرانی، یک خیابان پر از قصه"),
    "TapHint": t("برای ورود ضربه بزن"),
    "RestaurantSign": t("رستوران زعفران"),
    "FruitSign": t("میوه‌فروشی"),
    "TeaSign": t("چایخانه"),
    "Play": t("بازی"),
    "Restaurant": t("کار در رستوران"),
    "Options": t("تنظیمات"),
    "Credits": t("سازندگان"),
    "Back": t("بازگشت"),
    "Close": t("بستن"),
    "EpisodesTitle": t("قسمت‌ها"),
    "Episode0": t("قسمت اول"),
    "Episode1": t("قسمت دوم"),
    "Episode2": t("قسمت سوم"),
    "NewEpisode": t("شروع *"),
    "ContuneEpisode": t("ادامه‌ی *"),
    "FreePlay": t("گشت‌وگذار آزاد در شهر"),
    "NotReady1": t("این قسمت هنوز ساخته نشده است"),
    "NotReady2": t("به‌زودی با به‌روزرسانی بعدی می‌رسد!"),
    "Music": t("موسیقی"),
    "Dialogue": t("صدای گفت‌وگوها"),
    "Ok": t("باشه"),
    "Yes": t("آره"),
    "No": t("نه"),
}

def fa(src, size=30, color="#FFF3DC", bold=False):
    return {"text": shape(src), "source": src, "size": size, "color": color, "bold": bold}

def la(text, size=26, color="#F1E3C8"):
    return {"text": text, "size": size, "color": color}

gold, cream, soft = "#FFD166", "#FFF3DC", "#D9C7A7"
credits = [
    fa("زعفران", 72, gold, True),
    fa("یک بازی رستورانی و داستانی", 30, cream),
    la(""),
    fa("ساخته شده با", 38, gold, True),
    la("SDL2  ·  zlib License"),
    la("SDL2_ttf  ·  zlib License"),
    la("SDL2_image  ·  zlib License"),
    la("SDL2_mixer  ·  zlib License"),
    la("FreeType  ·  FreeType License (FTL)"),
    la("Portions of this software are copyright © The FreeType Project", 20, soft),
    la("SQLite  ·  Public Domain"),
    la("libsodium  ·  ISC License"),
    la("libcurl  ·  curl License (MIT-style)"),
    la("nlohmann/json  ·  MIT License"),
    la(""),
    fa("قلم‌ها", 38, gold, True),
    la("Noto Sans Arabic, Noto Color Emoji  ·  SIL Open Font License 1.1"),
    la("DejaVu Sans  ·  Bitstream Vera / DejaVu Fonts License"),
    la(""),
    fa("صدا و گفتار", 38, gold, True),
    la("espeak-ng  ·  GPL-3.0-or-later"),
    la("SoX  ·  GPL-2.0-or-later"),
    la(""),
    fa("با سپاس از شما که بازی می‌کنید", 34, cream),
    la("❤️", 40),
]

# The street behind the rooms, back to front, in 1280x720 frame pixels (y down).
# shape: rect | circle | roundrect | triangle; emoji; text (a key of Texts).
def rect(x, y, w, h, c, shape="rect", alpha=1.0):
    return {"shape": shape, "rect": [x, y, w, h], "color": c, "alpha": alpha}

def emoji(e, x, y, s, alpha=1.0):
    return {"emoji": e, "rect": [x - s / 2, y - s / 2, s, s], "alpha": alpha}

def label(key, x, y, w, h, size, color, bold=False):
    return {"text": key, "rect": [x, y, w, h], "size": size, "color": color, "bold": bold}

scenery = []
# Saffron sky: bands from a warm orange down to saffron gold at the horizon.
top, bottom = (0xE0, 0x6C, 0x3A), (0xFF, 0xD4, 0x6E)
for i in range(24):
    f = i / 23
    c = tuple(round(a + (b - a) * f) for a, b in zip(top, bottom))
    scenery.append(rect(0, i * 19, 1280, 20, "#%02X%02X%02X" % c))
scenery += [rect(950, 50, 200, 200, "#FFF1C1", "circle", 0.35), rect(990, 90, 120, 120, "#FFF6D8", "circle")]
# Far city: domes and minarets.
far = "#C4623F"
for cx, r in [(120, 70), (560, 90), (760, 60), (1130, 80)]:
    scenery += [rect(cx - r, 410 - r * 1.6, 2 * r, 2 * r, far, "circle", 0.55), rect(cx - r, 410 - r * 0.6, 2 * r, r * 0.6 + 20, far, "rect", 0.55)]
for x, h in [(40, 220), (470, 250), (660, 200), (860, 240), (1230, 210)]:
    scenery += [rect(x, 430 - h, 18, h, far, "rect", 0.55), rect(x - 6, 430 - h - 24, 30, 30, far, "circle", 0.55)]
# Street and pavement.
scenery += [rect(0, 430, 1280, 130, "#E3C49A"), rect(0, 556, 1280, 44, "#CFA97E"), rect(0, 596, 1280, 8, "#A67C52"),
            rect(0, 604, 1280, 116, "#5A4A48")]
for x in range(20, 1280, 140):
    scenery.append(rect(x, 656, 70, 8, "#F2E3C6", "rect", 0.8))
# Fruit shop on the left with a striped awning.
scenery += [rect(30, 300, 270, 260, "#D9A066"), rect(30, 290, 270, 20, "#8E5B3A")]
for i in range(9):
    scenery.append(rect(30 + i * 30, 310, 30, 44, "#E63946" if i % 2 == 0 else "#FFF3DC"))
scenery += [rect(55, 380, 220, 130, "#FFE9B8"), label("FruitSign", 40, 252, 250, 40, 30, "#5A2E1A", True)]
scenery += [emoji(e, x, y, 46) for e, x, y in [("🍉", 90, 480), ("🍊", 140, 485), ("🍇", 190, 480), ("🍎", 240, 485),
                                                ("🍋", 115, 435), ("🍐", 215, 435)]]
# Tea house on the right.
scenery += [rect(980, 270, 270, 290, "#9C6644"), rect(980, 258, 270, 18, "#6B4226"), rect(1015, 360, 90, 120, "#FFE5A8"),
            rect(1135, 360, 90, 200, "#3D2B1F"), rect(1015, 480, 90, 12, "#6B4226"), label("TeaSign", 990, 285, 250, 50, 34, "#FFD166", True)]
scenery += [emoji("🫖", 1045, 420, 44), emoji("☕", 1080, 445, 30), emoji("🪴", 1000, 525, 50)]
# The restaurant: brick front, turquoise tile frieze, arched door and windows full of warm light.
scenery += [rect(330, 170, 620, 390, "#B5523B"), rect(320, 160, 640, 22, "#7F3424"), rect(330, 252, 620, 18, "#2A9D8F"),
            rect(330, 270, 620, 6, "#E9C46A")]
for i in range(20):
    scenery.append(rect(338 + i * 31, 256, 14, 10, "#E9C46A", "roundrect"))
scenery += [rect(450, 186, 380, 60, "#1D3557", "roundrect"), label("RestaurantSign", 450, 188, 380, 56, 40, "#FFD166", True)]
for x in (380, 790):  # windows
    scenery += [rect(x, 300, 110, 110, "#6B2E20", "circle"), rect(x, 355, 110, 125, "#6B2E20"),
                rect(x + 10, 310, 90, 90, "#FFE5A8", "circle"), rect(x + 10, 355, 90, 115, "#FFE5A8"),
                rect(x, 470, 110, 14, "#7F3424")]
scenery += [emoji("🍲", 435, 420, 56), emoji("🥘", 845, 405, 50), emoji("🍚", 845, 445, 44)]
scenery += [rect(570, 330, 140, 140, "#3D2B1F", "circle"), rect(570, 400, 140, 160, "#3D2B1F"),
            rect(582, 342, 116, 116, "#FFB347", "circle"), rect(582, 400, 116, 160, "#FFB347"), rect(638, 400, 4, 160, "#3D2B1F")]
# Lanterns hanging from the cornice, either side of the sign.
for x in (365, 415, 865, 915):
    scenery += [rect(x - 1, 182, 2, 10, "#3D2B1F"), emoji("🏮", x, 212, 40)]
# Lamp posts, a tree, people and a car.
for x in (315, 965):
    scenery += [rect(x - 4, 420, 8, 150, "#2B2B2B"), rect(x - 16, 400, 32, 32, "#FFE8A3", "circle")]
scenery += [emoji("🌳", 1265, 470, 120), emoji("🐈", 520, 560, 40), emoji("🧕", 740, 530, 70), emoji("🧔", 250, 532, 70),
            emoji("🚗", 1080, 650, 90), emoji("🛵", 200, 672, 70)]

values = {
    "Menu": {
        "Game1_CafeBazaarLink": "https://cafebazaar.ir/app/ir.saffron.tea",
        "Game1_MyketLink": "https://myket.ir/app/ir.saffron.tea",
        "Game2_CafeBazaarLink": "https://cafebazaar.ir/app/ir.saffron.bazaar",
        "Game2_MyketLink": "https://myket.ir/app/ir.saffron.bazaar",
        "RoomSlideSeconds": 0.45,
    },
    "CreditsWindow": {"startY": 720, "endY": -1400, "speed": 55, "lineGap": 14},
    "Menu_Options": {"BuildTag": "SFR"},
    "Texts": texts,
    "Credits": credits,
    "Scenery": scenery,
}
out = os.path.join(os.path.dirname(__file__), '..', '..', 'assets', 'scenes', 'Menu.json')
os.makedirs(os.path.dirname(out), exist_ok=True)
with open(out, 'w', encoding='utf-8') as f:
    json.dump(values, f, ensure_ascii=False, indent=1)
    f.write('\n')
