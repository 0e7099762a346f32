"""Pictures: the word pictures ("Images/Things/<word>") and the letter tiles.

Word pictures come from the Twemoji set where one fits the word a child would name, otherwise
from our own SVG in the same flat style (assets/pictures/things/). Both are rendered to PNG at the
size the screen needs; the letter tiles are drawn with the Andika font, which the run-time SVG
loader could not do (it has no text).
"""
import os
import re

from common import ASSETS_DIR, TOOLS_DIR, BuildError, digest, read_tsv, render_svg, replace_file, run, temp_dir

THINGS_TABLE = os.path.join(ASSETS_DIR, "pictures", "things.tsv")
OWN_THINGS = os.path.join(ASSETS_DIR, "pictures", "things")
TWEMOJI = os.path.join(TOOLS_DIR, "node_modules", "@twemoji", "svg")
# Drawn at build time, so it may use text: the game never loads it.
TILE_TEMPLATE = os.path.join(ASSETS_DIR, "pictures", "rendered", "letter_tile.svg")
THING_SIZE = 512
TILE_SIZE = 256
RECIPE = "picture-2"

# What the run-time SVG loader cannot draw; art that the game loads as SVG must avoid it.
UNSUPPORTED_SVG = re.compile(r"<\s*(text|filter|mask|clipPath|style|image|foreignObject|pattern)\b")

# Letter tile colours (see docs/art_style.md): normal and lit.
TILE_STATES = {
    "_al": {"face": "#FFF8E7", "edge": "#E8C98E", "ink": "#3B3355"},
    "_hl_al": {"face": "#FFD84D", "edge": "#F29E1F", "ink": "#3B3355"},
}


def load_things(path=THINGS_TABLE):
    things = {}
    for number, cols in read_tsv(path):
        if len(cols) < 2:
            raise BuildError("%s:%d: expected word and source" % (path, number))
        things[cols[0]] = cols[1]
    return things


def thing_source(word, things):
    source = things.get(word)
    if source is None:
        raise BuildError("no picture source for %r in %s" % (word, THINGS_TABLE))
    if source == "own":
        path = os.path.join(OWN_THINGS, word + ".svg")
    elif source.startswith("twemoji:"):
        path = os.path.join(TWEMOJI, source[len("twemoji:"):] + ".svg")
    else:
        raise BuildError("%s: unknown picture source %r" % (word, source))
    if not os.path.exists(path):
        hint = " (run scripts/setup to install the npm packages)" if source != "own" else ""
        raise BuildError("%s: missing %s%s" % (word, path, hint))
    return path


def lint_svg(path):
    with open(path, encoding="utf-8") as f:
        found = UNSUPPORTED_SVG.search(f.read())
    if found:
        raise BuildError("%s uses <%s>, which the game's SVG loader cannot draw" % (path, found.group(1)))


def thing_key(source_path):
    return digest(RECIPE, THING_SIZE, "file:" + source_path, "file:" + __file__)


def build_thing(source_path, out_png):
    with temp_dir() as tmp:
        png = os.path.join(tmp, "thing.png")
        run(["rsvg-convert", "-w", str(THING_SIZE), "-h", str(THING_SIZE), "-a", "-o", png, source_path])
        replace_file(png, out_png)


def tile_key(letter, suffix, font):
    return digest(RECIPE, TILE_SIZE, letter, suffix, TILE_STATES[suffix], "file:" + TILE_TEMPLATE, "file:" + font, "file:" + __file__)


def build_tile(letter, suffix, font, out_png):
    with open(TILE_TEMPLATE, encoding="utf-8") as f:
        svg = f.read()
    colours = TILE_STATES[suffix]
    svg = (svg.replace("{face}", colours["face"]).replace("{edge}", colours["edge"])
           .replace("{ink}", colours["ink"]).replace("{letter}", letter))
    render_svg(svg, out_png, font, (TILE_SIZE, TILE_SIZE))


def contact_sheet(pngs, labels, out_png, columns=10, cell=128):
    """One review image of many pictures, each labelled with its word."""
    args = ["montage"]
    for png, label in zip(pngs, labels):
        args += ["-label", label, png]
    args += ["-font", "Andika", "-pointsize", "22", "-tile", "%dx" % columns, "-geometry", "%dx%d+8+8" % (cell, cell),
             "-background", "#F4F1EA", out_png]
    os.makedirs(os.path.dirname(out_png), exist_ok=True)
    run(args)


def word_sheet(resources, words, out_png, columns=10, cell=128):
    """The contact sheet of the word pictures as built: each word under its picture. A word whose
    picture was not built shows a red cross, so a gap cannot hide in the grid. Returns the words
    without a picture."""
    missing = []
    with temp_dir() as tmp:
        blank = os.path.join(tmp, "missing.png")
        run(["convert", "-size", "%dx%d" % (THING_SIZE, THING_SIZE), "xc:none", "-stroke", "#DD2E44",
             "-strokewidth", str(THING_SIZE // 16), "-draw", "line 64,64 448,448", "-draw", "line 448,64 64,448",
             blank])
        pngs, labels = [], []
        for word in words:
            png = os.path.join(resources, "Images", "Things", word + ".png")
            if not os.path.exists(png):
                missing.append(word)
                png = blank
            pngs.append(png)
            labels.append(word)
        contact_sheet(pngs, labels, out_png, columns=columns, cell=cell)
    return missing
