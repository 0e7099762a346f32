"""Drawn art: Gusto's rig and poses, the interface pieces, the menus' art and the page backgrounds.

Gusto is one master drawing (assets/pictures/gusto/gusto.svg) whose groups are his parts; the build
cuts every part out as its own picture, trimmed to its ink, and writes where each part's pivot lies,
so that the animation player can move the parts (rig.json beside the drawing says which groups are
which part). His whole-body poses are put together from the same parts.

Everything else is listed in assets/pictures/art.json: pictures grouped into atlases (one PNG per
sprite, and an atlas description in the engine's "pack" form) and single pictures such as
backgrounds. An entry may recolour its source, fill in a text (only templates under rendered/,
drawn with Andika at build time) or place other built pictures.
"""
import json
import os
import re
import xml.etree.ElementTree as ET

from common import ASSETS_DIR, BuildError, digest, render_svg, replace_file, run, temp_dir

PICTURES_DIR = os.path.join(ASSETS_DIR, "pictures")
ART_TABLE = os.path.join(PICTURES_DIR, "art.json")
# Each activity lists its own art in a table of its own here (art/<activity>.json, the same form),
# merged into the main one: a new atlas, or more pictures.
ART_TABLES_DIR = os.path.join(PICTURES_DIR, "art")
GUSTO_SVG = os.path.join(PICTURES_DIR, "gusto", "gusto.svg")
GUSTO_RIG = os.path.join(PICTURES_DIR, "gusto", "rig.json")
RENDERED_DIR = os.path.join(PICTURES_DIR, "rendered")
RECIPE = "art-1"
SVG_NS = "http://www.w3.org/2000/svg"
MARGIN = 2  # transparent pixels kept around trimmed pictures, so that filtering never cuts an edge

GUSTO_PARTS_DIR = "Images/Gusto/Parts"
GUSTO_POSES_DIR = "Images/Gusto"
GUSTO_ATLAS = "Atlases/gusto.json"
GUSTO_RIG_OUT = "Rigs/Gusto.json"

ET.register_namespace("", SVG_NS)


def ink_box(png):
    """(x, y, w, h) of the pixels that are not fully transparent, or None for an empty picture."""
    if float(run(["convert", png, "-format", "%[fx:maxima.a]", "info:"]).strip()) == 0:
        return None
    # A black frame around the alpha makes "black" the colour that trimming takes away.
    geometry = run(["convert", png, "-alpha", "extract", "-bordercolor", "black", "-border", "1",
                    "-format", "%@", "info:"]).strip()
    m = re.fullmatch(r"(\d+)x(\d+)\+(\d+)\+(\d+)", geometry)
    if not m:
        raise BuildError("%s: cannot measure (%s)" % (png, geometry))
    w, h, x, y = map(int, m.groups())
    return x - 1, y - 1, w, h


def trim(full_png, out_png, label):
    """Crops a picture to its ink plus MARGIN; fails when the ink touches the canvas edge (cut off)."""
    box = ink_box(full_png)
    if box is None:
        raise BuildError("%s draws nothing" % label)
    x, y, w, h = box
    cw, ch = map(int, run(["identify", "-format", "%w %h", full_png]).split())
    if x == 0 or y == 0 or x + w == cw or y + h == ch:
        raise BuildError("%s reaches the edge of its drawing and would be cut off" % label)
    x0, y0 = max(0, x - MARGIN), max(0, y - MARGIN)
    x1, y1 = min(cw, x + w + MARGIN), min(ch, y + h + MARGIN)
    with temp_dir() as tmp:
        png = os.path.join(tmp, "trim.png")
        run(["convert", full_png, "-crop", "%dx%d+%d+%d" % (x1 - x0, y1 - y0, x0, y0), "+repage", png])
        replace_file(png, out_png)
    return x0, y0, x1 - x0, y1 - y0


def write_json(path, value):
    """Writes only when the text changes, so readers keep their file times."""
    text = json.dumps(value, indent=1) + "\n"
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".part", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".part", path)


# --- Gusto ---------------------------------------------------------------------------------------

