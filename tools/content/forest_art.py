#!/usr/bin/env python3
"""Writes the magic forest's drawings into assets/pictures/forest/ (and its background into
assets/pictures/backgrounds/forest.svg): the pots, the letter rocks turning over in five frames
each, the cauldron and its soup in the pots' four colours, the stirring ladle, Gusto's wizard hat
and wand, the bubbles, the pouring stream, the contour circle and the fireworks' spark.

Sizes are the pictures' size on a screen 1080 units high. Run it after changing a drawing:

    python3 tools/content/forest_art.py
"""
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "pictures")
OUT = os.path.join(ROOT, "forest")


def svg(w, h, body, comment):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'  <!-- {comment} -->\n{body}</svg>\n')


def write(name, text, folder=OUT):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "w") as f:
        f.write(text)


# ---- pots: one drawing, recoloured per pot type in the art table
def pot():
    w, h = 180, 210
    b = []
    b.append('  <ellipse cx="90" cy="200" rx="62" ry="9" fill="#5C913B" opacity="0.5"/>')
    # belly (dark side, then base)
    b.append('  <path d="M44 62 C4 92 6 176 50 196 L130 196 C174 176 176 92 136 62 Z" fill="#F4900C"/>')
    b.append('  <path d="M44 62 C8 92 10 170 50 188 L124 188 C164 170 166 96 132 62 Z" fill="#FFAC33"/>')
    # neck and rim
    b.append('  <rect x="52" y="30" width="76" height="38" rx="8" fill="#F4900C"/>')
    b.append('  <rect x="38" y="14" width="104" height="28" rx="14" fill="#FFAC33"/>')
    b.append('  <rect x="38" y="30" width="104" height="12" rx="6" fill="#F4900C"/>')
    # highlight
    b.append('  <ellipse cx="46" cy="104" rx="9" ry="22" fill="#FFD983" transform="rotate(18 46 104)"/>')
    # the label panel for the word (the letter tiles' colours)
    b.append('  <rect x="32" y="100" width="116" height="64" rx="16" fill="#E8C98E"/>')
    b.append('  <rect x="32" y="98" width="116" height="62" rx="16" fill="#FFF8E7"/>')
    return svg(w, h, "\n".join(b) + "\n", "A clay pot with a cream panel for its word; recoloured for each pot type.")


# ---- rocks: four shapes, five frames each (the face turning away, the side coming round)
ROCKS = [
    # (base, dark, light, moss, silhouette bumps)
    ("#99AAB5", "#66757F", "#CCD6DD", "#77B255", 0),
    ("#D99E82", "#C1694F", "#FFE8B6", "#A6D388", 1),
    ("#88C9F9", "#3B88C3", "#E1E8ED", "#77B255", 2),
    ("#AA8DD8", "#744EAA", "#E1E8ED", "#A6D388", 3),
]


def blob(cx, cy, rx, ry, bumps, seed):
    rnd = random.Random(seed)
    pts = []
    n = 14
    for i in range(n):
        a = 2 * math.pi * i / n
        r = 1.0 + 0.06 * math.sin(a * (2 + bumps)) + rnd.uniform(-0.02, 0.02)
        pts.append((cx + rx * r * math.cos(a), cy + ry * r * math.sin(a)))
    # a smooth closed path through the points (Catmull-Rom to bezier)
    d = f"M{pts[0][0]:.1f} {pts[0][1]:.1f}"
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{c1[0]:.1f} {c1[1]:.1f} {c2[0]:.1f} {c2[1]:.1f} {p2[0]:.1f} {p2[1]:.1f}"
    return d + " Z"


def rock(index, frame):
    base, dark, light, moss, bumps = ROCKS[index]
    w, h = 220, 190
    # frame 1: the face square on; frame 5: edge-on, the face gone round to the left
    turn = [0, 30, 55, 75, 90][frame - 1]
    c = math.cos(math.radians(turn))
    b = []
    b.append(f'  <ellipse cx="110" cy="178" rx="92" ry="11" fill="#5C913B" opacity="0.45"/>')
    b.append(f'  <path d="{blob(110, 100, 100, 78, bumps, index)}" fill="{dark}"/>')
    # the lit body shrinks towards the left as the stone turns
    shift = -40 * (1 - c)
    b.append(f'  <path d="{blob(104 + shift * 0.5, 94, 92 - 30 * (1 - c), 72, bumps, index + 10)}" fill="{base}"/>')
    if c > 0.05:
        # the flat face where the letter sits
        fx = 100 + shift
        b.append(f'  <ellipse cx="{fx:.1f}" cy="100" rx="{66 * c:.1f}" ry="54" fill="{light}"/>')
    # cracks and moss turn with the stone
    mx = 70 + shift
    b.append(f'  <path d="M{mx - 30:.1f} 34 q30 -22 {60 + 30 * c:.1f} -6 q8 14 -10 18 q-30 4 -50 -12 z" fill="{moss}"/>')
    b.append(f'  <ellipse cx="{60 + shift * 0.6:.1f}" cy="58" rx="12" ry="7" fill="#FFFFFF" opacity="0.55"/>')
    return svg(w, h, "\n".join(b) + "\n",
               f"Letter rock {index + 1}, frame {frame}: the stone turned {turn} degrees, its face to the left.")


