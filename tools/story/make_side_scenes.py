#!/usr/bin/env python3
"""Writes the side scenes built by the side-scene builder (src/story/SideScenes.h):
assets/scenes/Story_Add_Grandma.json (grandma's room) and assets/scenes/Story_Add_Studio.json (the
photographer's studio). World units, y up, centred on the side scene's camera (size 5: the view is
about 17.8 x 10). Signs are written in logical order ("src"); the game shapes them when it builds.
usage: tools/story/make_side_scenes.py [ASSETS_DIR]"""
import json, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pictures import box, emoji as _emoji, sign as _sign  # noqa: E402


def emoji(e, cx, cy, size, o, flip=False):  # the street's emoji, with the mirror as sixth
    return _emoji(e, cx, cy, size, o, flip=flip)


def sign(src, cx, cy, h, c, o, bold=True):  # shaped by the game when it builds
    return _sign(src, cx, cy, h, c, o, bold, shaped=False)

assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')


def conv(name):
    return "DataBases/Conversations/" + name


# ---------------------------------------------------------------- grandma's room
def grandma_room():
    it = []
    # Walls: warm plaster, a stencilled band under the ceiling, a panelled dado, a wooden floor.
    it.append(box(0, 0.9, 18.4, 8.4, "#EAD7B7", -200))
    it.append(box(0, 4.3, 18.4, 0.9, "#E2CBA4", -199))
    it.append(box(0, 3.8, 18.4, 0.16, "#9C6B43", -198))
    for i in range(19):
        x = -9 + i
        it.append(box(x, 4.3, 0.34, 0.34, "#B5523B", -197, a=0.8, r=45))
        it.append(box(x + 0.5, 4.3, 0.12, 0.12, "#1D3557", -197, "circle", a=0.7))
    it.append(box(0, -0.45, 18.4, 1.5, "#D8BE98", -196))
    it.append(box(0, 0.34, 18.4, 0.12, "#B98B5E", -195))
    for i in range(9):
        it.append(box(-8 + 2 * i, -0.45, 1.5, 1.0, "#CFB38A", -195, "roundrect"))
    it.append(box(0, -3.1, 18.4, 3.9, "#9C6B43", -190))
    it.append(box(0, -1.2, 18.4, 0.08, "#000000", -189, a=0.25))
    # The carpet: a red field, a dark border, a gold medallion.
    it.append(box(0, -2.6, 16.4, 2.4, "#5E1719", -188, "roundrect"))
    it.append(box(0, -2.6, 15.9, 2.05, "#A8322D", -187, "roundrect"))
    it.append(box(0, -2.6, 5.2, 1.5, "#E9C46A", -186, "circle"))
    it.append(box(0, -2.6, 3.4, 1.0, "#1D3557", -185, "circle"))
    it.append(box(0, -2.6, 1.2, 0.35, "#E9C46A", -184, "circle"))
    for i in range(11):
        x = -7.5 + 1.5 * i
        if abs(x) < 3.2: continue
        it.append(box(x, -2.6, 0.4, 0.4, "#E9C46A", -185, a=0.85, r=45))
    # The window: an arched frame with coloured glass in the arch, lace curtains, a sill.
    wx, wy = -5.3, 1.25
    it.append(box(wx, wy + 1.7, 3.4, 1.8, "#6B4226", -180, "circle"))
    it.append(box(wx, wy, 3.4, 3.4, "#6B4226", -180))
    it.append(box(wx, wy + 1.7, 3.0, 1.5, "#BFE3F2", -179, "circle"))
    for i, c in enumerate(["#C0392B", "#F4D03F", "#2E86C1", "#27AE60", "#F4D03F", "#C0392B"]):
        x = wx - 1.05 + 0.42 * i
        it.append(box(x, wy + 1.95 + (0.25 if 1 <= i <= 4 else 0), 0.36, 0.5, c, -178, "roundrect", a=0.75))
    it.append(box(wx, wy, 3.0, 3.0, "#BFE3F2", -177))
    it.append(box(wx, wy - 0.8, 3.0, 1.4, "#DDF0F7", -176))
    it.append(box(wx - 0.7, wy + 0.3, 1.3, 1.1, "#6FAE5A", -175, "circle", a=0.6))   # the plane tree outside
    it.append(box(wx + 0.9, wy - 0.2, 0.9, 0.8, "#5E9C4B", -175, "circle", a=0.55))
    it.append(box(wx + 0.6, wy + 1.0, 1.4, 0.3, "#FFFFFF", -175, "circle", a=0.7))     # a cloud
    it.append(box(wx, wy, 0.1, 3.0, "#6B4226", -174))
    it.append(box(wx, wy + 1.6, 3.0, 0.1, "#6B4226", -174))
    it.append(box(wx, wy + 0.3, 3.0, 0.08, "#6B4226", -174))
    it.append(box(wx - 1.75, wy + 0.6, 0.8, 4.6, "#FFFFFF", -173, "roundrect", a=0.55))
    it.append(box(wx + 1.75, wy + 0.6, 0.8, 4.6, "#FFFFFF", -173, "roundrect", a=0.55))
    it.append(box(wx - 1.75, wy - 0.2, 0.9, 0.12, "#B5523B", -172))
    it.append(box(wx + 1.75, wy - 0.2, 0.9, 0.12, "#B5523B", -172))
    it.append(box(wx, wy - 1.75, 3.9, 0.24, "#8B5A2B", -171))
    # The geranium on the sill: a clay pot, round leaves, red clusters.
    gx, gy = wx + 0.8, wy - 1.3
    it.append(box(gx, gy - 0.05, 0.7, 0.6, "#C0643A", -168, "roundrect"))
    it.append(box(gx, gy + 0.22, 0.8, 0.14, "#A94F2C", -167, "roundrect"))
    for dx, dy, s, c in [(-0.35, 0.45, 0.5, "#3E7B3A"), (0.3, 0.5, 0.55, "#4F9A45"), (0, 0.7, 0.6, "#46883F"),
                         (-0.15, 0.95, 0.45, "#4F9A45"), (0.35, 0.9, 0.4, "#3E7B3A")]:
        it.append(box(gx + dx, gy + dy, s, s * 0.85, c, -166, "circle"))
    for cx, cy in [(-0.2, 1.25), (0.3, 1.15), (0.05, 1.45)]:
        for dx, dy in [(0, 0), (0.1, 0.07), (-0.1, 0.06), (0.05, -0.08), (-0.06, -0.07)]:
            it.append(box(gx + cx + dx, gy + cy + dy, 0.13, 0.13, "#E63946", -165, "circle"))
    it.append(box(wx - 0.8, gy + 0.05, 0.5, 0.45, "#C0643A", -168, "roundrect"))
    it.append(box(wx - 0.8, gy + 0.45, 0.55, 0.45, "#4F9A45", -167, "circle"))
    it.append(box(wx - 0.75, gy + 0.75, 0.12, 0.12, "#F28482", -166, "circle"))
    # A warm light over the wall.
    it.append(box(0.5, 1.3, 20, 12, "#FFD27A", -170, "circle", a=0.07))
    # The old photo of the restaurant, in a carved frame.
    fx, fy = 0.0, 2.4
    it.append(box(fx, fy, 3.0, 2.1, "#6B4226", -160, "roundrect"))
    it.append(box(fx, fy, 2.6, 1.7, "#D9C3A0", -159))
    it.append(box(fx, fy - 0.1, 2.0, 1.1, "#B89A72", -158))
    it.append(box(fx, fy + 0.5, 2.2, 0.3, "#8B6B4A", -157))
    for i in range(5):
        it.append(box(fx - 0.8 + 0.4 * i, fy + 0.28, 0.4, 0.16, "#7A4B3A" if i % 2 else "#E8DCC0", -156))
    it.append(box(fx - 0.45, fy - 0.3, 0.45, 0.75, "#6E5238", -156))
    it.append(box(fx + 0.4, fy - 0.2, 0.7, 0.5, "#E8DCC0", -156))
    it.append(sign("زعفران", fx, fy + 0.5, 0.22, "#F3E9D2", -155))
    it.append(box(fx + 1.0, fy - 0.45, 0.16, 0.16, "#5B4636", -155, "circle"))     # two people at the door
    it.append(box(fx + 1.0, fy - 0.65, 0.18, 0.28, "#5B4636", -155, "roundrect"))
    it.append(box(fx - 0.95, fy - 0.45, 0.16, 0.16, "#5B4636", -155, "circle"))
    it.append(box(fx - 0.95, fy - 0.65, 0.18, 0.28, "#5B4636", -155, "roundrect"))
    it.append(box(fx, fy - 1.2, 1.0, 0.08, "#6B4226", -160))
    # The clock and the niche with a radio and a vase.
    it.append(emoji("🕰️", 2.55, 3.2, 0.85, -150))
    nx, ny = 4.3, 2.1
    it.append(box(nx, ny + 0.9, 1.6, 1.0, "#C7AA82", -152, "circle"))
    it.append(box(nx, ny, 1.6, 1.8, "#C7AA82", -152))
    it.append(box(nx, ny - 0.95, 1.9, 0.14, "#8B5A2B", -151))
    it.append(emoji("📻", nx - 0.3, ny - 0.55, 0.7, -150))
    it.append(emoji("🏺", nx + 0.45, ny - 0.45, 0.8, -150))
    # The samovar on its tray, with the teapot on its crown.
    sx, sy = 7.0, -0.45
    it.append(box(sx, sy - 0.85, 2.0, 0.35, "#B8860B", -140, "circle"))
    it.append(box(sx - 0.35, sy - 0.7, 0.12, 0.3, "#8B6914", -139))
    it.append(box(sx + 0.35, sy - 0.7, 0.12, 0.3, "#8B6914", -139))
    it.append(box(sx, sy - 0.5, 0.9, 0.3, "#B8860B", -138, "roundrect"))
    it.append(box(sx, sy + 0.4, 1.15, 1.6, "#D4A437", -137, "roundrect"))
    it.append(box(sx, sy + 0.4, 1.18, 0.12, "#B8860B", -136))
    it.append(box(sx, sy + 0.85, 1.1, 0.08, "#B8860B", -136))
    it.append(box(sx - 0.25, sy + 0.45, 0.14, 1.2, "#FFF3C4", -135, "roundrect", a=0.45))
    it.append(box(sx - 0.72, sy + 0.9, 0.14, 0.5, "#8B6914", -136, "roundrect"))
    it.append(box(sx + 0.72, sy + 0.9, 0.14, 0.5, "#8B6914", -136, "roundrect"))
    it.append(box(sx - 0.7, sy + 0.05, 0.4, 0.1, "#8B6914", -135))
    it.append(box(sx - 0.88, sy - 0.02, 0.1, 0.18, "#8B6914", -135))
    it.append(box(sx, sy + 1.3, 0.5, 0.3, "#B8860B", -136, "roundrect"))
    it.append(emoji("🫖", sx, sy + 1.8, 0.8, -134))
    # Cushions against the wall behind the korsi.
    for x in (-2.75, 2.85):
        it.append(box(x, 0.45, 1.9, 2.5, "#8E1B1B", -120, "roundrect"))
        it.append(box(x, 0.45, 1.6, 2.2, "#A8322D", -119, "roundrect"))
        for dy in (-0.6, 0, 0.6):
            for dx in (-0.5, 0.5):
                it.append(box(x + dx, 0.45 + dy, 0.2, 0.2, "#E9C46A", -118, a=0.9, r=45))
    # The korsi: a low table under a big quilt, a cloth on top, tea, fruit and the box of gaz.
    kx, ky = 0, -1.6
    it.append(box(kx, ky, 7.4, 2.2, "#6E2331", 40, "roundrect"))
    it.append(box(kx, ky - 0.1, 7.0, 1.8, "#7B2D3A", 41, "roundrect"))
    for row in range(3):
        for i in range(8):
            x = kx - 3.0 + 0.85 * i + (0.42 if row % 2 else 0)
            if x > kx + 3.1: continue
            it.append(box(x, ky + 0.45 - 0.55 * row, 0.22, 0.3, "#E9C46A", 42, "circle", a=0.75))
            it.append(box(x + 0.05, ky + 0.5 - 0.55 * row, 0.09, 0.12, "#7B2D3A", 43, "circle"))
    it.append(box(kx, ky - 0.95, 7.2, 0.22, "#E9C46A", 42))
    it.append(box(kx, ky + 1.05, 7.8, 0.4, "#F1E3C8", 44, "roundrect"))
    for i in range(16):
        it.append(box(kx - 3.75 + 0.5 * i, ky + 0.8, 0.08, 0.16, "#D9C3A0", 44))
    # Tea glasses on saucers, the fruit bowl, the box of gaz.
    for x in (-1.35, 0.6):
        it.append(box(x, ky + 1.3, 0.55, 0.1, "#F3F0E8", 46, "circle"))
        it.append(box(x, ky + 1.58, 0.3, 0.48, "#B5542B", 47, "roundrect", a=0.9))
        it.append(box(x, ky + 1.8, 0.3, 0.06, "#FFF3C4", 48, a=0.6))
    it.append(box(-0.4, ky + 1.4, 1.2, 0.35, "#2E86C1", 46, "circle"))
    it.append(emoji("🍎", -0.7, ky + 1.65, 0.42, 47))
    it.append(emoji("🍊", -0.3, ky + 1.7, 0.42, 47))
    it.append(emoji("🍇", -0.05, ky + 1.62, 0.4, 47))
    gzx = 1.55
    it.append(box(gzx, ky + 1.55, 1.3, 0.55, "#FFFFFF", 46, "roundrect"))
    it.append(box(gzx, ky + 1.55, 1.18, 0.43, "#2E86C1", 47, "roundrect"))
    it.append(box(gzx, ky + 1.55, 1.06, 0.31, "#F7F1E3", 48, "roundrect"))
    it.append(sign("گز", gzx, ky + 1.55, 0.26, "#C2185B", 49))
    it.append(box(gzx, ky + 1.85, 0.5, 0.08, "#E63946", 49, "roundrect"))
    return {
        "Builder": "CustomScene",
        "Origin": [0, 1000],
        "Camera": {"Size": 5, "Background": "#3B2A20"},
        "AmbientType": "KhoneAtefeh",
        "Backdrop": it,
        "People": [
            {"Cast": "grandma", "Pos": [-2.75, -0.5], "Height": 4.2, "Pose": "Sit", "Facing": "Right", "Order": 20},
            {"Cast": "hero", "Pos": [2.85, -0.55], "Height": 4.0, "Pose": "Sit", "Facing": "Left", "Order": 20},
        ],
        "Steam": [[-1.35, 0.25], [0.6, 0.25], [6.75, 1.8]],
        "Jobs": [{
            "StartEvent": "Buy_Sweets",
            "EndEvent": "E01_Grandma_Recipe_End",
            "Datas": [conv("Grandma_Thanks"), conv("Grandma_Memories"), conv("Grandma_Recipe")],
            "ReachCheckPoint": True,
            "RefreshEnv": True,
        }],
    }


