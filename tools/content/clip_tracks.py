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
