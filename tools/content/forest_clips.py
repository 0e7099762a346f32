#!/usr/bin/env python3
"""Writes the magic forest's animator controllers into assets/anim/:

- forest_pot_left.json, forest_pot_right.json: a pot idle, bubbling (its bubbles rise) and
  pouring (it tilts towards the cauldron, left pots clockwise, right pots the other way, while the
  stream runs), on the bools "StartBubble", "StartPouring" and "BackToIdle";
- forest_soup_<colour>.json (green, the soup before any pour, then the pots' yellow, pink, blue
  and brown): the soup idles bubbling and, on "StartSpin", stirs for 3 s and ends with the event
  "StopSpin"; "BackToIdle" returns to the idle. The frames step through the soup's SpriteChange
  (SpriteName, SpriteId), which Sprite2DAnimation2 shows;
- forest_wizard.json: Gusto the wizard hidden, appearing in a puff (event "HasAppeared"), shown
  bobbing, and vanishing (event "HasDisappeared"), on the bools "StartAppear" and
  "StartDisappear".

A child who waits sees the soup and the pots bubble for a few loops; then they hold still (each
loop's first frame) until a touch or a hint wakes them. The wizard's slow bob moves less than a
pixel a frame: it is drawn at 20 pictures a second.

    python3 tools/content/forest_clips.py
"""
import json
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "anim")


# Seconds of waiting before the bubbling rests.
REST = 10.0
BOB_FPS = 20


def T(path, prop, keys, interp=None):
    t = {"path": path, "property": prop, "keys": [{"t": round(k[0], 4), "v": k[1]} for k in keys]}
    if interp: t["interp"] = interp
    return t


def F(path, component, field, kind, keys):
    # Frames step: an id between two keys would name no picture.
    t = {"path": path, "property": "field", "component": component, "field": field, "type": kind,
         "keys": [{"t": round(t, 4), "v": v} for t, v in keys]}
    if kind == "float": t["interp"] = "step"
    return t


def sc(s): return [s, s, 1]


def bools(*names):
    return [{"name": n, "type": "bool"} for n in names]


def pot(side):
    sign = -1 if side == "left" else 1
    tilt = 80 * sign

    def rest(skip=()):
        r = {
            ("", "rotation.z"): T("", "rotation.z", [(0, 0)]),
            ("Bubbles", "active"): T("Bubbles", "active", [(0, False)]),
            ("Stream", "active"): T("Stream", "active", [(0, False)]),
        }
        return [v for k, v in r.items() if k not in skip]

    def bubble_track(name, x, delay):
        keys_y = [(0, 40), (delay, 40), (delay + 0.9, 150), (1.8, 150)]
        keys_a = [(0, 0), (delay, 1), (delay + 0.9, 0), (1.8, 0)]
        return [T(f"Bubbles/{name}", "position", [(t, [x, y, 0]) for t, y in keys_y]),
                T(f"Bubbles/{name}", "alpha", keys_a)]

    bubble_tracks = [T("Bubbles", "active", [(0, True)]),
                     T("", "rotation.z", [(0, 0), (0.45, 3), (0.9, 0), (1.35, -3), (1.8, 0)], "bezier")]
    bubble_tracks += bubble_track("B1", -30, 0.0) + bubble_track("B2", 20, 0.5) + bubble_track("B3", 45, 0.9)
    pour_tracks = [T("", "rotation.z", [(0, 0), (0.3, tilt), (1.2, tilt), (1.5, 0)], "bezier"),
                   T("Stream", "active", [(0, False), (0.35, True), (1.15, False)]),
                   T("Stream", "rotation.z", [(0, -tilt)])]
    return {
        "name": f"forest_pot_{side}",
        "parameters": bools("StartBubble", "StartPouring", "BackToIdle"),
        "clips": {
            "idle": {"length": 1, "loop": True, "tracks": rest()},
            "bubble": {"length": 1.8, "loop": True,
                       "tracks": bubble_tracks + rest({("", "rotation.z"), ("Bubbles", "active")})},
            "pour": {"length": 1.5, "tracks": pour_tracks + [T("Bubbles", "active", [(0, False)])]},
        },
        "layers": [{
            "name": "Base", "default": "Idle",
            "states": [{"name": "Idle", "clip": "idle"}, {"name": "Bubble", "clip": "bubble", "restAfter": REST},
                       {"name": "Pouring", "clip": "pour"}],
            "transitions": [
                {"from": "*", "to": "Idle", "conditions": [{"bool": "BackToIdle"}]},
                {"from": "*", "to": "Bubble", "conditions": [{"bool": "StartBubble"}]},
                {"from": "*", "to": "Pouring", "conditions": [{"bool": "StartPouring"}]},
            ]}],
    }


