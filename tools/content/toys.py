"""The toys of the workshop: the catalogue "RewardsData" and every toy's pictures.

Each toy is one master drawing (assets/pictures/toys/) whose six top-level groups "part1" to
"part6" are its parts, painted in file order. From it come, in "Images/_RewWorkshop/Reward<id>/":
  part<n>    the part alone, cut at its box
  outline    the blueprint shown where parts are still missing: every part's silhouette, pale
             with a darker rim, so the child sees the shape of the missing piece
  assembled  the whole toy in colour (the garage)
  blueprint  the toy's card on the select-toy page: white-rimmed silhouettes on blueprint blue

The catalogue's numbers follow from the drawing: "contourSize" is the drawing's size in pixels
(the outline is drawn pixel-perfect at that size) and a part's "location" is the centre of its
box, x from the drawing's left edge and y up from its bottom edge, so that a part placed with its
centre at (x - W/2, y) from the outline's bottom centre lands exactly where it was drawn. "depth"
is the paint order. The file assets/data/RewardsData.json is written by
    python3 tools/content/toys.py fit
after a drawing changes (it also fits the boxes), and the build fails when the two disagree.
"""
import base64
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import masters  # noqa: E402
from common import ASSETS_DIR, BuildError, digest, read_tsv, run  # noqa: E402

TOYS_DIR = os.path.join(ASSETS_DIR, "pictures", "toys")
TOY_TABLE = os.path.join(TOYS_DIR, "toys.tsv")
DATA_FILE = os.path.join(ASSETS_DIR, "data", "RewardsData.json")
FOLDER = "Images/_RewWorkshop/Reward%s"
PART_IDS = [str(n) for n in range(1, 7)]
RECIPE = "toy-1"
# Room around a toy's drawing: its outline picture is this much larger than the toy.
FRAME_MARGIN = 8

OUTLINE = {"fill": "#DCEEFB", "rim": "#88C9F9", "rim_width": 5}
CARD_SIZE = 440
CARD_MARGIN = 56
CARD = {"face": "#55ACEE", "lip": "#3B88C3", "grid": "#88C9F9", "fill": "#3B88C3", "rim": "#FFFFFF", "rim_width": 7}


def load_table(path=TOY_TABLE):
    toys = []
    for number, cols in read_tsv(path):
        if len(cols) != 3:
            raise BuildError("%s:%d: expected id, name and drawing" % (path, number))
        toys.append({"id": cols[0], "name": cols[1], "master": os.path.join(TOYS_DIR, cols[2])})
    ids = [t["id"] for t in toys]
    if len(set(ids)) != len(ids):
        raise BuildError("%s: a toy id is used twice" % path)
    return toys


def load_master(toy):
    master = masters.Master(toy["master"])
    wanted = ["part" + n for n in PART_IDS]
    if sorted(master.order) != sorted(wanted):
        raise BuildError("%s: expected the groups %s, found %s" % (toy["master"], ", ".join(wanted), ", ".join(master.order)))
    masters.lint(master)
    return master


