#!/usr/bin/env python3
"""Writes Gusto's controller for the bridge, assets/anim/gusto_blend.json, from the poses below.

The mascot's rig as in gusto_clips.py (the body's joint 87.5 above the ground point, the legs'
92.5, the head's 187.5 above the body's). The body layer stands still in the pose of the coming
mode (PreparedNormal: sneakers, PreparedFast: skateboard, neither: the cane) and walks while
PlaySlow (the cane), PlayNormal (sneakers) or PlayFast (the skateboard) is set; the walks loop,
so a crossing of any length stays in step. TutorialModeFinished is set by the game as soon as
Gusto stands on the bridge; before that he waves. The eyes blink on a layer of their own, calmly
(BlinkCaneSneakers) or screwed up against the wind (BlinkSkate).

A child who waits sees him wave or breathe for a few loops; then he stands still (his first
frame) until a touch or a hint wakes him. His breathing moves less than a pixel a frame: it is
drawn at 20 pictures a second.

    python3 tools/content/learn_to_blend_clips.py [output.json]
"""
import json
import os
import sys

from clip_tracks import S, T, gusto_rest, sc, with_rest


def clip(length, tracks, loop=True, events=None):
    return with_rest(length, tracks, gusto_rest(False), loop, events)

def breathing(L, lean=0.0, arm_right=0.0, arm_left=0.0):
    """Standing: breathing, a little sway of the head; arms and lean held as given."""
    return clip(L, [
        T("Body", "scale", [(0, sc(1, 1)), (L * 0.45, sc(1.015, 1.025)), (L, sc(1, 1))]),
        T("Body", "rotation.z", [(0, lean), (L, lean)]),
        T("Body/Head", "position.y", [(0, 187.5), (L * 0.45, 191.5), (L, 187.5)]),
        T("Body/Head", "rotation.z", [(0, 0), (L * 0.3, 2.5), (L * 0.7, -1.5), (L, 0)]),
        T("Body/ArmLeft", "rotation.z", [(0, arm_left), (L * 0.45, arm_left - 3), (L, arm_left)]),
        T("Body/ArmRight", "rotation.z", [(0, arm_right), (L * 0.45, arm_right + 3), (L, arm_right)]),
        T("Shadow", "scale", [(0, sc(1, 1)), (L * 0.45, sc(1.02, 1)), (L, sc(1, 1))]),
    ])

def walk(step, lift, bounce, lean, swing, cane=False):
    """Two steps per loop: each foot lifts in turn, the body bobs, the arms swing (the right arm
    with the cane plants it with every step instead)."""
    L = 2 * step
    body_y, legL, legR, armL, armR, shadow, rot = [], [], [], [], [], [], []
    for i in range(2):
        t0, tm = i * step, i * step + step / 2
        body_y += [(t0, 87.5), (tm, 87.5 + bounce)]
        shadow += [(t0, sc(1, 1)), (tm, sc(0.92, 1))]
        up = legL if i == 0 else legR
        up += [(t0, 92.5), (tm, 92.5 + lift), (t0 + step, 92.5)]
        s = 1 if i == 0 else -1
        rot += [(t0, lean), (tm, lean + 2.5 * s)]
        armL += [(tm, swing * s)]
        armR += [(tm, (4 if cane else -swing) * s)]
    return clip(L, [
        T("Body", "position.y", body_y + [(L, 87.5)]),
        T("Body", "rotation.z", rot + [(L, lean)]),
        T("Body/Head", "rotation.z", [(0, 0), (step, -2), (L, 0)]),
        T("Body/ArmLeft", "rotation.z", [(0, 0)] + armL + [(L, 0)]),
        T("Body/ArmRight", "rotation.z", [(0, 0)] + armR + [(L, 0)]),
        T("LegLeft", "position.y", legL + [(L, 92.5)]),
        T("LegRight", "position.y", [(0, 92.5)] + legR + [(L, 92.5)]),
        T("Shadow", "scale", shadow + [(L, sc(1, 1))]),
    ])

# ---- standing before a crossing, in the coming mode's pose
idle_cane = breathing(3.0, arm_right=4)
idle_sneakers = breathing(2.4, arm_left=-6, arm_right=6)
idle_skate = breathing(2.0, lean=-4, arm_left=-20, arm_right=20)

# ---- the three crossings
walk_slow = walk(step=0.6, lift=14, bounce=6, lean=-2, swing=8, cane=True)
walk_normal = walk(step=0.3, lift=22, bounce=10, lean=-4, swing=18)
L = 0.4
ride = clip(L, [
    # Crouched on the board, leaning into the ride, arms out for balance, a rumble of the wheels.
    T("Body", "position.y", [(0, 80), (L / 2, 83), (L, 80)]),
    T("Body", "rotation.z", [(0, -9), (L / 2, -8), (L, -9)]),
    T("Body", "scale", [(0, sc(1.03, 0.96)), (L, sc(1.03, 0.96))]),
    T("Body/Head", "rotation.z", [(0, 6), (L, 6)]),
    T("Body/ArmLeft", "rotation.z", [(0, -40), (L / 2, -36), (L, -40)]),
    T("Body/ArmRight", "rotation.z", [(0, 40), (L / 2, 44), (L, 40)]),
    S("Body/Head/Mouth", [(0, "mouth_open")]),
    T("LegLeft", "position.y", [(0, 88), (L, 88)]),
    T("LegRight", "position.y", [(0, 88), (L, 88)]),
])

