"""Copies of the pictures shown first, in QOI: it decodes five to ten times faster than PNG (a
2340x1080 splash in a few milliseconds instead of 40-80), so the game's first picture does not wait
for zlib. The game prefers a ".qoi" beside a ".png" of the same name.
"""
import array
import os
import struct
import subprocess
import sys

from common import digest, run

# Pictures on screen before anything else: the splash, then the loading page of the first visit.
FIRST_SHOWN = ("Images/Splash/splash", "Images/Splash/loading")
ENCODER_VERSION = "qoi 1"


def quick_key(out, rel_base):
    return digest(ENCODER_VERSION, "file:" + os.path.join(out, rel_base + ".png"))


def _pixels(png):
    """Width, height and the RGBA bytes."""
    size = run(["identify", "-format", "%w %h", png]).split()
    width, height = int(size[0]), int(size[1])
    raw = subprocess.run(["convert", png, "-depth", "8", "rgba:-"], stdout=subprocess.PIPE, check=True).stdout
    if len(raw) != width * height * 4:
        raise ValueError("%s: %d bytes of pixels for %dx%d" % (png, len(raw), width, height))
    return width, height, raw


def encode_qoi(width, height, rgba, channels):
    """The QOI file (qoiformat.org, version 1.0) of RGBA bytes."""
    pixels = array.array("I")
    pixels.frombytes(rgba)
    if sys.byteorder == "big":
        pixels.byteswap()
    out = bytearray(b"qoif" + struct.pack(">IIBB", width, height, channels, 0))
    index = [0] * 64
    prev = 0xFF000000  # r=0 g=0 b=0 a=255, as little-endian RGBA in one int
    run_length = 0
    last = len(pixels) - 1
    for i, px in enumerate(pixels):
        if px == prev:
            run_length += 1
            if run_length == 62 or i == last:
                out.append(0xC0 | (run_length - 1))
                run_length = 0
            continue
        if run_length:
            out.append(0xC0 | (run_length - 1))
            run_length = 0
        r, g, b, a = px & 0xFF, (px >> 8) & 0xFF, (px >> 16) & 0xFF, px >> 24
        h = (r * 3 + g * 5 + b * 7 + a * 11) % 64
        if index[h] == px:
            out.append(h)
        else:
            index[h] = px
            pa = prev >> 24
            if a == pa:
                dr = ((r - (prev & 0xFF) + 128) & 0xFF) - 128
                dg = ((g - ((prev >> 8) & 0xFF) + 128) & 0xFF) - 128
                db = ((b - ((prev >> 16) & 0xFF) + 128) & 0xFF) - 128
                if -3 < dr < 2 and -3 < dg < 2 and -3 < db < 2:
                    out.append(0x40 | ((dr + 2) << 4) | ((dg + 2) << 2) | (db + 2))
                elif -33 < dg < 32 and -9 < dr - dg < 8 and -9 < db - dg < 8:
                    out.append(0x80 | (dg + 32))
                    out.append(((dr - dg + 8) << 4) | (db - dg + 8))
                else:
                    out += bytes((0xFE, r, g, b))
            else:
                out += bytes((0xFF, r, g, b, a))
        prev = px
    out += b"\0\0\0\0\0\0\0\1"
    return bytes(out)


def build_quick(png, out_qoi):
    width, height, raw = _pixels(png)
    opaque = all(raw[i] == 255 for i in range(3, len(raw), 4))
    data = encode_qoi(width, height, raw, 3 if opaque else 4)
    tmp = out_qoi + ".part"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, out_qoi)