def load_rig():
    with open(GUSTO_RIG, encoding="utf-8") as f:
        rig = json.load(f)
    names = [p["name"] for p in rig["parts"]]
    groups = _svg_groups()
    for part in rig["parts"]:
        if part["parent"] and part["parent"] not in names:
            raise BuildError("%s: part %s has an unknown parent %r" % (GUSTO_RIG, part["name"], part["parent"]))
        for sprite in part["sprites"]:
            if sprite not in groups:
                raise BuildError("%s: part %s names %r, which gusto.svg has no group for" % (GUSTO_RIG, part["name"], sprite))
    for pose, choice in rig["poses"].items():
        for part, sprite in choice.items():
            found = [p for p in rig["parts"] if p["name"] == part]
            if not found or sprite not in found[0]["sprites"]:
                raise BuildError("%s: pose %s puts %r on %r, which is not one of its sprites" % (GUSTO_RIG, pose, sprite, part))
    return rig


def _svg_groups():
    root = ET.parse(GUSTO_SVG).getroot()
    return {g.get("id"): g for g in root.iter("{%s}g" % SVG_NS) if g.get("id")}


def _svg_with(group_ids):
    """The master drawing with only the given groups, shown, in the given order."""
    root = ET.parse(GUSTO_SVG).getroot()
    groups = {g.get("id"): g for g in list(root) if g.tag == "{%s}g" % SVG_NS and g.get("id")}
    for child in list(root):
        root.remove(child)
    for gid in group_ids:
        g = groups[gid]
        g.attrib.pop("display", None)
        root.append(g)
    return ET.tostring(root, encoding="unicode")


def gusto_outputs(rig):
    sprites = sorted({s for p in rig["parts"] for s in p["sprites"]})
    outs = [os.path.join(GUSTO_PARTS_DIR, s + ".png") for s in sprites]
    outs += [os.path.join(GUSTO_POSES_DIR, pose + ".png") for pose in rig["poses"]]
    return outs + [GUSTO_ATLAS, GUSTO_RIG_OUT]


def gusto_key():
    return digest(RECIPE, "file:" + GUSTO_SVG, "file:" + GUSTO_RIG, "file:" + __file__)


def build_gusto(out, font):
    rig = load_rig()
    scale = rig["scale"]
    root = ET.parse(GUSTO_SVG).getroot()
    canvas = (round(float(root.get("width")) * scale), round(float(root.get("height")) * scale))
    pivots = {p["name"]: p["pivot"] for p in rig["parts"]}
    sprites = {}
    with temp_dir() as tmp:
        full = os.path.join(tmp, "full.png")
        for part in rig["parts"]:
            px, py = (v * scale for v in part["pivot"])
            for sprite in part["sprites"]:
                render_svg(_svg_with([sprite]), full, font, canvas)
                x, y, w, h = trim(full, os.path.join(out, GUSTO_PARTS_DIR, sprite + ".png"), "gusto sprite " + sprite)
                # Pivots as the atlas reads them: fractions of the picture, origin bottom left.
                sprites[sprite] = {"size": [w, h], "pivot": [round((px - x) / w, 4), round(1 - (py - y) / h, 4)]}
        ox, oy = (v * scale for v in rig["origin"])
        poses = {}
        for pose, choice in rig["poses"].items():
            groups = [choice.get(p["name"], p["sprites"][0]) for p in rig["parts"]]
            render_svg(_svg_with(groups), full, font, canvas)
            x, y, w, h = trim(full, os.path.join(out, GUSTO_POSES_DIR, pose + ".png"), "gusto pose " + pose)
            poses[pose] = {"size": [w, h], "pivot": [round((ox - x) / w, 4), round(1 - (oy - y) / h, 4)],
                           "sprites": {p["name"]: g for p, g in zip(rig["parts"], groups)}}

    parts = []
    for depth, part in enumerate(rig["parts"]):
        base = pivots[part["parent"]] if part["parent"] else rig["origin"]
        dx, dy = part["pivot"][0] - base[0], part["pivot"][1] - base[1]
        parts.append({"name": part["name"], "parent": part["parent"], "sprite": part["sprites"][0],
                      "sprites": part["sprites"], "position": [round(dx * scale, 2), round(-dy * scale, 2)],
                      "depth": depth})
    write_json(os.path.join(out, GUSTO_RIG_OUT), {
        "atlas": GUSTO_ATLAS[:-len(".json")], "size": list(canvas), "parts": parts,
        "sprites": sprites, "poses": poses})
    write_atlas_description(os.path.join(out, GUSTO_ATLAS), {"pixelsPerUnit": 1, "pack": {"padding": 2, "pictures": [
        {"name": s, "path": "../%s/%s.png" % (GUSTO_PARTS_DIR, s), "pivot": v["pivot"]} for s, v in sorted(sprites.items())]}})


