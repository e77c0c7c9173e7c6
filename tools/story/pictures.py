"""The picture entries the scene builders read (shared by the street, side-scene and photo tools).
Positions are centres in world units; `o` is the drawing order."""
import os
import subprocess

_shaper = None


def use_shaper(build_dir):
    """Signs written with sign() are shaped by this build's saffron-shape."""
    global _shaper
    _shaper = os.path.join(build_dir, 'saffron-shape')


def shape(s):
    return subprocess.run([_shaper], input=s + '\n', capture_output=True, text=True, check=True).stdout.rstrip('\n')


def box(cx, cy, w, h, c, o, k="rect", a=1.0, r=0):
    d = {"k": k, "p": [round(cx, 3), round(cy, 3)], "s": [round(w, 3), round(h, 3)], "c": c, "o": o}
    if a != 1.0: d["a"] = a
    if r: d["r"] = r
    return d


def rect(x, y, w, h, c, o, k="rect", a=1.0):  # from the bottom-left corner
    return box(x + w / 2, y + h / 2, w, h, c, o, k, a)


def emoji(e, cx, cy, size, o, a=1.0, flip=False):
    d = {"k": "emoji", "e": e, "p": [round(cx, 3), round(cy, 3)], "s": [0, size], "o": o}
    if a != 1.0: d["a"] = a
    if flip: d["fx"] = True
    return d


def sign(src, cx, cy, h, c, o, bold=True, px=72, shaped=True):
    """A Persian sign; shaped here when a shaper is set and shaped is true, else by the game."""
    d = {"k": "text", "src": src, "px": px, "b": bold, "p": [round(cx, 3), round(cy, 3)], "s": [0, h], "c": c, "o": o}
    if shaped and _shaper:
        d = {"k": "text", "t": shape(src), **d}
    return d
