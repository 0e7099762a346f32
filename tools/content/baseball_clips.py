#!/usr/bin/env python3
"""Writes the three animator controllers of Gusto at bat (assets/anim/baseball_head.json,
baseball_hand.json, baseball_legs.json) from the poses below.

The batter is built in the page's scene from Gusto's own parts (Atlases/gusto) and his arms with
the bat (Atlases/baseball): the head's animator sits on "Head" (children "Eyes" 115 and "Mouth" 60
above its joint), the hand's on "Hand" (the arms, turning about the chest; the bat and the bat's
collider are its children), the legs' on "Legs" (children "LegLeft" and "LegRight", 92.5 above the
ground point). Each clip keys everything its animator moves, so no clip inherits another's pose.

The hand's clips call the arms' operations by event: "LayoutHitBase" with the step of the swing
(1 to 5) puts the bat's collider along the drawn bat, "EnableCollider"/"DisableCollider" switch
it, "HalfOfHit" and "HitCompleted" mark the swing's middle and end.

    python3 tools/content/baseball_clips.py [output folder]
"""
import json
import os
import sys

from clip_tracks import S, T, sc, with_rest

def E(t, name, arg=None):
    e = {"t": round(t, 4), "name": name}
    if arg is not None: e["arg"] = arg
    return e

# A child who waits sees Gusto look about and breathe for a few loops; then he stands still (each
# loop's first frame) until a touch or a hint wakes him. These slow loops, and the bat held out,
# move less than a pixel a frame: they are drawn at 20 pictures a second.
REST = 10.0
SLOW_FPS = 20
waiting = {"frameRate": SLOW_FPS, "restAfter": REST}


def clip(length, tracks, rest, loop=False, events=None):
    return with_rest(length, tracks, list(rest.values()), loop, events)

def blink_keys(length):
    """Eyes open with a blink, then a double blink, inside a loop of `length`."""
    a, b = length * 0.4, length * 0.85
    return [(0, "eyes_open"), (a, "eyes_closed"), (a + 0.12, "eyes_open"),
            (b, "eyes_closed"), (b + 0.09, "eyes_open"), (b + 0.2, "eyes_closed"), (b + 0.3, "eyes_open")]

# ---- head: looking at the child (blinking), turned to the field, turning back, smiling
FIELD_EYES, FIELD_MOUTH, FIELD_TILT = 24, 16, -5
head_rest = {
    ("", "rotation.z"): T("", "rotation.z", [(0, 0)]),
    ("", "scale"): T("", "scale", [(0, sc(1, 1))]),
    ("Eyes", "position.x"): T("Eyes", "position.x", [(0, 0)]),
    ("Mouth", "position.x"): T("Mouth", "position.x", [(0, 0)]),
    ("Eyes", "sprite"): S("Eyes", [(0, "eyes_open")]),
    ("Mouth", "sprite"): S("Mouth", [(0, "mouth_smile")]),
}
L = 4.2
front = clip(L, [S("Eyes", blink_keys(L)),
                 T("", "rotation.z", [(0, 0), (1.4, 2), (2.8, -1.5), (L, 0)])], head_rest, loop=True)
field = clip(L, [S("Eyes", blink_keys(L)),
                 T("", "rotation.z", [(0, FIELD_TILT), (2.1, FIELD_TILT - 2), (L, FIELD_TILT)]),
                 T("Eyes", "position.x", [(0, FIELD_EYES)]),
                 T("Mouth", "position.x", [(0, FIELD_MOUTH)])], head_rest, loop=True)
to_field = clip(0.25, [T("", "rotation.z", [(0, 0), (0.25, FIELD_TILT)]),
                       T("Eyes", "position.x", [(0, 0), (0.25, FIELD_EYES)]),
                       T("Mouth", "position.x", [(0, 0), (0.25, FIELD_MOUTH)])], head_rest)
to_us = clip(0.3, [T("", "rotation.z", [(0, FIELD_TILT), (0.3, 0)]),
                   T("Eyes", "position.x", [(0, FIELD_EYES), (0.3, 0)]),
                   T("Mouth", "position.x", [(0, FIELD_MOUTH), (0.3, 0)])], head_rest)
