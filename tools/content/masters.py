"""Pictures cut from one master drawing.

A toy or a rocket is drawn whole in one SVG; each of its pieces is a top-level group with an id
and a box (data-box="x y width height", whole pixels of the drawing). A piece is rendered alone
with the box as its view box, so the pixel grid of every piece is the grid of the whole drawing
and the pieces put back at their boxes give the drawing again, pixel for pixel, when painted in
the drawing's order.
"""
import os
import re
import subprocess
import xml.etree.ElementTree as ET

from common import BuildError, render_svg, temp_dir
from pictures import UNSUPPORTED_SVG

SVG_NS = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG_NS)
# Antialiased edges reach a little past the shapes; a box keeps this much room around its piece.
BOX_MARGIN = 3


def _tag(element):
    return element.tag.split("}")[-1]


class Master:
    def __init__(self, path):
        self.path = path
        try:
            self.root = ET.parse(path).getroot()
        except ET.ParseError as e:
            raise BuildError("%s: %s" % (path, e))
        view = [float(v) for v in self.root.get("viewBox", "").replace(",", " ").split()]
        if len(view) != 4 or view[0] != 0 or view[1] != 0 or view[2] != int(view[2]) or view[3] != int(view[3]):
            raise BuildError("%s: the view box must be 0 0 WIDTH HEIGHT in whole pixels" % path)
        self.width, self.height = int(view[2]), int(view[3])
        self.groups = {}
        self.order = []
        self.defs = []
        self.stray = []
        for child in self.root:
            if _tag(child) == "g" and child.get("id"):
                self.groups[child.get("id")] = child
                self.order.append(child.get("id"))
            elif _tag(child) == "defs":
                self.defs.append(child)
            elif _tag(child) not in ("title", "desc"):
                self.stray.append(_tag(child))

    def group(self, gid):
        if gid not in self.groups:
            raise BuildError("%s: no group %r" % (self.path, gid))
        return self.groups[gid]

    def box(self, gid):
        text = self.group(gid).get("data-box")
        if not text:
            raise BuildError("%s: group %r has no data-box (run the fit command)" % (self.path, gid))
        x, y, w, h = (int(v) for v in text.split())
        return x, y, w, h

    def svg(self, ids, box=None, wrap=None, extra_defs=""):
        """The drawing of the groups `ids` (in drawing order) within `box` (the whole drawing
        when none). `wrap` may put attributes on a group wrapped around each piece (a filter)."""
        x, y, w, h = box or (0, 0, self.width, self.height)
        parts = []
        for gid in self.order:
            if gid not in ids:
                continue
            body = ET.tostring(self.groups[gid], encoding="unicode")
            parts.append("<g %s>%s</g>" % (wrap, body) if wrap else body)
        defs = "".join(ET.tostring(d, encoding="unicode") for d in self.defs)
        return ('<svg xmlns="%s" viewBox="%d %d %d %d" width="%d" height="%d"><defs>%s%s</defs>%s</svg>'
                % (SVG_NS, x, y, w, h, w, h, defs, extra_defs, "".join(parts)))


def lint(master):
    """A master is also loaded by the game's SVG reader in the content tests, and everything it
    paints must belong to a piece."""
    if master.stray:
        raise BuildError("%s: <%s> outside the pieces' groups would be in no picture" % (master.path, master.stray[0]))
    with open(master.path, encoding="utf-8") as f:
        found = UNSUPPORTED_SVG.search(f.read())
    if found:
        raise BuildError("%s uses <%s>, which the game's SVG loader cannot draw" % (master.path, found.group(1)))


def render(svg_text, out_png):
    """Renders a drawing at its own size to a PNG with a transparent background."""
    render_svg(svg_text, out_png)