def soup(colour):
    name = f"soup_{colour}"
    frame = lambda t, i: (t, float(i))
    idle = [F("Soup", "SpriteChange", "SpriteName", "string", [(0, name)]),
            F("Soup", "SpriteChange", "IsActive", "bool", [(0, True)]),
            F("Soup", "SpriteChange", "SpriteId", "float", [frame(0, 1), frame(0.4, 2), frame(0.8, 3), frame(1.2, 3)]),
            T("Ladle", "position", [(0, [60, 150, 0])]),
            T("Ladle", "rotation.z", [(0, -20)])]
    # The stir: the frames run fast and the ladle goes round the soup four times.
    length, step = 3.0, 0.15
    ids = [frame(i * step, i % 3 + 1) for i in range(int(length / step))] + [frame(length, 1)]
    path = []
    for i in range(25):
        t = length * i / 24
        a = 2 * math.pi * 4 * i / 24
        path.append((t, [round(90 * math.cos(a), 1), round(150 + 22 * math.sin(a), 1), 0]))
    spin = [F("Soup", "SpriteChange", "SpriteName", "string", [(0, name)]),
            F("Soup", "SpriteChange", "IsActive", "bool", [(0, True)]),
            F("Soup", "SpriteChange", "SpriteId", "float", ids),
            T("Ladle", "position", path),
            T("Ladle", "rotation.z", [(0, -20), (0.75, 20), (1.5, -20), (2.25, 20), (3.0, -20)], "bezier"),
            T("Soup", "scale", [(0, sc(1)), (0.5, sc(1.06)), (1.0, sc(1)), (1.5, sc(1.06)), (2.0, sc(1)),
                                 (2.5, sc(1.06)), (3.0, sc(1))], "bezier")]
    return {
        "name": f"forest_{name}",
        "parameters": bools("StartSpin", "BackToIdle"),
        "clips": {
            "idle": {"length": 1.2, "loop": True, "tracks": idle + [T("Soup", "scale", [(0, sc(1))])]},
            "spin": {"length": length, "tracks": spin, "events": [{"t": length, "name": "StopSpin"}]},
        },
        "layers": [{
            "name": "Base", "default": "Idle",
            "states": [{"name": "Idle", "clip": "idle", "restAfter": REST}, {"name": "Spin", "clip": "spin"}],
            "transitions": [
                {"from": "*", "to": "Idle", "conditions": [{"bool": "BackToIdle"}]},
                {"from": "Idle", "to": "Spin", "conditions": [{"bool": "StartSpin"}]},
            ]}],
    }


def wizard():
    hidden = [T("Body", "active", [(0, False)]), T("Puff", "active", [(0, False)])]
    appear = [T("Puff", "active", [(0, True), (0.8, False)]),
              T("Puff", "scale", [(0, sc(0.2)), (0.5, sc(1.3)), (0.8, sc(1.5))]),
              T("Puff", "alpha", [(0, 1), (0.35, 1), (0.8, 0)]),
              T("Body", "active", [(0, False), (0.25, True)]),
              T("Body", "scale", [(0, sc(0.3)), (0.25, sc(0.3)), (0.55, sc(1.06)), (0.75, sc(1))], "bezier"),
              T("Body", "position.y", [(0, 0)])]
    shown = [T("Body", "active", [(0, True)]), T("Puff", "active", [(0, False)]),
             T("Body", "scale", [(0, sc(1))]),
             T("Body", "position.y", [(0, 0), (1, 10), (2, 0)], "bezier")]
    vanish = [T("Puff", "active", [(0, True), (0.9, False)]),
              T("Puff", "scale", [(0, sc(0.3)), (0.45, sc(1.3)), (0.9, sc(1.5))]),
              T("Puff", "alpha", [(0, 1), (0.45, 1), (0.9, 0)]),
              T("Body", "scale", [(0, sc(1)), (0.15, sc(1.06)), (0.45, sc(0.2))], "bezier"),
              T("Body", "active", [(0, True), (0.45, False)]),
              T("Body", "position.y", [(0, 0)])]
    return {
        "name": "forest_wizard",
        "parameters": bools("StartAppear", "StartDisappear"),
        "clips": {
            "hidden": {"length": 1, "loop": True, "tracks": hidden},
            "appear": {"length": 1.0, "tracks": appear, "events": [{"t": 1.0, "name": "HasAppeared"}]},
            "shown": {"length": 2, "loop": True, "tracks": shown},
            "vanish": {"length": 0.9, "tracks": vanish, "events": [{"t": 0.9, "name": "HasDisappeared"}]},
        },
        "layers": [{
            "name": "Base", "default": "Hidden",
            "states": [{"name": "Hidden", "clip": "hidden"}, {"name": "Appear", "clip": "appear"},
                       {"name": "Shown", "clip": "shown", "frameRate": BOB_FPS}, {"name": "Disappear", "clip": "vanish"}],
            "transitions": [
                {"from": "Hidden", "to": "Appear", "conditions": [{"bool": "StartAppear"}]},
                {"from": "Appear", "to": "Disappear", "conditions": [{"bool": "StartDisappear"}]},
                {"from": "Appear", "to": "Shown", "exitTime": 1},
                {"from": "Shown", "to": "Disappear", "conditions": [{"bool": "StartDisappear"}]},
                {"from": "Disappear", "to": "Hidden", "exitTime": 1},
            ]}],
    }


def write(name, doc):
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    write("forest_pot_left", pot("left"))
    write("forest_pot_right", pot("right"))
    for colour in ["green", "yellow", "pink", "blue", "brown"]:
        write(f"forest_soup_{colour}", soup(colour))
    write("forest_wizard", wizard())


if __name__ == "__main__":
    main()