def catalogue_entry(toy, master):
    pieces = []
    for n in PART_IDS:
        x, y, w, h = master.box("part" + n)
        pieces.append({"id": n, "image": "part" + n, "depth": master.order.index("part" + n) + 1,
                       "location": [x + w // 2, master.height - (y + h // 2)]})
    return {"id": toy["id"], "name": toy["name"], "contourSize": [master.width, master.height], "pieces": pieces}


def catalogue(toys=None):
    return [catalogue_entry(t, load_master(t)) for t in (toys or load_table())]


def format_data(entries):
    """Indented JSON with the short number arrays kept on one line, for readable diffs."""
    text = json.dumps(entries, indent=2, ensure_ascii=False)
    return re.sub(r"\[\s+(-?[\d.]+),\s+(-?[\d.]+)\s+\]", r"[\1, \2]", text) + "\n"


def check_data(toys):
    """The committed catalogue must say what the drawings say."""
    with open(DATA_FILE, encoding="utf-8") as f:
        committed = json.load(f)
    if committed != catalogue(toys):
        raise BuildError("%s does not match the toy drawings: run python3 tools/content/toys.py fit" % DATA_FILE)


def _silhouette_filter(fid, width, height, colours):
    """Paints its element's shape in one colour with a rim of another, 1 px inside the shape so
    that a part drawn over it leaves no edge of it showing."""
    return ('<filter id="%s" filterUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">'
            '<feMorphology in="SourceAlpha" operator="erode" radius="1" result="shape"/>'
            '<feMorphology in="SourceAlpha" operator="erode" radius="%d" result="inner"/>'
            '<feFlood flood-color="%s"/><feComposite in2="shape" operator="in" result="rim"/>'
            '<feFlood flood-color="%s"/><feComposite in2="inner" operator="in" result="fill"/>'
            '<feMerge><feMergeNode in="rim"/><feMergeNode in="fill"/></feMerge></filter>'
            % (fid, width, height, colours["rim_width"], colours["rim"], colours["fill"]))


def outline_svg(master):
    return master.svg(master.order, wrap='filter="url(#outline)"',
                      extra_defs=_silhouette_filter("outline", master.width, master.height, OUTLINE))


def blueprint_svg(master):
    size, inner = CARD_SIZE, CARD_SIZE - 2 * CARD_MARGIN
    scale = min(inner / master.width, inner / master.height)
    dx = (size - master.width * scale) / 2
    dy = (size - 8 - master.height * scale) / 2
    grid = "".join('<rect x="%d" y="16" width="3" height="%d" fill="%s"/>' % (x, size - 40, CARD["grid"])
                   for x in range(56, size - 20, 48))
    grid += "".join('<rect x="16" y="%d" width="%d" height="3" fill="%s"/>' % (y, size - 32, CARD["grid"])
                    for y in range(56, size - 30, 48))
    toy = master.svg(master.order, wrap='filter="url(#card)"',
                     extra_defs=_silhouette_filter("card", master.width, master.height, CARD))
    body = toy[toy.index("</defs>") + len("</defs>"):-len("</svg>")]
    defs = toy[toy.index("<defs>"):toy.index("</defs>") + len("</defs>")]
    return ('<svg xmlns="%s" viewBox="0 0 %d %d" width="%d" height="%d">%s'
            '<rect x="0" y="8" width="%d" height="%d" rx="44" fill="%s"/>'
            '<rect x="0" y="0" width="%d" height="%d" rx="44" fill="%s"/>'
            '<g opacity="0.45">%s</g>'
            '<g transform="translate(%.3f %.3f) scale(%.5f)">%s</g></svg>'
            % (masters.SVG_NS, size, size, size, size, defs, size, size - 8, CARD["lip"], size, size - 8, CARD["face"],
               grid, dx, dy, scale, body))


def _build(master_path, kind, out_png):
    toy_master = masters.Master(master_path)
    if kind == "outline":
        svg = outline_svg(toy_master)
    elif kind == "assembled":
        svg = toy_master.svg(toy_master.order)
    elif kind == "blueprint":
        svg = blueprint_svg(toy_master)
    else:
        masters.check_inside(toy_master, kind)
        svg = toy_master.svg([kind], toy_master.box(kind))
    masters.render(svg, out_png)


def plan(out, pending):
    """(label, [(output, key)], work, args) for every toy picture not yet up to date, after
    checking the committed catalogue against the drawings."""
    toys = load_table()
    check_data(toys)
    jobs = []
    for toy in toys:
        load_master(toy)
        base = digest(RECIPE, "file:" + toy["master"], "file:" + __file__, "file:" + masters.__file__)
        for kind in ["part" + n for n in PART_IDS] + ["outline", "assembled", "blueprint"]:
            rel = "%s/%s.png" % (FOLDER % toy["id"], kind)
            key = digest(base, kind)
            if pending(rel, key):
                jobs.append(("toy %s %s" % (toy["id"], kind), [(rel, key)], _build, (toy["master"], kind, os.path.join(out, rel))))
    return jobs


def _png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def _data_uri(path):
    with open(path, "rb") as f:
        return "data:image/png;base64," + base64.b64encode(f.read()).decode()


def from_data_svg(out, entry, installed):
    """The workshop's drawing of a toy from the catalogue and the built pictures alone: the
    outline with its bottom centre at the origin, each installed part centred at
    (r.x * W - W / 2, r.y * H) with r = location / contourSize (y up)."""
    folder = os.path.join(out, FOLDER % entry["id"])
    outline = os.path.join(folder, "outline.png")
    w, h = _png_size(outline)
    images = ['<image x="0" y="0" width="%d" height="%d" href="%s"/>' % (w, h, _data_uri(outline))]
    for piece in sorted(entry["pieces"], key=lambda p: p["depth"]):
        if piece["id"] not in installed:
            continue
        png = os.path.join(folder, piece["image"] + ".png")
        pw, ph = _png_size(png)
        cx = piece["location"][0] / entry["contourSize"][0] * w - w / 2
        cy = piece["location"][1] / entry["contourSize"][1] * h
        # Back from the outline's bottom-centre, y-up frame to the picture's top-left, y-down one.
        images.append('<image x="%.2f" y="%.2f" width="%d" height="%d" href="%s"/>'
                      % (cx + w / 2 - pw / 2, h - cy - ph / 2, pw, ph, _data_uri(png)))
    return '<svg xmlns="%s" viewBox="0 0 %d %d" width="%d" height="%d">%s</svg>' % (masters.SVG_NS, w, h, w, h, "".join(images))


def review(out, review_dir, contact_sheet):
    toys = load_table()
    with open(os.path.join(out, "RewardsData.json"), encoding="utf-8") as f:
        entries = {e["id"]: e for e in json.load(f)}
    for kind in ("assembled", "outline", "blueprint"):
        pngs = [os.path.join(out, FOLDER % t["id"], kind + ".png") for t in toys]
        contact_sheet(pngs, [t["name"] for t in toys], os.path.join(review_dir, "toys_%s.png" % kind), columns=4, cell=300)
    parts = [(os.path.join(out, FOLDER % t["id"], "part%s.png" % n), "%s %s" % (t["name"], n)) for t in toys for n in PART_IDS]
    contact_sheet([p for p, _ in parts], [label for _, label in parts], os.path.join(review_dir, "toys_parts.png"),
                  columns=6, cell=200)
    # Put together from the data, as the workshop will: whole, and half built.
    made, labels = [], []
    tmp_dir = os.path.join(review_dir, "toys_from_data")
    os.makedirs(tmp_dir, exist_ok=True)
    for t in toys:
        for name, installed in (("whole", PART_IDS), ("half", ["1", "3", "5"])):
            png = os.path.join(tmp_dir, "%s_%s.png" % (t["id"], name))
            masters.render(from_data_svg(out, entries[t["id"]], installed), png)
            made.append(png)
            labels.append("%s %s" % (t["name"], name))
    contact_sheet(made, labels, os.path.join(review_dir, "toys_from_data.png"), columns=4, cell=300)


def fit():
    """Frames every drawing, fits every part's box to what it paints and rewrites the catalogue
    to match."""
    toys = load_table()
    for toy in toys:
        masters.reframe(toy["master"], FRAME_MARGIN)
        master = masters.Master(toy["master"])
        boxes = {}
        for gid in master.order:
            ink = masters.ink_box(master.svg([gid]))
            if ink is None:
                raise BuildError("%s: group %r paints nothing" % (toy["master"], gid))
            boxes[gid] = masters.fitted_box(ink, master.width, master.height)
        masters.set_boxes(toy["master"], boxes)
    with open(DATA_FILE, "w", encoding="utf-8") as f:
        f.write(format_data(catalogue(toys)))
    print("wrote %s" % DATA_FILE)


if __name__ == "__main__":
    if sys.argv[1:] != ["fit"]:
        sys.exit("usage: toys.py fit")
    try:
        fit()
    except BuildError as e:
        sys.exit("toys.py: %s" % e)
