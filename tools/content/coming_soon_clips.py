#!/usr/bin/env python3
"""Writes Gusto's controller for the coming-soon page, assets/anim/gusto_talk.json.

He breathes while idle, talks while the bool "Talking" is on (the mouth opens and closes in an
uneven beat, the head nods a little), and points at the back arrow (his left arm, raised towards
the top left of the screen) while "Pointing" is on. Joint positions are the rig's, as in
gusto_clips.py; the eyes blink on a layer of their own.

    python3 tools/content/coming_soon_clips.py [output.json]
"""
import json
import os
import sys

from clip_tracks import S, T, gusto_breathing_tracks, gusto_rest, sc, with_rest


def clip(length, tracks, loop=False):
    return with_rest(length, tracks, gusto_rest(True), loop)


L = 3.0
idle = clip(L, gusto_breathing_tracks(L), loop=True)

# ---- talking: syllables of uneven length, so the loop does not read as a metronome
L = 1.6
beats = [0, 0.14, 0.26, 0.42, 0.52, 0.7, 0.8, 0.98, 1.1, 1.3, 1.4, L]
mouth = [(t, "mouth_open" if i % 2 == 0 else "mouth_smile") for i, t in enumerate(beats[:-1])]
talk = clip(L, [
    S("Body/Head/Mouth", mouth),
    T("Body/Head", "rotation.z", [(0, 0), (0.4, 4), (0.8, -2), (1.2, 3), (L, 0)]),
    T("Body/Head", "position.y", [(0, 187.5), (0.2, 190.5), (0.5, 187.5), (0.9, 190.5), (1.2, 187.5), (L, 187.5)]),
    T("Body", "scale", [(0, sc(1, 1)), (0.8, sc(1.01, 1.02)), (L, sc(1, 1))]),
    T("Body/ArmRight", "rotation.z", [(0, 0), (0.8, 8), (L, 0)]),
    T("Body/ArmLeft", "rotation.z", [(0, 0), (0.8, -4), (L, 0)]),
], loop=True)

# ---- pointing at the back arrow: the arm swings up to the top left and stays, with a small bob
L = 1.2
point = clip(L, [
    S("Body/ArmLeft", [(0, "arm_left_point")]),
    T("Body/ArmLeft", "rotation.z", [(0, -34), (0.6, -40), (L, -34)]),
    T("Body/Head", "rotation.z", [(0, 5), (0.6, 7), (L, 5)]),
    T("Body", "rotation.z", [(0, 2), (0.6, 3), (L, 2)]),
], loop=True)

blink = {"length": 4.2, "loop": True, "tracks": [
    S("Body/Head/Eyes", [(0, "eyes_open"), (1.6, "eyes_closed"), (1.72, "eyes_open"),
                         (3.55, "eyes_closed"), (3.64, "eyes_open"), (3.76, "eyes_closed"), (3.86, "eyes_open")])]}

states = [("Idle", "idle"), ("Talk", "talk"), ("Point", "point")]
trans = [
    {"from": "Idle", "to": "Talk", "conditions": [{"bool": "Talking", "equals": True}]},
    {"from": "Point", "to": "Talk", "conditions": [{"bool": "Talking", "equals": True}]},
    {"from": "Talk", "to": "Point", "conditions": [{"bool": "Talking", "equals": False},
                                                   {"bool": "Pointing", "equals": True}]},
    {"from": "Talk", "to": "Idle", "conditions": [{"bool": "Talking", "equals": False},
                                                  {"bool": "Pointing", "equals": False}]},
    {"from": "Idle", "to": "Point", "conditions": [{"bool": "Pointing", "equals": True}]},
    {"from": "Point", "to": "Idle", "conditions": [{"bool": "Pointing", "equals": False}]},
]

ctrl = {
    "name": "gusto_talk",
    "parameters": [{"name": "Talking", "type": "bool"}, {"name": "Pointing", "type": "bool"}],
    "clips": {"idle": idle, "talk": talk, "point": point, "blink": blink},
    "layers": [
        {"name": "Body", "default": "Idle",
         "states": [{"name": s, "clip": c} for s, c in states],
         "transitions": trans},
        {"name": "Eyes", "default": "Blink", "states": [{"name": "Blink", "clip": "blink"}]},
    ],
}
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "anim", "gusto_talk.json")
with open(out, "w") as f:
    f.write(json.dumps(ctrl, indent=1) + "\n")
