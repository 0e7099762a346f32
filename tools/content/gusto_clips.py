#!/usr/bin/env python3
"""Writes the mascot's animator controller, assets/anim/gusto.json, from the poses below.

Joint positions are the rig's (Rigs/Gusto.json, built from art.json): the body's joint 87.5 above
the ground point, the legs' 92.5, the head's 187.5 above the body's. Every clip of the body layer
keys every property the layer animates (at rest where the clip leaves it alone), so no clip
inherits another's pose; the eyes blink on a layer of their own.

    python3 tools/content/gusto_clips.py [output.json]
"""
import json
import os
import sys

from clip_tracks import S, T, gusto_breathing_tracks, gusto_rest, sc, with_rest


def clip(length, tracks, loop=False, events=None):
    return with_rest(length, tracks, gusto_rest(True), loop, events)

# ---- idle: breathing, a little sway of head and arms
L = 3.0
idle = clip(L, gusto_breathing_tracks(L), loop=True)

# ---- walk in: four bouncy steps, then squash on the stop, stretch, a head tilt and settle
W, STEP, FROM = 0.96, 0.24, -1200.0
slope = 2 * (-FROM) / W  # eased out: fast start, soft arrival
body_y, legL, legR, lean, armL, armR, shadow = [], [], [], [], [], [], []
for i in range(4):
    t0, tm = i * STEP, i * STEP + STEP / 2
    body_y += [(t0, 87.5), (tm, 97)]
    shadow += [(t0, sc(1, 1)), (tm, sc(0.9, 1))]
    up, down = (legL, legR) if i % 2 == 0 else (legR, legL)
    up += [(t0, 92.5), (tm, 112), (t0 + STEP, 92.5)]
    s = 1 if i % 2 == 0 else -1
    lean += [(tm, 4 * s)]
    armL += [(tm, 14 * s)]
    armR += [(tm, 14 * s)]
E = 1.26
gusto_in = clip(E, [
    T("", "position.x", [(0, FROM, {"out": slope}), (W, 0, {"in": 0})]),
    T("Body", "position.y", body_y + [(W, 87.5), (W + 0.08, 82), (W + 0.18, 92), (E, 87.5)]),
    T("Body", "scale", [(0, sc(1, 1)), (W, sc(1, 1)), (W + 0.08, sc(1.09, 0.9)), (W + 0.18, sc(0.96, 1.06)), (E, sc(1, 1))]),
    T("Body", "rotation.z", [(0, 0)] + lean + [(W, 0)]),
    T("Body/Head", "rotation.z", [(0, 0), (W, 0), (W + 0.16, 7), (E, 0)]),
    T("Body/ArmLeft", "rotation.z", [(0, 0)] + armL + [(W, 0), (W + 0.08, -8), (E, 0)]),
    T("Body/ArmRight", "rotation.z", [(0, 0)] + armR + [(W, 0), (W + 0.08, 8), (E, 0)]),
    T("LegLeft", "position.y", legL + [(E, 92.5)]),
    T("LegRight", "position.y", [(0, 92.5)] + legR + [(E, 92.5)]),
    T("Shadow", "scale", shadow + [(W, sc(1, 1)), (W + 0.08, sc(1.08, 1)), (E, sc(1, 1))]),
], events=[{"t": E, "name": "Arrived"}])

# ---- wave: anticipation squash, arm up, three waves, mouth open, head tilted towards the hand
L = 2.0
wave_rot = [(0.0, 0)]
t = 0.2
for a in [16, -10, 16, -10, 16, -10]:
    wave_rot.append((t, a)); t += 0.24
wave_rot += [(1.75, 0)]
wave = clip(L, [
    T("Body", "scale", [(0, sc(1, 1)), (0.08, sc(1.05, 0.95)), (0.22, sc(0.98, 1.03)), (0.4, sc(1, 1)),
                        (1.8, sc(1, 1)), (1.88, sc(1.03, 0.97)), (L, sc(1, 1))]),
    T("Body", "rotation.z", [(0, 0), (0.4, -2.5), (1.0, 1.0), (1.6, -2.0), (L, 0)]),
    T("Body/Head", "rotation.z", [(0, 0), (0.3, -9), (1.0, -6), (1.6, -9), (1.95, 0)]),
    T("Body/ArmRight", "rotation.z", wave_rot),
    S("Body/ArmRight", [(0, "arm_right_down"), (0.08, "arm_right_wave"), (1.82, "arm_right_down")]),
    T("Body/ArmLeft", "rotation.z", [(0, 0), (0.4, -5), (1.6, -4), (L, 0)]),
    S("Body/Head/Mouth", [(0, "mouth_smile"), (0.12, "mouth_open"), (0.9, "mouth_smile"), (1.0, "mouth_open"), (1.7, "mouth_smile")]),
], events=[{"t": L, "name": "GestureDone"}])

