#!/usr/bin/env python3
"""Writes assets/Animations/StoryCharacter.json, the street character's animator.

The legs swing, the arm swings against them and the torso (which carries the head) bobs while
"Walk" is on; "Wind" leans the torso into the wind, "FrontIsLeft" picks the side.
"""
import json
import os

L = 0.5      # one stride, seconds
IDLE = 2.4   # one breath


def swing(path, amp, sign=1):
    return {"path": path, "property": "rotation", "keys": [[0, amp * sign], [L / 2, -amp * sign], [L, amp * sign]]}


walk = [swing("LegL", 22), swing("LegR", 22, -1), swing("Torso/Arm", 18, -1),
        {"path": "Torso", "property": "position.y", "keys": [[0, 0], [L / 4, 0.05], [L / 2, 0], [3 * L / 4, 0.05], [L, 0]]}]
rest = [{"path": p, "property": "rotation", "keys": [[0, 0]]} for p in ("LegL", "LegR", "Torso/Arm")]
breath = {"path": "Torso", "property": "position.y", "keys": [[0, 0], [IDLE / 2, 0.02], [IDLE, 0]]}


def lean(deg):
    return [{"path": "Torso", "property": "rotation", "keys": [[0, deg]]}]


clips = {
    "Idle": {"length": IDLE, "loop": True, "curves": rest + [breath] + lean(0)},
    "Walk": {"length": L, "loop": True, "curves": walk + lean(0)},
    "WindIdle": {"length": IDLE, "loop": True, "curves": rest + [breath] + lean(-7)},
    "WindWalk": {"length": L, "loop": True, "curves": walk + lean(-9)},
    "WindIdleBack": {"length": IDLE, "loop": True, "curves": rest + [breath] + lean(5)},
    "WindWalkBack": {"length": L, "loop": True, "curves": walk + lean(6)},
}


def cond(walking, wind, front=None):
    c = [{"parameter": "Walk", "mode": "true" if walking else "false"},
         {"parameter": "Wind", "mode": "true" if wind else "false"}]
    if front is not None:
        c.append({"parameter": "FrontIsLeft", "mode": "true" if front else "false"})
    return c


targets = [("Idle", cond(False, False)), ("Walk", cond(True, False)),
           ("WindIdle", cond(False, True, True)), ("WindWalk", cond(True, True, True)),
           ("WindIdleBack", cond(False, True, False)), ("WindWalkBack", cond(True, True, False))]
controller = {
    "parameters": [{"name": "Walk", "type": "bool", "default": False},
                   {"name": "Wind", "type": "bool", "default": False},
                   {"name": "FrontIsLeft", "type": "bool", "default": False},
                   {"name": "WalkSpeed", "type": "float", "default": 3}],
    "defaultState": "Idle",
    "states": [{"name": n, "clip": n} for n in clips],
    "transitions": [{"from": "*", "to": n, "conditions": c} for n, c in targets],
    "clips": clips,
}
out = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Animations", "StoryCharacter.json")
with open(out, "w") as f:
    json.dump(controller, f, indent=1)
    f.write("\n")