# ---- cauldron, soup, ladle
def cauldron():
    w, h = 340, 360
    b = []
    # fire and logs under it
    b.append('  <rect x="70" y="318" width="200" height="26" rx="13" fill="#C1694F" transform="rotate(8 170 331)"/>')
    b.append('  <rect x="70" y="318" width="200" height="26" rx="13" fill="#662113" transform="rotate(-8 170 331)"/>')
    b.append('  <path d="M110 330 q-16 -40 14 -70 q0 30 20 36 q2 -40 30 -56 q-6 40 20 50 q8 -20 28 -26 q-10 40 -2 66 z" fill="#F4900C"/>')
    b.append('  <path d="M136 330 q-6 -26 14 -44 q2 24 16 26 q6 -22 22 -30 q-6 26 4 48 z" fill="#FFCC4D"/>')
    # legs
    b.append('  <rect x="64" y="262" width="26" height="64" rx="10" fill="#292F33"/>')
    b.append('  <rect x="250" y="262" width="26" height="64" rx="10" fill="#292F33"/>')
    # pot body
    b.append('  <path d="M28 70 C-6 150 20 270 100 296 L240 296 C320 270 346 150 312 70 Z" fill="#292F33"/>')
    b.append('  <path d="M40 70 C12 150 34 256 104 282 L236 282 C306 256 328 150 300 70 Z" fill="#66757F"/>')
    b.append('  <ellipse cx="86" cy="150" rx="16" ry="44" fill="#99AAB5" transform="rotate(16 86 150)"/>')
    # rim: the back of the mouth is the soup picture's; this is the front lip
    b.append('  <path d="M14 60 Q170 118 326 60 L326 82 Q170 140 14 82 Z" fill="#292F33"/>')
    b.append('  <path d="M14 56 Q170 114 326 56 L326 70 Q170 128 14 70 Z" fill="#66757F"/>')
    # stars for magic
    for (x, y, r) in [(230, 160, 14), (262, 214, 9), (196, 222, 8)]:
        b.append(f'  <path d="{star(x, y, r)}" fill="#FFCC4D"/>')
    return svg(w, h, "\n".join(b) + "\n", "The wizard's cauldron on its fire, front lip on top; the soup shows through the mouth above it.")


