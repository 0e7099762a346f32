"""The rocket models of the rocket activity, drawn from one recipe.

Every rocket stands on the same base frame (360 x 200: body, two fins, a middle fin and the
nozzle) and has three stages of its own width and heights: the lower stage, the middle stage with
a porthole, and the nose. Each stage carries a cream panel where the game writes the word. The
four crumble pieces are the base cut into four columns with broken edges, left to right, so the
pushes of the crash (left, a little left, none, right) send them apart.

`master(model)` gives the whole drawing with one top-level group per picture and the box of each
(x, y, width, height in the drawing's pixels, y down); `data(model)` the model's entry of the
"Rockets" data file. Pivots are taken at the centre of every picture: a stage's
"positionYInRocket" is the height of its centre above the base's centre.
"""

BASE_W, BASE_H = 360, 170
# Models with an assembled picture show it at the base's width and 1.9116 times that height,
# so their whole rocket must fit in that frame.
ASSEMBLED_RATIO = 1.9116
ASSEMBLED_MODELS = ("3", "4")
PANEL = {"face": "#FFF8E7", "edge": "#E8C98E"}
GLASS = {"rim": "#CCD6DD", "glass": "#88C9F9", "shine": "#FFFFFF"}
NOZZLE = {"base": "#66757F", "light": "#99AAB5"}
NOZZLE_GAP = 4  # between the nozzle's mouth and the base's bottom edge
# The crumble pieces: the columns' boxes in the base (x, width) and the broken edges between them.
CRUMBLE_BOXES = [(0, 120), (80, 120), (160, 120), (240, 120)]
CRACKS = [100, 180, 260]

MODELS = [
    {"id": "1", "body": "#DD2E44", "dark": "#BE1931", "fin": "#FFCC4D", "fin_dark": "#F4900C", "width": 216,
     "heights": [164, 184, 240], "nose": "cone"},
    {"id": "2", "body": "#55ACEE", "dark": "#3B88C3", "fin": "#DD2E44", "fin_dark": "#BE1931", "width": 224,
     "heights": [170, 184, 220], "nose": "dome"},
    {"id": "3", "body": "#77B255", "dark": "#5C913B", "fin": "#FFAC33", "fin_dark": "#F4900C", "width": 220,
     "heights": [146, 176, 196], "nose": "cone"},
    {"id": "4", "body": "#AA8DD8", "dark": "#9266CC", "fin": "#FFCC4D", "fin_dark": "#F4900C", "width": 212,
     "heights": [146, 176, 196], "nose": "dome"},
    {"id": "5", "body": "#FFAC33", "dark": "#F4900C", "fin": "#55ACEE", "fin_dark": "#3B88C3", "width": 204,
     "heights": [160, 184, 250], "nose": "cone"},
    {"id": "6", "body": "#E1E8ED", "dark": "#CCD6DD", "fin": "#DD2E44", "fin_dark": "#BE1931", "width": 224,
     "heights": [166, 180, 232], "nose": "dome", "stripe": "#DD2E44"},
]

PANEL_H = 76
RING_H = 16
RING_OUT = 6  # how far a ring stands out of the body on each side
NOSE_BODY_H = 104


def _panel(cx, cy, width):
    return (f'<rect x="{cx - width / 2}" y="{cy - PANEL_H / 2}" width="{width}" height="{PANEL_H}" rx="{PANEL_H / 2}" fill="{PANEL["edge"]}"/>'
            f'<rect x="{cx - width / 2 + 3}" y="{cy - PANEL_H / 2 + 2}" width="{width - 6}" height="{PANEL_H - 8}" rx="{PANEL_H / 2 - 4}" fill="{PANEL["face"]}"/>')


def _porthole(cx, cy, r):
    return (f'<circle cx="{cx}" cy="{cy}" r="{r + 8}" fill="{GLASS["rim"]}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{GLASS["glass"]}"/>'
            f'<path fill="{GLASS["shine"]}" opacity="0.8" d="M{cx - r * 0.62} {cy - r * 0.05} Q{cx - r * 0.6} {cy - r * 0.6} {cx - r * 0.05} {cy - r * 0.62} '
            f'L{cx - r * 0.05} {cy - r * 0.36} Q{cx - r * 0.36} {cy - r * 0.34} {cx - r * 0.36} {cy - r * 0.05} Z"/>')


def _cylinder(m, x, y, w, h):
    """A length of the rocket's body: shaded on the right, a soft highlight on the left, and a
    darker ring at the bottom, a little wider than the body, where it sits on the piece below."""
    body, dark = m["body"], m["dark"]
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="4" fill="{body}"/>'
            f'<rect x="{x + w - 22}" y="{y}" width="22" height="{h}" fill="{dark}"/>'
            f'<rect x="{x + 14}" y="{y + 10}" width="12" height="{h - RING_H - 20}" rx="6" fill="#FFFFFF" opacity="0.3"/>'
            f'<rect x="{x - RING_OUT}" y="{y + h - RING_H}" width="{w + 2 * RING_OUT}" height="{RING_H}" rx="{RING_H / 2}" fill="{dark}"/>')