def ink_box(svg_text):
    """The box (x, y, width, height) of the painted pixels of a drawing rendered at its own size,
    or None when nothing is painted."""
    with temp_dir() as tmp:
        png = os.path.join(tmp, "ink.png")
        render(svg_text, png)
        result = subprocess.run(["identify", "-format", "%@", png], stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True)
        size, x, y = result.stdout.strip().split("+")
        w, h = (int(v) for v in size.split("x"))
        return (int(x), int(y), w, h) if w and h else None


def fitted_box(ink, width, height):
    """The ink box grown by the margin, to an even width and height (so the centre falls on a
    whole pixel), kept within the drawing."""
    x, y, w, h = ink
    x0, y0 = max(0, x - BOX_MARGIN), max(0, y - BOX_MARGIN)
    x1, y1 = min(width, x + w + BOX_MARGIN), min(height, y + h + BOX_MARGIN)
    if (x1 - x0) % 2:
        x1 = x1 + 1 if x1 < width else x1
        x0 = x0 - 1 if (x1 - x0) % 2 and x0 > 0 else x0
    if (y1 - y0) % 2:
        y1 = y1 + 1 if y1 < height else y1
        y0 = y0 - 1 if (y1 - y0) % 2 and y0 > 0 else y0
    if (x1 - x0) % 2 or (y1 - y0) % 2:
        raise BuildError("cannot fit an even box within %dx%d (make the drawing one pixel larger)" % (width, height))
    return x0, y0, x1 - x0, y1 - y0


def check_inside(master, gid, box=None):
    """Fails when the piece paints outside its box (its data-box when none is given): the cut
    would lose part of it."""
    ink = ink_box(master.svg([gid]))
    if ink is None:
        raise BuildError("%s: group %r paints nothing" % (master.path, gid))
    x, y, w, h = box or master.box(gid)
    ix, iy, iw, ih = ink
    if ix < x or iy < y or ix + iw > x + w or iy + ih > y + h:
        raise BuildError("%s: group %r paints %dx%d+%d+%d, outside its box %dx%d+%d+%d (run the fit command)"
                         % (master.path, gid, iw, ih, ix, iy, w, h, x, y))


def set_boxes(path, boxes):
    """Writes data-box attributes into a master, leaving the rest of its text as it was."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for gid, box in boxes.items():
        pattern = re.compile(r'(<g\b[^>]*\bid="%s")( data-box="[^"]*")?' % re.escape(gid))
        if not pattern.search(text):
            raise BuildError("%s: no group %r" % (path, gid))
        text = pattern.sub(lambda m: m.group(1) + ' data-box="%d %d %d %d"' % box, text, count=1)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def reframe(path, margin):
    """Moves a master's drawing to leave `margin` pixels on every side (one more on the right or at
    the bottom for an even size) and sizes its view box to it. The move goes into a translation on
    each top-level group."""
    master = Master(path)
    ink = ink_box(master.svg(master.order))
    if ink is None:
        raise BuildError("%s paints nothing" % path)
    x, y, w, h = ink
    dx, dy = margin - x, margin - y
    # Even sizes put the picture's centre on a whole pixel, where its pivot goes.
    width, height = w + 2 * margin + (w % 2), h + 2 * margin + (h % 2)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r'(<svg\b[^>]*?)viewBox="[^"]*" width="[^"]*" height="[^"]*"',
                  lambda m: m.group(1) + 'viewBox="0 0 %d %d" width="%d" height="%d"' % (width, height, width, height),
                  text, count=1)

    def move(m):
        tag = m.group(0)
        old = re.search(r' transform="translate\((-?\d+) (-?\d+)\)"', tag)
        tx, ty = (int(old.group(1)), int(old.group(2))) if old else (0, 0)
        tag = re.sub(r' transform="[^"]*"', "", tag)
        if tx + dx or ty + dy:
            tag = tag[:-1] + ' transform="translate(%d %d)">' % (tx + dx, ty + dy)
        return tag

    text = re.sub(r'<g\b[^>]*\bid="[^"]*"[^>]*>', move, text)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
