"""The rockets of the rocket activity: the data file "Rockets" and every rocket picture.

The models are drawn by assets/pictures/rockets/rockets.py, one whole drawing per model with a
group per picture. From it come, in "Images/_Rocket/rocket<id>/":
  base, stage1, stage2, stage3   the base and the three stages, each cut at its box
  crumble1 .. crumble4           the base broken into four pieces, left to right
  assembled/1 .. assembled/3     for the models that have them: the rocket built up to that stage,
                                 the base's width wide and ASSEMBLED_RATIO times as high
The data file assets/data/Rockets.json must equal what the recipe gives; write it with
    python3 tools/content/rockets.py write-data
"""
import base64
import importlib.util
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import masters  # noqa: E402
from common import ASSETS_DIR, BuildError, digest, temp_dir  # noqa: E402

RECIPE_FILE = os.path.join(ASSETS_DIR, "pictures", "rockets", "rockets.py")
DATA_FILE = os.path.join(ASSETS_DIR, "data", "Rockets.json")
FOLDER = "Images/_Rocket/rocket%s"
RECIPE = "rocket-1"
PIECES = ["base", "stage1", "stage2", "stage3"]
CRUMBLES = ["crumble%d" % j for j in range(1, 5)]


def load_recipe():
    found = importlib.util.spec_from_file_location("rocket_recipe", RECIPE_FILE)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def pictures_of(recipe, model):
    """(name inside the model's folder, group ids, box) of every picture of a model."""
    _, boxes, _ = recipe.master(model)
    made = [(gid, [gid], boxes[gid]) for gid in PIECES + CRUMBLES]
    if model["id"] in recipe.ASSEMBLED_MODELS:
        frame = recipe.assembled_box(model)
        for k in range(1, 4):
            made.append(("assembled/%d" % k, PIECES[:k + 1], frame))
    return made


def format_data(entries):
    lines = ["["]
    for i, entry in enumerate(entries):
        pieces = ",\n".join("      " + json.dumps(p) for p in entry["pieces"])
        lines.append('  {"id": %s, "ignitionRelativePositionYInBase": %s, "pieces": [\n%s\n  ]}%s'
                     % (json.dumps(entry["id"]), json.dumps(entry["ignitionRelativePositionYInBase"]), pieces,
                        "," if i + 1 < len(entries) else ""))
    lines.append("]")
    return "\n".join(lines) + "\n"


def check_data(recipe):
    with open(DATA_FILE, encoding="utf-8") as f:
        committed = json.load(f)
    if committed != [recipe.data(m) for m in recipe.MODELS]:
        raise BuildError("%s does not match %s: run python3 tools/content/rockets.py write-data" % (DATA_FILE, RECIPE_FILE))


def _build(model_id, ids, box, out_png):
    recipe = load_recipe()
    model = next(m for m in recipe.MODELS if m["id"] == model_id)
    svg, boxes, _ = recipe.master(model)
    with temp_dir() as tmp:
        path = os.path.join(tmp, "rocket.svg")
        with open(path, "w", encoding="utf-8") as f:
            f.write(svg)
        master = masters.Master(path)
        for gid in ids:
            masters.check_inside(master, gid, boxes[gid] if len(ids) == 1 else box)
        masters.render(master.svg(ids, box), out_png)


def plan(out, pending):
    recipe = load_recipe()
    check_data(recipe)
    base = digest(RECIPE, "file:" + RECIPE_FILE, "file:" + __file__, "file:" + masters.__file__)
    jobs = []
    for model in recipe.MODELS:
        for name, ids, box in pictures_of(recipe, model):
            rel = "%s/%s.png" % (FOLDER % model["id"], name)
            key = digest(base, model["id"], name)
            if pending(rel, key):
                jobs.append(("rocket %s %s" % (model["id"], name), [(rel, key)], _build,
                             (model["id"], ids, box, os.path.join(out, rel))))
    return jobs


def _data_uri(path):
    with open(path, "rb") as f:
        return "data:image/png;base64," + base64.b64encode(f.read()).decode()


def from_data_svg(out, entry, crumbled=False):
    """A rocket put together from the data file and the built pictures alone, as the rocket scene
    places them (centre pivots, y up from the base's centre); crumbled, the base's four pieces
    are pushed apart as the crash pushes them."""
    folder = os.path.join(out, FOLDER % entry["id"])
    base = entry["pieces"][0]
    bw, bh = base["size"]
    top = max(p["positionYInRocket"] + p["size"][1] / 2 for p in entry["pieces"])
    width, height = bw + 120, top + bh / 2 + 20
    origin_x, origin_y = width / 2, height - 10 - bh / 2  # the base's centre, y down

    def image(png, cx, cy, w, h, rotate=0):
        return ('<image x="%.1f" y="%.1f" width="%d" height="%d" href="%s" transform="rotate(%g %.1f %.1f)"/>'
                % (cx - w / 2, cy - h / 2, w, h, _data_uri(png), rotate, cx, cy))

    images = []
    if crumbled:
        for j, (push, turn) in enumerate([(-60, -20), (-20, -8), (0, 0), (60, 20)]):
            png = os.path.join(folder, "crumble%d.png" % (j + 1))
            images.append(image(png, origin_x + (j - 1.5) * 80 + push, origin_y + 10 * abs(j - 1.5), 120, bh, turn))
    else:
        for piece in entry["pieces"]:
            png = os.path.join(folder, piece["image"] + ".png")
            w, h = piece["size"]
            images.append(image(png, origin_x, origin_y - piece["positionYInRocket"], w, h))
    return ('<svg xmlns="%s" viewBox="0 0 %d %d" width="%d" height="%d">%s</svg>'
            % (masters.SVG_NS, width, height, width, height, "".join(images)))


def review(out, review_dir, contact_sheet):
    recipe = load_recipe()
    with open(os.path.join(out, "Rockets.json"), encoding="utf-8") as f:
        entries = json.load(f)
    tmp_dir = os.path.join(review_dir, "rockets_from_data")
    os.makedirs(tmp_dir, exist_ok=True)
    for kind, crumbled in (("assembled", False), ("crumbled", True)):
        made = []
        for entry in entries:
            png = os.path.join(tmp_dir, "%s_%s.png" % (entry["id"], kind))
            masters.render(from_data_svg(out, entry, crumbled), png)
            made.append(png)
        contact_sheet(made, ["rocket " + e["id"] for e in entries], os.path.join(review_dir, "rockets_%s.png" % kind),
                      columns=6, cell=300)
    pictures = [(os.path.join(out, FOLDER % m["id"], name + ".png"), "%s %s" % (m["id"], name))
                for m in recipe.MODELS for name, _, _ in pictures_of(recipe, m)]
    contact_sheet([p for p, _ in pictures], [label for _, label in pictures], os.path.join(review_dir, "rockets_parts.png"),
                  columns=8, cell=200)


def write_data():
    recipe = load_recipe()
    with open(DATA_FILE, "w", encoding="utf-8") as f:
        f.write(format_data([recipe.data(m) for m in recipe.MODELS]))
    print("wrote %s" % DATA_FILE)


if __name__ == "__main__":
    if sys.argv[1:] != ["write-data"]:
        sys.exit("usage: rockets.py write-data")
    write_data()