L = 1.2
smile = clip(L, [S("Mouth", [(0, "mouth_open"), (1.0, "mouth_smile")]),
                 S("Eyes", [(0, "eyes_closed"), (0.5, "eyes_open")]),
                 T("", "rotation.z", [(0, 0), (0.2, 7), (0.5, -5), (0.8, 3), (L, 0)]),
                 T("", "scale", [(0, sc(1, 1)), (0.12, sc(1.06, 0.95)), (0.3, sc(0.97, 1.04)), (0.5, sc(1, 1))])],
             head_rest)
head = {
    "name": "baseball_head",
    "parameters": [{"name": n, "type": "bool"} for n in ("StartBlink", "StartSmile", "RotateToField", "RotateToUs")],
    "clips": {"front": front, "field": field, "to_field": to_field, "to_us": to_us, "smile": smile},
    "layers": [{"name": "Head", "default": "Idle",
                "states": [{"name": "Idle", "clip": "front", **waiting}, {"name": "Blink", "clip": "front", **waiting},
                           {"name": "ToField", "clip": "to_field"}, {"name": "Field", "clip": "field", **waiting},
                           {"name": "ToUs", "clip": "to_us"}, {"name": "Smile", "clip": "smile"}],
                "transitions": [
                    {"from": "Idle", "to": "Blink", "conditions": [{"bool": "StartBlink"}]},
                    {"from": "Field", "to": "ToUs", "conditions": [{"bool": "StartBlink"}]},
                    {"from": "Idle", "to": "ToField", "conditions": [{"bool": "RotateToField"}]},
                    {"from": "Blink", "to": "ToField", "conditions": [{"bool": "RotateToField"}]},
                    {"from": "ToField", "to": "Field", "exitTime": 1},
                    {"from": "Field", "to": "ToUs", "conditions": [{"bool": "RotateToUs"}]},
                    {"from": "ToUs", "to": "Blink", "exitTime": 1},
                    {"from": "Idle", "to": "Smile", "conditions": [{"bool": "StartSmile"}]},
                    {"from": "Blink", "to": "Smile", "conditions": [{"bool": "StartSmile"}]},
                    {"from": "Smile", "to": "Blink", "exitTime": 1},
                ]}],
}

# ---- hand: the bat on the shoulder, swung out, held out, pulled back, and the hit
SHOULDER, OUT = 40, 4
hand_rest = {("", "rotation.z"): T("", "rotation.z", [(0, SHOULDER)])}
L = 2.4
shoulder = clip(L, [T("", "rotation.z", [(0, SHOULDER), (1.2, SHOULDER + 3), (L, SHOULDER)])], hand_rest, loop=True,
                events=[E(0, "DisableCollider")])
extend = clip(0.14, [T("", "rotation.z", [(0, SHOULDER), (0.1, OUT - 3), (0.14, OUT)])], hand_rest,
              events=[E(0.1, "LayoutHitBase", 3), E(0.1, "EnableCollider")])
L = 1.6
extended = clip(L, [T("", "rotation.z", [(0, OUT), (0.8, OUT + 2), (L, OUT)])], hand_rest, loop=True,
                events=[E(0, "LayoutHitBase", 3), E(0, "EnableCollider")])
back = clip(0.16, [T("", "rotation.z", [(0, OUT), (0.16, SHOULDER)])], hand_rest, events=[E(0, "DisableCollider")])
L = 0.6
hit = clip(L, [T("", "rotation.z", [(0, OUT), (0.05, -12), (0.1, 6), (0.18, 34), (0.32, 40), (L, OUT)])], hand_rest,
           events=[E(0.0, "LayoutHitBase", 1), E(0.04, "LayoutHitBase", 2), E(0.08, "LayoutHitBase", 3),
                   E(0.1, "HalfOfHit"), E(0.13, "LayoutHitBase", 4), E(0.18, "LayoutHitBase", 5),
                   E(0.2, "DisableCollider"), E(L, "HitCompleted")])
