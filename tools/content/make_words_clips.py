#!/usr/bin/env python3
"""Writes the make-words sheet's animator controller, assets/anim/make_words_sheet.json.

The flip clip clips the front picture away from the bottom up: it drives the Canvas component's
FlipCoefficient from 0 (at rest) to 2 (the clip window moved a whole picture up), turns the paper
curl over the picture's lower edge as it goes, rustles the paper at the start (PlaySound) and
ends with OnFlippingFinished, which sets StartFlip back to false.

    python3 tools/content/make_words_clips.py [output.json]
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "anim", "make_words_sheet.json")

FLIP_SECONDS = 0.9
# The picture's height in the sheet (the curl rides on the edge the clip uncovers).
PICTURE_HEIGHT = 386


def flip_clip():
    return {
        "length": FLIP_SECONDS,
        "tracks": [
            {"property": "field", "component": "Canvas", "field": "FlipCoefficient", "type": "float",
             "keys": [{"t": 0, "v": 0}, {"t": FLIP_SECONDS * 0.9, "v": 2}, {"t": FLIP_SECONDS, "v": 2}]},
            {"path": "Thing Panel/Curl", "property": "active",
             "keys": [{"t": 0, "v": True}, {"t": FLIP_SECONDS * 0.9, "v": False}]},
            {"path": "Thing Panel/Curl", "property": "position.y", "interp": "linear",
             "keys": [{"t": 0, "v": -PICTURE_HEIGHT / 2}, {"t": FLIP_SECONDS * 0.9, "v": PICTURE_HEIGHT / 2}]},
            {"path": "Thing Panel/Curl", "property": "scale.y", "interp": "linear",
             "keys": [{"t": 0, "v": 0.3}, {"t": FLIP_SECONDS * 0.45, "v": 1}, {"t": FLIP_SECONDS * 0.9, "v": 0.3}]},
        ],
        "events": [{"t": 0.05, "name": "PlaySound"}, {"t": FLIP_SECONDS, "name": "OnFlippingFinished"}],
    }


def idle_clip():
    return {"length": 1, "loop": True,
            "tracks": [{"path": "Thing Panel/Curl", "property": "active", "keys": [{"t": 0, "v": False}]}]}


def controller():
    return {
        "name": "make_words_sheet",
        "parameters": [{"name": "StartFlip", "type": "bool"}],
        "clips": {"idle": idle_clip(), "flip": flip_clip()},
        "layers": [{
            "name": "Base",
            "default": "Idle",
            "states": [{"name": "Idle", "clip": "idle"}, {"name": "Flip", "clip": "flip"}],
            "transitions": [
                {"from": "Idle", "to": "Flip", "conditions": [{"bool": "StartFlip"}]},
                {"from": "Flip", "to": "Idle", "conditions": [{"bool": "StartFlip", "equals": False}]},
            ],
        }],
    }


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else OUT
    with open(out, "w", encoding="utf-8") as f:
        json.dump(controller(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