# --- Table-driven pictures -----------------------------------------------------------------------

def _merged_tables(path):
    with open(path, encoding="utf-8") as f:
        table = json.load(f)
    extra_dir = ART_TABLES_DIR if path == ART_TABLE else None
    if extra_dir and os.path.isdir(extra_dir):
        for name in sorted(os.listdir(extra_dir)):
            if not name.endswith(".json"):
                continue
            extra_path = os.path.join(extra_dir, name)
            with open(extra_path, encoding="utf-8") as f:
                extra = json.load(f)
            for atlas, group in extra.get("atlases", {}).items():
                if atlas in table["atlases"]:
                    raise BuildError("%s: atlas %s is listed in another table already" % (extra_path, atlas))
                table["atlases"][atlas] = group
            table["pictures"].extend(extra.get("pictures", []))
    return table


def load_table(path=ART_TABLE):
    table = _merged_tables(path)
    entries = []  # (relative output without extension, entry)
    for atlas, group in table["atlases"].items():
        names = set()
        for e in group["pictures"]:
            if e["name"] in names:
                raise BuildError("%s: atlas %s lists %r twice" % (path, atlas, e["name"]))
            names.add(e["name"])
            e.setdefault("source", "%s/%s.svg" % (group.get("sources", atlas), e["name"]))
            entries.append((group["folder"] + "/" + e["name"], e))
    for e in table["pictures"]:
        e.setdefault("source", e["path"].split("/")[-1] + ".svg")
        entries.append((e["path"], e))
    for _, e in entries:
        src = os.path.join(PICTURES_DIR, e["source"])
        if not os.path.exists(src):
            raise BuildError("%s: missing source %s" % (path, src))
        if "text" in e and os.path.dirname(src) != RENDERED_DIR:
            raise BuildError("%s: %s has a text, but only templates in rendered/ may draw text" % (path, e["source"]))
    return table, entries


def picture_key(entry, font, out):
    parts = [RECIPE, json.dumps(entry, sort_keys=True), "file:" + os.path.join(PICTURES_DIR, entry["source"]),
             "file:" + font, "file:" + __file__]
    for rel in entry.get("images", {}).values():
        parts.append("file:" + os.path.join(out, rel + ".png"))
    return digest(*parts)


def build_picture(entry, font, out, out_png):
    with open(os.path.join(PICTURES_DIR, entry["source"]), encoding="utf-8") as f:
        svg = f.read()
    for old, new in entry.get("recolour", {}).items():
        svg = svg.replace(old, new)
    if "text" in entry:
        svg = svg.replace("{text}", entry["text"])
    files = {}
    for key, rel in entry.get("images", {}).items():
        files[key + ".png"] = os.path.join(out, rel + ".png")
        svg = svg.replace("{%s}" % key, key + ".png")
    if re.search(r"\{\w+\}", svg):
        raise BuildError("%s: a placeholder is left unfilled" % entry["source"])
    size = (entry["width"], entry["height"]) if "width" in entry else None
    with temp_dir() as tmp:
        png = os.path.join(tmp, "picture.png")
        render_svg(svg, png, font, size, files)
        if entry.get("trim"):
            trim(png, out_png, entry["source"])
        elif ink_box(png) is None:
            raise BuildError("%s draws nothing" % entry["source"])
        else:
            replace_file(png, out_png)


def write_atlas_description(path, value):
    """The pack description of an atlas; a sheet packed from the same description stays with it."""
    try:
        with open(path, encoding="utf-8") as f:
            current = json.load(f)
        if current.get("pack") == value["pack"] and current.get("pixelsPerUnit") == value["pixelsPerUnit"]:
            return
    except (OSError, ValueError):
        pass
    write_json(path, value)


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        raise BuildError("%s is not a PNG" % path)
    return int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")