# ---------------------------------------------------------------- the photographer's studio
def studio():
    it = []
    F = -1.8  # where people stand: the conversation boxes cover the screen below it
    # A deep green wall, a dark wooden floor.
    it.append(box(0, 1.4, 18.4, 7.4, "#3E5C58", -200))
    it.append(box(0, 4.5, 18.4, 0.8, "#35504C", -199))
    it.append(box(0, 4.1, 18.4, 0.12, "#C9A24A", -198))
    it.append(box(0, -0.9, 18.4, 0.14, "#2E4542", -198))
    it.append(box(0, F - 1.7, 18.4, 3.6, "#5A3B28", -190))
    it.append(box(0, F + 0.1, 18.4, 0.1, "#000000", -189, a=0.3))
    for i in range(10):
        it.append(box(-8.5 + 1.9 * i, F - 1.7, 0.05, 3.6, "#3E2819", -188))
    # The painted backdrop: a garden with an arch, two columns and a fountain, on its roll.
    bx, by, bh = -4.2, F + 2.9, 5.6
    it.append(box(bx, by + bh / 2 + 0.15, 6.4, 0.3, "#2B1D14", -180, "roundrect"))
    it.append(box(bx, by, 6.0, bh, "#A9C2B5", -179))
    it.append(box(bx, by - bh / 2 + 0.8, 6.0, 1.6, "#8DB07C", -178))
    it.append(box(bx, by + 0.9, 3.0, 2.8, "#D8CFB8", -177, "circle"))
    it.append(box(bx, by + 0.9, 2.4, 2.3, "#C4D9E6", -176, "circle"))
    it.append(box(bx, by - 0.3, 2.4, 2.4, "#C4D9E6", -176))
    for x in (bx - 1.55, bx + 1.55):
        it.append(box(x, by - 0.1, 0.45, 3.8, "#EFE8D6", -175))
        it.append(box(x, by + 1.85, 0.75, 0.22, "#D8CFB8", -174))
        it.append(box(x, by - 2.0, 0.75, 0.22, "#D8CFB8", -174))
    it.append(box(bx, by - 1.6, 1.5, 0.36, "#9FB6C8", -174, "circle"))
    it.append(box(bx, by - 1.25, 0.22, 0.6, "#EFE8D6", -173))
    it.append(box(bx, by - 0.9, 0.65, 0.18, "#EFE8D6", -173, "circle"))
    for dx in (-2.5, -2.1, 2.1, 2.5):
        it.append(box(bx + dx, by - 2.05, 0.4, 0.35, "#E76F51", -173, "circle"))
        it.append(box(bx + dx, by - 1.75, 0.3, 0.3, "#F4A261", -173, "circle"))
    # The sitter's chair in front of it.
    cx = bx + 0.3
    it.append(box(cx, F + 1.35, 1.3, 1.7, "#6B2E20", -170, "roundrect"))
    it.append(box(cx, F + 1.3, 1.1, 1.4, "#8E3B2B", -169, "roundrect"))
    it.append(box(cx, F + 0.6, 1.6, 0.32, "#6B2E20", -168, "roundrect"))
    it.append(box(cx - 0.65, F + 0.22, 0.12, 0.5, "#3E2819", -168))
    it.append(box(cx + 0.65, F + 0.22, 0.12, 0.5, "#3E2819", -168))
    # An umbrella light on its stand.
    lx = -8.0
    it.append(box(lx, F + 2.3, 0.08, 4.6, "#222222", -165))
    it.append(box(lx, F, 1.2, 0.1, "#222222", -165))
    it.append(box(lx + 0.3, F + 4.3, 2.0, 1.4, "#F5F5F0", -164, "triangle", r=-30))
    it.append(box(lx + 0.25, F + 3.7, 0.3, 0.3, "#FFF6C8", -163, "circle"))
    it.append(box(lx + 1.5, F + 2.9, 3.6, 3.2, "#FFF6C8", -162, "circle", a=0.1))
    # The big camera on its tripod, its black cloth over the back.
    tx, ty = 2.3, F + 2.3
    it.append(box(tx - 0.4, ty - 1.15, 0.12, 2.3, "#4A3020", -150, r=-10))
    it.append(box(tx + 0.4, ty - 1.15, 0.12, 2.3, "#4A3020", -150, r=10))
    it.append(box(tx, ty - 1.2, 0.12, 2.2, "#3E2819", -149))
    it.append(box(tx, ty + 0.05, 1.4, 0.18, "#3E2819", -148))
    it.append(box(tx + 0.2, ty + 0.7, 1.3, 1.1, "#6B4226", -147, "roundrect"))
    it.append(box(tx - 0.6, ty + 0.7, 0.45, 0.8, "#2B2B2B", -146))
    it.append(box(tx - 0.92, ty + 0.7, 0.42, 0.68, "#1A1A1A", -145, "roundrect"))
    it.append(box(tx - 1.15, ty + 0.7, 0.46, 0.46, "#111111", -144, "circle"))
    it.append(box(tx - 1.2, ty + 0.8, 0.15, 0.15, "#9FB6C8", -143, "circle", a=0.8))
    it.append(box(tx + 0.78, ty + 0.45, 0.6, 1.6, "#151515", -146, "roundrect"))
    it.append(box(tx + 0.2, ty + 1.32, 0.45, 0.12, "#C9A24A", -146))
    # Portraits on the wall, old and new, and the shop's sign.
    for i, (x, y, w, h) in enumerate([(5.2, 2.6, 1.3, 1.6), (6.9, 2.9, 1.1, 1.4), (8.2, 2.2, 0.9, 1.2),
                                     (6.0, 0.8, 1.2, 1.0), (7.7, 0.7, 1.0, 1.3)]):
        it.append(box(x, y, w + 0.2, h + 0.2, "#C9A24A", -140))
        it.append(box(x, y, w, h, "#D9C3A0" if i % 2 else "#B7C4C8", -139))
        it.append(box(x, y + h * 0.12, w * 0.3, w * 0.3, "#5B4636", -138, "circle"))
        it.append(box(x, y - h * 0.28, w * 0.55, h * 0.35, "#5B4636", -138, "roundrect"))
    it.append(box(1.0, 3.35, 4.6, 1.05, "#2B1D14", -135, "roundrect"))
    it.append(box(1.0, 3.35, 4.4, 0.85, "#C9A24A", -134, "roundrect"))
    it.append(sign("عکاسی یادگار", 1.0, 3.35, 0.6, "#2B1D14", -133))
    # A counter with an old camera, an album and a lamp.
    it.append(box(6.9, F + 0.75, 3.8, 1.5, "#6B4226", -130))
    it.append(box(6.9, F + 0.75, 3.4, 1.1, "#5A3720", -129, "roundrect"))
    it.append(box(6.9, F + 1.55, 4.0, 0.18, "#4A3020", -129))
    it.append(emoji("📷", 6.0, F + 1.95, 0.65, -128))
    it.append(emoji("🖼️", 7.5, F + 2.05, 0.75, -128))
    it.append(emoji("💡", 8.3, F + 2.0, 0.6, -128))
    return {
        "Builder": "CustomScene",
        "Origin": [0, 1040],
        "Camera": {"Size": 5, "Background": "#26342F"},
        "AmbientType": "Vakil",
        "Backdrop": it,
        "People": [
            {"Cast": "hero", "Pos": [-1.0, F], "Height": 3.5, "Pose": "Stand", "Facing": "Right", "Order": 20},
            {"Cast": "photographer", "Pos": [4.3, F], "Height": 3.6, "Pose": "Stand", "Facing": "Left",
             "Order": 20},
        ],
        "Jobs": [{
            "StartEvent": "E02_Photographer_Talk_End",
            "EndEvent": "E02_Studio_End",
            "Datas": [conv("Studio_Welcome"), conv("Studio_OldPhotos"), conv("Studio_Plan")],
            "ReachCheckPoint": True,
            "RefreshEnv": True,
        }],
    }


def write(name, data):
    path = os.path.join(assets, 'scenes', name + '.json')
    with open(path, 'w', encoding='utf-8') as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write('\n')
    print(path)


write('Story_Add_Grandma', grandma_room())
write('Story_Add_Studio', studio())