# ---- before the bridge: a wave
L = 2.0
wave_rot = [(0.0, 0)]
t = 0.2
for a in [16, -10, 16, -10, 16, -10]:
    wave_rot.append((t, a)); t += 0.24
wave_rot += [(1.75, 0)]
hello = clip(L, [
    T("Body/ArmRight", "rotation.z", wave_rot),
    S("Body/ArmRight", [(0, "arm_right_down"), (0.08, "arm_right_wave"), (1.82, "arm_right_down")]),
    S("Body/Head/Mouth", [(0, "mouth_smile"), (0.12, "mouth_open"), (0.9, "mouth_smile")]),
])

blink_calm = {"length": 4.2, "loop": True, "tracks": [
    S("Body/Head/Eyes", [(0, "eyes_open"), (1.6, "eyes_closed"), (1.72, "eyes_open"),
                         (3.55, "eyes_closed"), (3.64, "eyes_open"), (3.76, "eyes_closed"), (3.86, "eyes_open")])]}
blink_wind = {"length": 1.2, "loop": True, "tracks": [
    S("Body/Head/Eyes", [(0, "eyes_closed"), (0.5, "eyes_open"), (0.62, "eyes_closed"), (0.74, "eyes_open"),
                         (0.86, "eyes_closed")])]}

# Seconds of waiting before the waving, the breathing and the blinking rest.
REST = 10.0
BREATHING_FPS = 20


def when(name, value=True):
    return {"bool": name, "equals": value}

moving = ["PlaySlow", "PlayNormal", "PlayFast"]
trans = [
    {"from": "*", "to": "WalkSlow", "conditions": [when("PlaySlow")]},
    {"from": "*", "to": "WalkNormal", "conditions": [when("PlayNormal")]},
    {"from": "*", "to": "Ride", "conditions": [when("PlayFast")]},
    {"from": "Hello", "to": "IdleCane", "conditions": [when("TutorialModeFinished")]},
]
# Standing: the pose of the coming mode, whichever walk has just ended.
for state, flag in [("WalkSlow", "PlaySlow"), ("WalkNormal", "PlayNormal"), ("Ride", "PlayFast"),
                    ("IdleCane", None), ("IdleSneakers", None), ("IdleSkate", None)]:
    stop = [when(flag, False)] if flag else []
    if state != "IdleSkate":
        trans.append({"from": state, "to": "IdleSkate", "conditions": stop + [when("PreparedFast")]})
    if state != "IdleSneakers":
        trans.append({"from": state, "to": "IdleSneakers",
                      "conditions": stop + [when("PreparedNormal"), when("PreparedFast", False)]})
    if state != "IdleCane":
        trans.append({"from": state, "to": "IdleCane",
                      "conditions": stop + [when("PreparedNormal", False), when("PreparedFast", False)]})

ctrl = {
    "name": "gusto_blend",
    "parameters": [{"name": n, "type": "bool"} for n in
                   moving + ["PreparedNormal", "PreparedFast", "TutorialModeFinished", "BlinkCaneSneakers", "BlinkSkate"]],
    "clips": {"hello": hello, "idle_cane": idle_cane, "idle_sneakers": idle_sneakers, "idle_skate": idle_skate,
              "walk_slow": walk_slow, "walk_normal": walk_normal, "ride": ride,
              "blink_calm": blink_calm, "blink_wind": blink_wind},
    "layers": [
        {"name": "Body", "default": "Hello",
         "states": [{"name": "Hello", "clip": "hello", "restAfter": REST}]
                   + [{"name": n, "clip": c, "frameRate": BREATHING_FPS, "restAfter": REST} for n, c in
                      [("IdleCane", "idle_cane"), ("IdleSneakers", "idle_sneakers"), ("IdleSkate", "idle_skate")]] + [
                    {"name": "WalkSlow", "clip": "walk_slow"}, {"name": "WalkNormal", "clip": "walk_normal"},
                    {"name": "Ride", "clip": "ride"}],
         "transitions": trans},
        {"name": "Eyes", "default": "BlinkCaneSneakers",
         "states": [{"name": "BlinkCaneSneakers", "clip": "blink_calm", "restAfter": REST},
                    {"name": "BlinkSkate", "clip": "blink_wind", "restAfter": REST}],
         "transitions": [
             {"from": "*", "to": "BlinkSkate", "conditions": [when("BlinkSkate")]},
             {"from": "*", "to": "BlinkCaneSneakers", "conditions": [when("BlinkCaneSneakers"), when("BlinkSkate", False)]},
         ]},
    ],
}
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "anim", "gusto_blend.json")
with open(out, "w") as f:
    f.write(json.dumps(ctrl, indent=1) + "\n")