def _stage(m, k, x, y):
    """Stage k (0 lower, 1 middle, 2 nose) with its top-left corner at (x, y). Returns the SVG and
    the panel's centre height above the stage's centre (for the label)."""
    w, h = m["width"], m["heights"][k]
    cx = x + w / 2
    fin, fin_dark = m["fin"], m["fin_dark"]
    stripe = m.get("stripe")
    parts = []
    if k < 2:
        parts.append(_cylinder(m, x, y, w, h))
        if stripe:
            parts.append(f'<rect x="{x}" y="{y + 4}" width="{w}" height="10" fill="{stripe}"/>')
        if k == 0:
            panel_y = y + (h - RING_H) / 2
        else:
            r = 26
            parts.append(_porthole(cx - 4, y + 18 + r, r))
            panel_y = y + h - RING_H - PANEL_H / 2 - 10
    else:
        top = y + h - NOSE_BODY_H
        if m["nose"] == "cone":
            parts.append(f'<path fill="{fin}" d="M{x} {top + 2} L{cx - 14} {y + 18} Q{cx} {y} {cx + 14} {y + 18} L{x + w} {top + 2} Z"/>')
            parts.append(f'<path fill="{fin_dark}" d="M{cx + 14} {y + 18} L{x + w} {top + 2} L{x + w - w * 0.3} {top + 2} Z"/>')
        else:
            knee = y + (top - y) * 0.45
            parts.append(f'<path fill="{fin}" d="M{x} {top + 2} C{x} {knee} {cx - w * 0.3} {y} {cx} {y} C{cx + w * 0.3} {y} {x + w} {knee} {x + w} {top + 2} Z"/>')
            parts.append(f'<path fill="{fin_dark}" d="M{cx + w * 0.12} {y + 1} C{cx + w * 0.34} {y + 6} {x + w} {knee} {x + w} {top + 2} '
                         f'L{x + w - w * 0.22} {top + 2} C{x + w - w * 0.22} {knee + 6} {cx + w * 0.26} {y + 14} {cx + w * 0.12} {y + 1} Z"/>')
        parts.append(f'<ellipse cx="{cx - w * 0.18}" cy="{top - (top - y) * 0.4}" rx="10" ry="16" fill="#FFFFFF" opacity="0.45"/>')
        parts.append(_cylinder(m, x, top, w, NOSE_BODY_H))
        panel_y = top + (NOSE_BODY_H - RING_H) / 2
    parts.append(_panel(cx - 4, panel_y, w - 64))
    return "".join(parts), (y + h / 2) - panel_y


def _base(m, x, y):
    w = m["width"]
    cx = x + BASE_W / 2
    left, right = cx - w / 2, cx + w / 2
    fin, fin_dark, body, dark = m["fin"], m["fin_dark"], m["body"], m["dark"]
    x1 = x + BASE_W
    parts = [
        # fins behind the body, their lower edges in shade
        f'<path fill="{fin}" d="M{left + 10} {y + 10} C{x + 40} {y + 30} {x + 8} {y + 90} {x + 8} {y + 146} Q{x + 8} {y + 166} {x + 28} {y + 160} L{left + 10} {y + 124} Z"/>',
        f'<path fill="{fin}" d="M{right - 10} {y + 10} C{x1 - 40} {y + 30} {x1 - 8} {y + 90} {x1 - 8} {y + 146} Q{x1 - 8} {y + 166} {x1 - 28} {y + 160} L{right - 10} {y + 124} Z"/>',
        f'<path fill="{fin_dark}" d="M{x + 8} {y + 134} L{x + 8} {y + 146} Q{x + 8} {y + 166} {x + 28} {y + 160} L{left + 10} {y + 124} L{left + 10} {y + 104} Z"/>',
        f'<path fill="{fin_dark}" d="M{x1 - 8} {y + 134} L{x1 - 8} {y + 146} Q{x1 - 8} {y + 166} {x1 - 28} {y + 160} L{right - 10} {y + 124} L{right - 10} {y + 104} Z"/>',
        # nozzle
        f'<path fill="{NOZZLE["base"]}" d="M{cx - 50} {y + 120} L{cx - 64} {y + 156} Q{cx - 66} {y + 166} {cx - 54} {y + 166} L{cx + 54} {y + 166} Q{cx + 66} {y + 166} {cx + 64} {y + 156} L{cx + 50} {y + 120} Z"/>',
        f'<rect x="{cx - 58}" y="{y + 142}" width="116" height="10" rx="5" fill="{NOZZLE["light"]}"/>',
        # body, rounded into the nozzle
        f'<path fill="{body}" d="M{left} {y} L{right} {y} L{right} {y + 88} Q{right} {y + 132} {right - 46} {y + 132} L{left + 46} {y + 132} Q{left} {y + 132} {left} {y + 88} Z"/>',
        f'<path fill="{dark}" d="M{right - 22} {y} L{right} {y} L{right} {y + 88} Q{right} {y + 120} {right - 22} {y + 130} Z"/>',
        f'<rect x="{left + 14}" y="{y + 10}" width="12" height="84" rx="6" fill="#FFFFFF" opacity="0.3"/>',
        f'<rect x="{left + 20}" y="{y + 98}" width="{w - 40}" height="14" rx="7" fill="{dark}"/>',
    ]
    if m.get("stripe"):
        parts.append(f'<rect x="{left}" y="{y + 36}" width="{w}" height="10" fill="{m["stripe"]}"/>')
    parts.append(f'<circle cx="{cx - 4}" cy="{y + 52}" r="18" fill="{fin}"/><circle cx="{cx - 4}" cy="{y + 52}" r="8" fill="{fin_dark}"/>')
    return "".join(parts)


