"""The pieces the clip generators build animator controllers from: keyed tracks, sprite tracks,
and clips that key, at rest, every property of their layer that they leave alone, so that no clip
inherits another's pose."""


def T(path, prop, keys, interp="bezier"):
    """A track of (time, value[, extra key fields]) keys; numbers interpolate, text and bools step."""
    ks = []
    for k in keys:
        d = {"t": round(k[0], 4), "v": k[1]}
        if len(k) > 2: d.update(k[2])
        ks.append(d)
    t = {"path": path, "property": prop, "keys": ks}
    if interp and not isinstance(keys[0][1], (str, bool)): t["interp"] = interp
    return t


def S(path, keys):
    """Sprite names change in steps."""
    return {"path": path, "property": "sprite", "keys": [{"t": round(t, 4), "v": v} for t, v in keys]}


def sc(x, y): return [x, y, 1]


def with_rest(length, tracks, rest, loop=False, events=None):
    """A clip of the tracks, and of each rest track whose property the tracks do not key."""
    keyed = {(t["path"], t["property"]) for t in tracks}
    c = {"length": length, "loop": loop,
         "tracks": tracks + [r for r in rest if (r["path"], r["property"]) not in keyed]}
    if events: c["events"] = events
    return c


def gusto_rest(with_root=True):
    """The mascot's rig at rest (its joints as the rig places them: the body 87.5 above the ground
    point, the legs 92.5, the head 187.5 above the body), for every property his clips animate."""
    rest = [T("", "position.x", [(0, 0)])] if with_root else []
    return rest + [
        T("Body", "position.y", [(0, 87.5)]),
        T("Body", "scale", [(0, sc(1, 1))]),
        T("Body", "rotation.z", [(0, 0)]),
        T("Body/Head", "rotation.z", [(0, 0)]),
        T("Body/Head", "position.y", [(0, 187.5)]),
        T("Body/ArmLeft", "rotation.z", [(0, 0)]),
        T("Body/ArmRight", "rotation.z", [(0, 0)]),
        S("Body/ArmLeft", [(0, "arm_left_down")]),
        S("Body/ArmRight", [(0, "arm_right_down")]),
        S("Body/Head/Mouth", [(0, "mouth_smile")]),
        T("LegLeft", "position.y", [(0, 92.5)]),
        T("LegRight", "position.y", [(0, 92.5)]),
        T("Shadow", "scale", [(0, sc(1, 1))]),
    ]


def gusto_breathing_tracks(length=3.0):
    """The mascot's idle: breathing, a little sway of head and arms, over one loop of `length`."""
    L = length
    return [
        T("Body", "scale", [(0, sc(1, 1)), (1.3, sc(1.015, 1.025)), (L, sc(1, 1))]),
        T("Body/Head", "position.y", [(0, 187.5), (1.3, 191.5), (L, 187.5)]),
        T("Body/Head", "rotation.z", [(0, 0), (0.9, 2.5), (2.1, -1.5), (L, 0)]),
        T("Body/ArmLeft", "rotation.z", [(0, 0), (1.3, -3), (L, 0)]),
        T("Body/ArmRight", "rotation.z", [(0, 0), (1.3, 3), (L, 0)]),
        T("Shadow", "scale", [(0, sc(1, 1)), (1.3, sc(1.02, 1)), (L, sc(1, 1))]),
    ]