def pack_rectangles(sizes, padding, max_size=4096):
    """Shelf packing, as the engine packs at load time: tallest first, the narrowest power-of-two
    width whose shelves fit. Returns (width, height, top-left positions in input order)."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    area = sum((w + 2 * padding) * (h + 2 * padding) for w, h in sizes)
    widest = max(w + 2 * padding for w, _ in sizes)
    width = 16
    while width * width < area or width < widest:
        width *= 2
    while width <= max_size:
        x = y = shelf = 0
        positions = [None] * len(sizes)
        for i in order:
            w, h = sizes[i][0] + 2 * padding, sizes[i][1] + 2 * padding
            if x + w > width:
                y += shelf
                x = shelf = 0
            positions[i] = (x + padding, y + padding)
            x += w
            shelf = max(shelf, h)
        if y + shelf <= max_size:
            return width, y + shelf, positions
        width *= 2
    raise BuildError("the pictures do not fit in %d pixels" % max_size)


def atlas_sheet_jobs(out):
    """One job per atlas description in the pack form: the sheet it describes, packed now rather
    than at every start of the game ("<atlas>.png" beside it, its sprites added to the description)."""
    folder = os.path.join(out, "Atlases")
    jobs = []
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if not name.endswith(".json"):
            continue
        path = os.path.join(folder, name)
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        pack = doc.get("pack")
        if not pack or "folder" in pack:
            continue
        files = [os.path.normpath(os.path.join(folder, p["path"])) for p in pack["pictures"]]
        key = digest(json.dumps(doc["pack"], sort_keys=True), doc.get("pixelsPerUnit", 1),
                     *["file:" + f for f in files])
        jobs.append((os.path.join("Atlases", name[:-len(".json")] + ".png"), key, path, files))
    return jobs


def pack_sheet(path, files, out_png):
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    pack = doc["pack"]
    padding = pack.get("padding", 2)
    sizes = [png_size(f) for f in files]
    width, height, positions = pack_rectangles(sizes, padding)
    # Copied, not blended: each sprite keeps its pixels exactly, the gaps stay transparent.
    args = ["convert", "-size", "%dx%d" % (width, height), "xc:none", "-compose", "Copy"]
    for f, (x, y) in zip(files, positions):
        args += [f, "-geometry", "+%d+%d" % (x, y), "-composite"]
    with temp_dir() as tmp:
        png = os.path.join(tmp, "sheet.png")
        run(args + ["-define", "png:color-type=6", "PNG32:" + png])
        replace_file(png, out_png)
    sprites = {}
    for p, (w, h), (x, y) in zip(pack["pictures"], sizes, positions):
        sprite = {"rect": [x, y, w, h]}
        for field in ("pivot", "border"):
            if field in p:
                sprite[field] = p[field]
        sprites[p.get("name", os.path.splitext(os.path.basename(p["path"]))[0])] = sprite
    doc["texture"] = os.path.basename(out_png)
    doc["sprites"] = sprites
    write_json(path, doc)


def write_atlases(table, out):
    for atlas, group in table["atlases"].items():
        pictures = []
        for e in group["pictures"]:
            p = {"name": e["name"], "path": "../%s/%s.png" % (group["folder"], e["name"])}
            for field in ("pivot", "border"):
                if field in e:
                    p[field] = e[field]
            pictures.append(p)
        write_atlas_description(os.path.join(out, "Atlases", atlas + ".json"),
                                {"pixelsPerUnit": 1, "pack": {"padding": 2, "pictures": pictures}})


def _sheet(pngs, labels, out_png, geometry, tile):
    args = ["montage"]
    for png, label in zip(pngs, labels):
        args += ["-label", label, png]
    args += ["-font", "Andika", "-pointsize", "18", "-tile", tile, "-geometry", geometry,
             "-background", "#F4F1EA", out_png]
    os.makedirs(os.path.dirname(out_png), exist_ok=True)
    run(args)


def contact_sheets(rig, table, out, review):
    """Review images: Gusto's parts and poses, each atlas, and the single pictures."""
    sprites = sorted({s for p in rig["parts"] for s in p["sprites"]})
    _sheet([os.path.join(out, GUSTO_PARTS_DIR, s + ".png") for s in sprites] +
           [os.path.join(out, GUSTO_POSES_DIR, p + ".png") for p in rig["poses"]],
           sprites + list(rig["poses"]), os.path.join(review, "gusto.png"), "200x220>+8+8", "8x")
    for atlas, group in table["atlases"].items():
        names = [e["name"] for e in group["pictures"]]
        _sheet([os.path.join(out, group["folder"], n + ".png") for n in names], names,
               os.path.join(review, "atlas_%s.png" % atlas), "220x220>+8+8", "8x")
    paths = [e["path"] for e in table["pictures"]]
    _sheet([os.path.join(out, p + ".png") for p in paths], [p.split("/")[-1] for p in paths],
           os.path.join(review, "pictures.png"), "780x360>+8+8", "2x")
