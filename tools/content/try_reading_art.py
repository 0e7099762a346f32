"""The try-reading activity's art: the animals on the skateboard, with and without their helmets,
their heads for the corners and their helmets captioned with their names.

The animals are the word pictures ("Images/Things/<name>", 36 x 36 units each), placed by the build
into templates under assets/pictures/rendered/try_reading/, so an animal looks the same here as
everywhere else in the game. The side views look left; on the skateboard they face right, the way
they ride. Each animal's helmet sits on its head where the table below says (in the picture's own
units, after the turn), in its own colour, the colour of its captioned helmet in the corners.

    python3 tools/content/try_reading_art.py

rewrites the templates and the activity's art table (assets/pictures/art/try_reading.json).
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
PICTURES = os.path.join(ASSETS, "pictures")
TEMPLATES = os.path.join(PICTURES, "rendered", "try_reading")
TABLE = os.path.join(PICTURES, "art", "try_reading.json")
ANIMALS_FOLDER = "Images/_TryReading/Animals"

# name: (turned to face right, helmet centre x, y, width, tilt in degrees, colour, dark colour)
ANIMALS = {
    "ant": (True, 28.5, 4.0, 10.0, 35, "#DD2E44", "#BE1931"),
    "bat": (False, 18.0, 4.2, 10.0, 0, "#FFCC4D", "#F4900C"),
    "cat": (False, 18.0, 6.0, 19.0, 0, "#55ACEE", "#3B88C3"),
    "dog": (False, 18.0, 4.6, 17.0, 0, "#77B255", "#5C913B"),
    "fox": (False, 18.0, 6.2, 16.0, 0, "#AA8DD8", "#744EAA"),
    "hen": (False, 18.0, 6.4, 15.0, 0, "#FFAC33", "#F4900C"),
    "elk": (False, 18.0, 13.4, 13.0, 0, "#77B255", "#5C913B"),
    "pig": (False, 18.0, 5.0, 19.0, 0, "#55ACEE", "#3B88C3"),
    "ram": (True, 29.4, 11.0, 11.0, 14, "#DD2E44", "#BE1931"),
    "rat": (True, 29.2, 14.6, 9.5, 22, "#AA8DD8", "#744EAA"),
    "yak": (True, 31.4, 9.2, 10.0, 20, "#FFAC33", "#F4900C"),
}

SKATE_SIZE = 540  # the picture on the skateboard, square
ANIMAL_BOX = (70, 34, 400)  # x, y and size of the animal's 36-unit picture in it
UNIT = ANIMAL_BOX[2] / 36.0


def board(x, y, width):
    """A skateboard from the side: the deck (kicked up at both ends) from (x, y), its wheels below."""
    r = 30
    deck = ('<path d="M{x0} {y0} q-20 -22 -12 -38 q10 0 26 24 h{mid} q16 -24 26 -24 q8 16 -12 38 z" fill="#3B88C3"/>'
            .format(x0=x + 24, y0=y + 30, mid=width - 72))
    stripe = '<rect x="{0}" y="{1}" width="{2}" height="9" rx="4.5" fill="#88C9F9"/>'.format(x + 40, y + 12, width - 80)
    trucks = "".join('<rect x="{0}" y="{1}" width="44" height="16" rx="6" fill="#99AAB5"/>'.format(cx - 22, y + 28)
                     for cx in (x + 0.25 * width, x + 0.75 * width))
    wheels = "".join('<circle cx="{0}" cy="{1}" r="{2}" fill="#66757F"/><circle cx="{0}" cy="{1}" r="{3}" fill="#CCD6DD"/>'
                     .format(cx, y + 30 + r, r, r * 0.45) for cx in (x + 0.25 * width, x + 0.75 * width))
    return trucks + wheels + deck + stripe


def helmet(width, colour, dark):
    """A bike helmet centred on its brim's middle, in units of the animal's picture."""
    w = width
    h = 0.62 * w
    return (
        '<path d="M{l} 0 a{rx} {h} 0 0 1 {w} 0 z" fill="{c}"/>'
        '<path d="M{bl} {bt} h{bw} a{br} {br} 0 0 1 0 {bh} h-{bw} a{br} {br} 0 0 1 0 -{bh} z" fill="{d}"/>'
        '<rect x="{sl}" y="{st}" width="{sw}" height="{sh}" rx="{sr}" fill="#FFE8B6"/>'
        '<ellipse cx="{hx}" cy="{hy}" rx="{hrx}" ry="{hry}" fill="#FFFFFF" fill-opacity="0.35"/>'
    ).format(l=-w / 2, rx=w / 2, h=h, w=w, c=colour, d=dark,
             bl=-0.5 * w, bt=-0.06 * w, bw=w, br=0.07 * w, bh=0.14 * w,
             sl=-0.09 * w, st=-0.98 * h, sw=0.18 * w, sh=0.86 * h, sr=0.09 * w,
             hx=-0.22 * w, hy=-0.62 * h, hrx=0.12 * w, hry=0.2 * h)


def skate_svg(name, with_helmet):
    turned, hx, hy, hw, tilt, colour, dark = ANIMALS[name]
    x, y, size = ANIMAL_BOX
    if turned:
        place = 'translate({0} {1}) scale(-1 1)'.format(x + size, y)
    else:
        place = 'translate({0} {1})'.format(x, y)
    head = ""
    if with_helmet:
        # The table gives the helmet as seen, after the turn.
        head = '<g transform="translate({0} {1}) scale({2}) translate({3} {4}) rotate({5})">{6}</g>'.format(
            x, y, UNIT, hx, hy, tilt, helmet(hw, colour, dark))
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="{s}" height="{s}" viewBox="0 0 {s} {s}">\n'
            '  <!-- The {n} on the skateboard{h}; written by tools/content/try_reading_art.py. -->\n'
            '  <ellipse cx="270" cy="522" rx="220" ry="12" fill="#000000" fill-opacity="0.12"/>\n'
            '  <g transform="{p}"><image width="{a}" height="{a}" xlink:href="{{animal}}"/></g>\n'
            '  {head}\n'
            '  {board}\n'
            '</svg>\n').format(s=SKATE_SIZE, n=name, h=" in its helmet" if with_helmet else "", p=place, a=size,
                               head=head, board=board(40, 420, 460))


HEAD_SVG = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="256" height="256" viewBox="0 0 256 256">\n'
            '  <!-- An animal in a corner: its word picture. -->\n'
            '  <image x="8" y="8" width="240" height="240" xlink:href="{animal}"/>\n'
            '</svg>\n')

SKATEBOARD_SVG = ('<svg xmlns="http://www.w3.org/2000/svg" width="760" height="130" viewBox="0 0 760 130">\n'
                  '  <!-- The skateboard the name stands on; written by tools/content/try_reading_art.py. -->\n'
                  '  <ellipse cx="380" cy="118" rx="340" ry="10" fill="#000000" fill-opacity="0.12"/>\n'
                  '  {board}\n'
                  '</svg>\n').format(board=board(20, 26, 720))


def table():
    heads, helmets, pictures = [], [], []
    for name, (_, _, _, _, _, colour, dark) in ANIMALS.items():
        thing = "Images/Things/" + name
        heads.append({"name": "image_head_%s_al" % name, "source": "rendered/try_reading/head.svg",
                      "images": {"animal": thing}})
        helmets.append({"name": "image_helmet_%s_al" % name, "source": "rendered/helmet_caption.svg",
                        "text": name, "recolour": {"#55ACEE": colour, "#3B88C3": dark}})
        for suffix, source in (("", "skate_%s.svg"), ("helmet_", "skate_helmet_%s.svg")):
            pictures.append({"path": "%s/image_skate_%s%s_al" % (ANIMALS_FOLDER, suffix, name),
                             "source": "rendered/try_reading/" + source % name, "images": {"animal": thing}})
    pictures += [
        {"path": "Images/Backgrounds/try_reading", "source": "backgrounds/try_reading.svg"},
        {"path": "Images/_TryReading/skateboard", "source": "try_reading/skateboard.svg"},
    ]
    return {
        "comment": "The try-reading activity's art, written by tools/content/try_reading_art.py.",
        "atlases": {"try_reading": {"folder": "Images/_TryReading/Atlas", "pictures": [
            {"name": "corner_plate", "source": "try_reading/corner_plate.svg"}] + heads + helmets}},
        "pictures": pictures,
    }


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    for name in ANIMALS:
        write(os.path.join(TEMPLATES, "skate_%s.svg" % name), skate_svg(name, False))
        write(os.path.join(TEMPLATES, "skate_helmet_%s.svg" % name), skate_svg(name, True))
    write(os.path.join(TEMPLATES, "head.svg"), HEAD_SVG)
    write(os.path.join(PICTURES, "try_reading", "skateboard.svg"), SKATEBOARD_SVG)
    write(TABLE, json.dumps(table(), indent=1) + "\n")


if __name__ == "__main__":
    main()