def star(x, y, r, n=5):
    pts = []
    for i in range(2 * n):
        a = math.pi / 2 + math.pi * i / n
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(f"{x + rr * math.cos(a):.1f} {y - rr * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


SOUPS = {
    "green": ("#A6D388", "#5C913B", "#E1E8ED"),
    "yellow": ("#FFCC4D", "#F4900C", "#FFE8B6"),
    "pink": ("#F4ABBA", "#EA596E", "#FDD7DE"),
    "blue": ("#55ACEE", "#3B88C3", "#BDDDF4"),
    "brown": ("#C1694F", "#662113", "#D99E82"),
}


def soup(colour, frame):
    base, dark, light = SOUPS[colour]
    w, h = 320, 120
    b = []
    b.append(f'  <ellipse cx="160" cy="62" rx="156" ry="56" fill="#292F33"/>')
    b.append(f'  <ellipse cx="160" cy="66" rx="146" ry="48" fill="{dark}"/>')
    b.append(f'  <ellipse cx="160" cy="70" rx="138" ry="42" fill="{base}"/>')
    rnd = random.Random(frame * 7 + len(colour))
    spots = [(90, 62), (150, 82), (210, 58), (250, 80), (120, 90), (190, 96)]
    for i, (x, y) in enumerate(spots):
        grow = ((i + frame) % 3) / 2.0
        r = 7 + 10 * grow
        dx = rnd.uniform(-8, 8)
        b.append(f'  <circle cx="{x + dx:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="{light}"/>')
        b.append(f'  <circle cx="{x + dx - r * 0.3:.1f}" cy="{y - r * 0.3:.1f}" r="{r * 0.3:.1f}" fill="#FFFFFF" opacity="0.7"/>')
    return svg(w, h, "\n".join(b) + "\n", f"The soup in the cauldron's mouth, {colour}, bubbling frame {frame} of 3.")


def ladle():
    w, h = 70, 300
    b = ['  <rect x="27" y="6" width="16" height="230" rx="8" fill="#C1694F"/>',
         '  <rect x="27" y="6" width="7" height="230" rx="3.5" fill="#D99E82"/>',
         '  <ellipse cx="35" cy="262" rx="32" ry="34" fill="#662113"/>',
         '  <ellipse cx="35" cy="256" rx="26" ry="26" fill="#C1694F"/>']
    return svg(w, h, "\n".join(b) + "\n", "The wooden ladle that stirs the soup.")


def hat():
    w, h = 250, 230
    b = ['  <ellipse cx="125" cy="196" rx="120" ry="30" fill="#553788"/>',
         '  <ellipse cx="125" cy="190" rx="116" ry="26" fill="#744EAA"/>',
         '  <path d="M52 190 C70 120 96 60 150 8 C150 60 176 130 198 190 Z" fill="#744EAA"/>',
         '  <path d="M52 190 C70 120 96 60 150 8 C132 60 120 130 118 190 Z" fill="#9266CC"/>',
         '  <path d="M60 172 Q125 196 190 172 L196 188 Q125 214 54 188 Z" fill="#FFCC4D"/>']
    for (x, y, r) in [(118, 120, 16), (160, 84, 11), (150, 146, 9), (98, 162, 7)]:
        b.append(f'  <path d="{star(x, y, r)}" fill="#FFE8B6"/>')
    return svg(w, h, "\n".join(b) + "\n", "Gusto's wizard hat: a purple cone with stars and a gold band.")


def wand():
    w, h = 60, 220
    b = ['  <rect x="24" y="50" width="12" height="164" rx="6" fill="#292F33"/>',
         '  <rect x="24" y="190" width="12" height="24" rx="6" fill="#FFFFFF"/>',
         f'  <path d="{star(30, 34, 30)}" fill="#FFCC4D"/>',
         f'  <path d="{star(30, 34, 14)}" fill="#FFE8B6"/>']
    return svg(w, h, "\n".join(b) + "\n", "The wizard's wand with a star at its tip.")


def bubble():
    return svg(48, 48, '  <circle cx="24" cy="24" r="22" fill="#FFFFFF" opacity="0.85"/>\n'
               '  <circle cx="16" cy="16" r="6" fill="#FFFFFF"/>\n', "A bubble rising from a full pot; tinted by its pot.")


def stream():
    return svg(60, 220, '  <path d="M8 0 L52 0 C50 80 40 150 44 220 L16 220 C20 150 10 80 8 0 Z" fill="#FFFFFF"/>\n'
               '  <path d="M18 0 L28 0 C26 80 22 150 26 220 L20 220 C18 150 16 80 18 0 Z" fill="#FFFFFF" opacity="0.6"/>\n',
               "The soup pouring from a tilted pot; tinted by its pot.")


def circle():
    return svg(100, 100, '  <circle cx="50" cy="50" r="48" fill="none" stroke="#FFFFFF" stroke-width="4"/>\n',
               "The contour of an area, for tuning.")


def puff():
    b = []
    for (x, y, r) in [(80, 120, 60), (150, 90, 70), (220, 120, 60), (120, 170, 55), (190, 170, 55)]:
        b.append(f'  <circle cx="{x}" cy="{y}" r="{r}" fill="#E1E8ED"/>')
    for (x, y, r) in [(110, 100, 30), (180, 80, 26)]:
        b.append(f'  <circle cx="{x}" cy="{y}" r="{r}" fill="#FFFFFF"/>')
    for (x, y, r) in [(40, 50, 16), (260, 60, 14), (150, 20, 12), (270, 200, 12)]:
        b.append(f'  <path d="{star(x, y, r)}" fill="#FFCC4D"/>')
    return svg(300, 240, "\n".join(b) + "\n", "The magic puff Gusto appears and vanishes in.")


def spark():
    return svg(64, 64, f'  <path d="{star(32, 32, 30, 4)}" fill="#FFFFFF"/>\n  <circle cx="32" cy="32" r="9" fill="#FFFFFF"/>\n',
               "A firework spark; tinted by the burst.")


def background():
    w, h = 2340, 1080
    rnd = random.Random(5)
    b = ['  <defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#553788"/>'
         '<stop offset="1" stop-color="#88C9F9"/></linearGradient></defs>',
         f'  <rect width="{w}" height="{h}" fill="url(#sky)"/>']
    for _ in range(40):
        b.append(f'  <circle cx="{rnd.uniform(0, w):.0f}" cy="{rnd.uniform(20, 380):.0f}" r="{rnd.choice([3, 4, 5])}" fill="#FFE8B6"/>')
    b.append('  <circle cx="1900" cy="150" r="70" fill="#FFE8B6"/>')
    b.append('  <circle cx="1876" cy="130" r="20" fill="#FFFFFF" opacity="0.6"/>')
    # far trees: dark rounded crowns along the horizon
    for i in range(16):
        x = i * 160 + rnd.uniform(-30, 30)
        r = rnd.uniform(120, 170)
        b.append(f'  <circle cx="{x:.0f}" cy="{560 - r * 0.4:.0f}" r="{r:.0f}" fill="#3E721D"/>')
    b.append(f'  <rect x="0" y="540" width="{w}" height="80" fill="#3E721D"/>')
    # near trunks with crowns, at the sides, framing the clearing
    for x in [140, 420, 1920, 2200]:
        b.append(f'  <rect x="{x - 45}" y="300" width="90" height="560" rx="30" fill="#662113"/>')
        b.append(f'  <rect x="{x - 45}" y="300" width="40" height="560" rx="20" fill="#C1694F"/>')
        b.append(f'  <circle cx="{x}" cy="260" r="200" fill="#5C913B"/>')
        b.append(f'  <circle cx="{x - 60}" cy="200" r="110" fill="#77B255"/>')
    # the clearing
    b.append(f'  <path d="M0 700 Q1170 560 {w} 700 L{w} {h} L0 {h} Z" fill="#5C913B"/>')
    b.append(f'  <path d="M0 760 Q1170 640 {w} 760 L{w} {h} L0 {h} Z" fill="#77B255"/>')
    b.append('  <ellipse cx="1170" cy="980" rx="520" ry="70" fill="#5C913B"/>')
    # mushrooms and flowers at the edges
    for (x, y, s) in [(330, 900, 1.0), (520, 1010, 0.7), (1820, 930, 0.9), (2060, 1000, 1.1), (260, 1020, 0.6)]:
        b.append(f'  <rect x="{x - 14 * s:.0f}" y="{y - 50 * s:.0f}" width="{28 * s:.0f}" height="{54 * s:.0f}" rx="{10 * s:.0f}" fill="#FFE8B6"/>')
        b.append(f'  <path d="M{x - 60 * s:.0f} {y - 40 * s:.0f} Q{x} {y - 130 * s:.0f} {x + 60 * s:.0f} {y - 40 * s:.0f} Z" fill="#DD2E44"/>')
        b.append(f'  <circle cx="{x - 20 * s:.0f}" cy="{y - 70 * s:.0f}" r="{9 * s:.0f}" fill="#FFFFFF"/>')
        b.append(f'  <circle cx="{x + 22 * s:.0f}" cy="{y - 60 * s:.0f}" r="{7 * s:.0f}" fill="#FFFFFF"/>')
    # fireflies
    for _ in range(26):
        x, y = rnd.uniform(0, w), rnd.uniform(420, 820)
        b.append(f'  <circle cx="{x:.0f}" cy="{y:.0f}" r="9" fill="#FFD983" opacity="0.45"/>')
        b.append(f'  <circle cx="{x:.0f}" cy="{y:.0f}" r="4" fill="#FFE8B6"/>')
    return svg(w, h, "\n".join(b) + "\n",
               "The magic forest: a clearing among tall trees under a violet evening sky, mushrooms and fireflies.")


def main():
    write("pot.svg", pot())
    for i in range(4):
        for f in range(1, 6):
            write(f"rock{i * 10 + f}.svg", rock(i, f))
    write("cauldron.svg", cauldron())
    for colour in SOUPS:
        for f in range(1, 4):
            write(f"soup_{colour}{f}.svg", soup(colour, f))
    write("ladle.svg", ladle())
    write("wizard_hat.svg", hat())
    write("wand.svg", wand())
    write("bubble.svg", bubble())
    write("stream.svg", stream())
    write("circle.svg", circle())
    write("puff.svg", puff())
    write("spark.svg", spark())
    write("forest.svg", background(), os.path.join(ROOT, "backgrounds"))


if __name__ == "__main__":
    main()