hand = {
    "name": "baseball_hand",
    "parameters": [{"name": n, "type": "bool"} for n in ("BatToShoulder", "ExtendBat", "HitBall")],
    "clips": {"shoulder": shoulder, "extend": extend, "extended": extended, "back": back, "hit": hit},
    "layers": [{"name": "Hand", "default": "Shoulder",
                "states": [{"name": "Shoulder", "clip": "shoulder", **waiting}, {"name": "Extend", "clip": "extend"},
                           {"name": "Extended", "clip": "extended", "frameRate": SLOW_FPS}, {"name": "Back", "clip": "back"},
                           {"name": "Hit", "clip": "hit"}],
                "transitions": [
                    # A hit always plays out, whatever the bat was doing: its end gives touches back.
                    {"from": "Shoulder", "to": "Hit", "conditions": [{"bool": "HitBall"}]},
                    {"from": "Back", "to": "Hit", "conditions": [{"bool": "HitBall"}]},
                    {"from": "Shoulder", "to": "Extend", "conditions": [{"bool": "ExtendBat"}]},
                    {"from": "Back", "to": "Extend", "conditions": [{"bool": "ExtendBat"}]},
                    {"from": "Extend", "to": "Hit", "conditions": [{"bool": "HitBall"}]},
                    {"from": "Extend", "to": "Back", "conditions": [{"bool": "BatToShoulder"}]},
                    {"from": "Extend", "to": "Extended", "exitTime": 1},
                    {"from": "Extended", "to": "Hit", "conditions": [{"bool": "HitBall"}]},
                    {"from": "Extended", "to": "Back", "conditions": [{"bool": "BatToShoulder"}]},
                    {"from": "Back", "to": "Shoulder", "exitTime": 1},
                    {"from": "Hit", "to": "Extended", "conditions": [{"bool": "ExtendBat"}], "exitTime": 1},
                    {"from": "Hit", "to": "Back", "conditions": [{"bool": "BatToShoulder"}], "exitTime": 1},
                ]}],
}

# ---- legs: standing, and walking in
legs_rest = {("LegLeft", "position.y"): T("LegLeft", "position.y", [(0, 92.5)]),
             ("LegRight", "position.y"): T("LegRight", "position.y", [(0, 92.5)]),
             ("LegLeft", "rotation.z"): T("LegLeft", "rotation.z", [(0, 0)]),
             ("LegRight", "rotation.z"): T("LegRight", "rotation.z", [(0, 0)])}
stand = clip(1.0, [], legs_rest, loop=True)
STEP = 0.26
go = clip(2 * STEP, [
    T("LegLeft", "position.y", [(0, 92.5), (STEP / 2, 114), (STEP, 92.5), (2 * STEP, 92.5)]),
    T("LegRight", "position.y", [(0, 92.5), (STEP, 92.5), (STEP * 1.5, 114), (2 * STEP, 92.5)]),
    T("LegLeft", "rotation.z", [(0, 0), (STEP / 2, -10), (STEP, 0), (2 * STEP, 0)]),
    T("LegRight", "rotation.z", [(0, 0), (STEP, 0), (STEP * 1.5, -10), (2 * STEP, 0)]),
], legs_rest, loop=True)
legs = {
    "name": "baseball_legs",
    "parameters": [{"name": n, "type": "bool"} for n in ("StartGo", "BackToStand")],
    "clips": {"stand": stand, "go": go},
    "layers": [{"name": "Legs", "default": "Stand",
                "states": [{"name": "Stand", "clip": "stand"}, {"name": "Go", "clip": "go"}],
                "transitions": [
                    {"from": "Stand", "to": "Go", "conditions": [{"bool": "StartGo"}]},
                    {"from": "Go", "to": "Stand", "conditions": [{"bool": "BackToStand"}]},
                ]}],
}

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "anim")
for name, ctrl in (("baseball_head", head), ("baseball_hand", hand), ("baseball_legs", legs)):
    with open(os.path.join(out, name + ".json"), "w") as f:
        f.write(json.dumps(ctrl, indent=1) + "\n")