# ---- one thumb up: wind-up, snap to the thumb with overshoot, proud head tilt
L = 1.3
thumbs = clip(L, [
    T("Body", "scale", [(0, sc(1, 1)), (0.1, sc(1.06, 0.94)), (0.22, sc(0.97, 1.05)), (0.38, sc(1, 1)), (L, sc(1, 1))]),
    T("Body/ArmRight", "rotation.z", [(0, 0), (0.1, 12), (0.2, -14), (0.32, 6), (0.44, 0), (1.1, 0), (L, 0)]),
    S("Body/ArmRight", [(0, "arm_right_down"), (0.12, "arm_right_thumb"), (1.18, "arm_right_down")]),
    T("Body/Head", "rotation.z", [(0, 0), (0.3, 8), (1.0, 6), (L, 0)]),
    T("Body/Head", "position.y", [(0, 187.5), (0.22, 193), (0.4, 187.5)]),
    S("Body/Head/Mouth", [(0, "mouth_smile"), (0.2, "mouth_open"), (0.7, "mouth_smile")]),
], events=[{"t": L, "name": "GestureDone"}])

# ---- two thumbs up: bigger, with a bounce on the spot
L = 1.5
thumbs2 = clip(L, [
    T("Body", "scale", [(0, sc(1, 1)), (0.1, sc(1.08, 0.92)), (0.24, sc(0.95, 1.07)), (0.4, sc(1.02, 0.98)), (0.52, sc(1, 1)), (L, sc(1, 1))]),
    T("Body", "position.y", [(0, 87.5), (0.1, 82), (0.24, 100), (0.4, 86), (0.52, 87.5)]),
    T("Body/ArmLeft", "rotation.z", [(0, 0), (0.1, -12), (0.22, 14), (0.34, -6), (0.46, 0)]),
    T("Body/ArmRight", "rotation.z", [(0, 0), (0.1, 12), (0.22, -14), (0.34, 6), (0.46, 0)]),
    S("Body/ArmLeft", [(0, "arm_left_down"), (0.12, "arm_left_thumb"), (1.36, "arm_left_down")]),
    S("Body/ArmRight", [(0, "arm_right_down"), (0.12, "arm_right_thumb"), (1.36, "arm_right_down")]),
    T("Body/Head", "rotation.z", [(0, 0), (0.3, 5), (0.7, -5), (1.1, 4), (L, 0)]),
    T("LegLeft", "position.y", [(0, 92.5), (0.24, 98), (0.4, 92.5)]),
    T("LegRight", "position.y", [(0, 92.5), (0.24, 98), (0.4, 92.5)]),
    T("Shadow", "scale", [(0, sc(1, 1)), (0.1, sc(1.06, 1)), (0.24, sc(0.9, 1)), (0.4, sc(1, 1))]),
    S("Body/Head/Mouth", [(0, "mouth_smile"), (0.16, "mouth_open"), (1.3, "mouth_smile")]),
], events=[{"t": L, "name": "GestureDone"}])

blink = {"length": 4.2, "loop": True, "tracks": [
    S("Body/Head/Eyes", [(0, "eyes_open"), (1.6, "eyes_closed"), (1.72, "eyes_open"),
                         (3.55, "eyes_closed"), (3.64, "eyes_open"), (3.76, "eyes_closed"), (3.86, "eyes_open")])]}

gestures = [("Wave", "Wave", "wave"), ("ThumbsUp", "ThumbsUp", "thumbs_up"), ("2ThumbsUp", "2ThumbsUp", "two_thumbs_up")]
trans = []
for state, trig, _ in gestures:  # a gesture asked for during the walk waits for the stop
    trans.append({"from": "GustoIn", "to": state, "conditions": [{"trigger": trig}], "exitTime": 1})
trans.append({"from": "GustoIn", "to": "Idle", "exitTime": 1})
for state, trig, _ in gestures:
    trans.append({"from": "Idle", "to": state, "conditions": [{"trigger": trig}]})
for state, _, _ in gestures:
    trans.append({"from": state, "to": "Idle", "exitTime": 1})

# Breathing moves under a pixel a frame: 20 pictures a second look the same. A waiting page goes
# still 10 s into a wait (a touch or a hint wakes him).
FRAME_RATE, REST = 20, 10.0

ctrl = {
    "name": "gusto",
    "parameters": [{"name": g[1], "type": "trigger"} for g in gestures],
    "clips": {"idle": idle, "gusto_in": gusto_in, "wave": wave, "thumbs_up": thumbs, "two_thumbs_up": thumbs2, "blink": blink},
    "layers": [
        {"name": "Body", "default": "Idle",
         "states": [{"name": "Idle", "clip": "idle", "frameRate": FRAME_RATE, "restAfter": REST}, {"name": "GustoIn", "clip": "gusto_in"}] +
                   [{"name": s, "clip": c} for s, _, c in gestures],
         "transitions": trans},
        {"name": "Eyes", "default": "Blink", "states": [{"name": "Blink", "clip": "blink", "restAfter": REST}]},
    ],
}
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "anim", "gusto.json")
with open(out, "w") as f:
    f.write(json.dumps(ctrl, indent=1) + "\n")