def _crack_polygon(j, y):
    """Column j (0..3) of the base as a polygon whose sides between columns are broken zigzags;
    neighbours share the same zigzag, so the four columns make the whole base."""
    def edge(x_mid):
        steps = 8
        return [(x_mid + (12 if i % 2 else -10), y + BASE_H * i / steps) for i in range(steps + 1)]
    left = [(-10, y), (-10, y + BASE_H)] if j == 0 else edge(CRACKS[j - 1])
    right = [(BASE_W + 10, y), (BASE_W + 10, y + BASE_H)] if j == 3 else edge(CRACKS[j])
    return " ".join("%g,%g" % p for p in left + right[::-1])


def master(m):
    """The whole drawing of model m: (svg text, {group id: box}, {group id: label height})."""
    heights = m["heights"]
    height = BASE_H + sum(heights)
    base_y = height - BASE_H
    groups, boxes, labels = [], {}, {}
    groups.append('<g id="base">%s</g>' % _base(m, 0, base_y))
    boxes["base"] = (0, base_y, BASE_W, BASE_H)
    top = base_y
    for k, h in enumerate(heights):
        top -= h
        x = (BASE_W - m["width"]) // 2
        body, label = _stage(m, k, x, top)
        gid = "stage%d" % (k + 1)
        groups.append('<g id="%s">%s</g>' % (gid, body))
        boxes[gid] = (x - RING_OUT, top, m["width"] + 2 * RING_OUT, h)
        labels[gid] = label
    defs = []
    for j, (bx, bw) in enumerate(CRUMBLE_BOXES):
        gid = "crumble%d" % (j + 1)
        defs.append('<clipPath id="cut%d"><polygon points="%s"/></clipPath>' % (j + 1, _crack_polygon(j, base_y)))
        groups.append('<g id="%s"><g clip-path="url(#cut%d)">%s</g></g>' % (gid, j + 1, _base(m, 0, base_y)))
        boxes[gid] = (bx, base_y, bw, BASE_H)
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d" width="%d" height="%d"><defs>%s</defs>%s</svg>'
           % (BASE_W, height, BASE_W, height, "".join(defs), "".join(groups)))
    return svg, boxes, labels


def assembled_box(m):
    """The frame of the assembled pictures: the base's width, ASSEMBLED_RATIO times as high,
    standing on the base's bottom edge."""
    height = BASE_H + sum(m["heights"])
    frame_h = int(BASE_W * ASSEMBLED_RATIO)
    return 0, height - frame_h, BASE_W, frame_h


def data(m):
    _, boxes, labels = master(m)
    pieces = [{"image": "base", "size": [BASE_W, BASE_H], "positionYInRocket": 0, "labelRelativePosition": 0}]
    base_centre = boxes["base"][1] + BASE_H / 2
    for k in range(3):
        gid = "stage%d" % (k + 1)
        x, y, w, h = boxes[gid]
        pieces.append({"image": gid, "size": [w, h], "positionYInRocket": int(base_centre - (y + h / 2)),
                       "labelRelativePosition": round(labels[gid] / h, 4)})
    # The flame starts at the nozzle's mouth, 4 px above the base's bottom edge.
    return {"id": m["id"], "ignitionRelativePositionYInBase": round(-(BASE_H / 2 - NOZZLE_GAP) / BASE_H, 4), "pieces": pieces}
