"""Shared helpers of the content build: running tools, stamps, audio files."""
import array
import hashlib
import os
import shutil
import subprocess
import tempfile
import wave

TOOLS_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REPO_DIR = os.path.dirname(TOOLS_DIR)
ASSETS_DIR = os.path.join(REPO_DIR, "assets")


class BuildError(Exception):
    pass


def run(args, **kwargs):
    """Runs a tool; a failure carries the tool's own message."""
    result = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **kwargs)
    if result.returncode != 0:
        raise BuildError("%s failed: %s" % (" ".join(map(str, args[:3])), result.stderr.strip()[-800:]))
    return result.stdout


def read_tsv(path):
    """The rows of a tab-separated table as (line number, columns); blank lines and lines that
    start with "#" are skipped."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                rows.append((number, line.split("\t")))
    return rows


def digest(*parts):
    """A stable hash of strings and files (a part "file:PATH" hashes that file's bytes)."""
    h = hashlib.sha256()
    for part in parts:
        if isinstance(part, str) and part.startswith("file:"):
            with open(part[5:], "rb") as f:
                h.update(f.read())
        else:
            h.update(repr(part).encode())
        h.update(b"\0")
    return h.hexdigest()


class Stamps:
    """One stamp file per output, holding the hash of everything the output was made from."""

    def __init__(self, out_dir):
        self.root = os.path.join(out_dir, ".stamps")

    def _path(self, output):
        return os.path.join(self.root, output + ".sha")

    def fresh(self, output_path, output, key):
        try:
            with open(self._path(output)) as f:
                return f.read() == key and os.path.exists(output_path)
        except OSError:
            return False

    def write(self, output, key):
        path = self._path(output)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(key)


def replace_file(src, dst):
    """Moves a finished file into place so that a reader never sees half of it."""
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    tmp = dst + ".part"
    shutil.copyfile(src, tmp)
    os.replace(tmp, dst)


def temp_dir():
    return tempfile.TemporaryDirectory(prefix="content-")


def fontconfig_env(font, tmp):
    """An environment whose fontconfig knows only the given font, so text never falls back."""
    conf = os.path.join(tmp, "fonts.conf")
    with open(conf, "w") as f:
        f.write('<?xml version="1.0"?><fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>'
                % (os.path.dirname(font), os.path.join(tmp, "cache")))
    return dict(os.environ, FONTCONFIG_FILE=conf)


def render_svg(svg_text, out_png, font=None, size=None, files=None):
    """Renders SVG text, at its own size unless given one; text is drawn only with the given font;
    files (name: path) are copied beside it, where the renderer may read them."""
    with temp_dir() as tmp:
        for name, path in (files or {}).items():
            replace_file(path, os.path.join(tmp, name))
        src = os.path.join(tmp, "in.svg")
        with open(src, "w", encoding="utf-8") as f:
            f.write(svg_text)
        png = os.path.join(tmp, "out.png")
        args = ["rsvg-convert", "-o", png]
        if size:
            args += ["-w", str(size[0]), "-h", str(size[1])]
        run(args + [src], env=fontconfig_env(font, tmp) if font else None)
        replace_file(png, out_png)


def encode_ogg(wav, ogg, quality=4, serial=None):
    """A serial number (the encoder picks a random one) makes the same samples the same file."""
    with temp_dir() as tmp:
        out = os.path.join(tmp, "out.ogg")
        run(["oggenc", "-Q", "-q", str(quality)] + (["-s", str(serial)] if serial is not None else []) + ["-o", out, wav])
        replace_file(out, ogg)


def read_wav(path):
    """Mono or stereo 16-bit samples as an array, with the channel count and rate."""
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise BuildError("%s: expected 16-bit samples" % path)
        data = array.array("h", w.readframes(w.getnframes()))
        return data, w.getnchannels(), w.getframerate()


def write_wav(path, data, channels, rate):
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.tobytes())


def make_seamless(path, crossfade_s):
    """Folds the last crossfade_s seconds of a clip onto its start, so that it loops without a seam."""
    data, channels, rate = read_wav(path)
    n = int(crossfade_s * rate) * channels
    if n <= 0 or n * 2 > len(data):
        raise BuildError("%s: too short to loop" % path)
    body = data[: len(data) - n]
    tail = data[len(data) - n:]
    frames = n // channels
    for i in range(n):
        t = (i // channels) / frames
        v = body[i] * t + tail[i] * (1.0 - t)
        body[i] = max(-32768, min(32767, int(v)))
    write_wav(path, body, channels, rate)


def audio_stats(path):
    """Duration in seconds and RMS level in dB of an audio file, as sox measures them."""
    out = subprocess.run(["sox", path, "-n", "stats"], stderr=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    rms = None
    for line in out.stderr.splitlines():
        if line.startswith("RMS lev dB"):
            try:
                rms = float(line.split()[3])
            except (IndexError, ValueError):
                rms = None
    dur = float(run(["soxi", "-D", path]).strip())
    return dur, rms
