"""Voices: Gusto's prompts, the words, letter sounds, word-family endings, letter names and numbers.

Everything is said by one synthesizer voice (festival with the CMU SLT HTS voice), so the letter
sounds and the words they blend into sound like the same speaker. Isolated sounds are given as
phones through a made-up lexicon entry, since the synthesizer would otherwise spell them.
"""
import os

from common import ASSETS_DIR, BuildError, audio_stats, digest, encode_ogg, read_tsv, run, temp_dir

VOICE_TABLE = os.path.join(ASSETS_DIR, "voices", "voices.tsv")
# A recording here, under the voice's own name, replaces the synthesized voice.
RECORDED_DIR = os.path.join(ASSETS_DIR, "voices", "recorded")
RECORDED_EXTENSIONS = (".wav", ".flac", ".ogg")
FESTIVAL_VOICE = "voice_cmu_us_slt_arctic_hts"
RATE = 22050
RECIPE = "voice-4"

# Loudness the child hears, as RMS level in dB of the trimmed clip.
TARGET_RMS = {"whisper": -30.0}
DEFAULT_RMS = -20.0
# Slower than the synthesizer's adult pace, for a four-year-old; held sounds are stretched.
TEMPO = {"prompt": 0.92, "word": 0.8, "rime": 0.85, "number": 0.9, "letter_name": 0.9}
HELD_TEMPO = 0.55


def load_table(path=VOICE_TABLE):
    table = {}
    for number, cols in read_tsv(path):
        if len(cols) < 2 or not cols[0] or not cols[1]:
            raise BuildError("%s:%d: a voice needs a name and a text" % (path, number))
        cols += [""] * (4 - len(cols))
        if cols[0] in table:
            raise BuildError("%s:%d: %s is listed twice" % (path, number, cols[0]))
        table[cols[0]] = {"text": cols[1], "phonemes": cols[2].strip(), "style": cols[3].strip()}
    return table


def recording(name):
    for ext in RECORDED_EXTENSIONS:
        path = os.path.join(RECORDED_DIR, name + ext)
        if os.path.exists(path):
            return path
    return None


def plan(manifest_voices, table):
    """The voices to make, each with what it says. Fails listing every voice that has no text."""
    missing, voices, blends = [], [], []
    for kind, name, subject in manifest_voices:
        row = table.get(name)
        if kind == "blend":
            blends.append({"name": name, "kind": kind, "word": subject})
            continue
        if row is None:
            if kind in ("word", "number") or recording(name):
                row = {"text": subject, "phonemes": "", "style": ""}
            else:
                missing.append(name)
                continue
        voices.append(dict(row, name=name, kind=kind))
    required = {name for _, name, _ in manifest_voices}
    # Lines in the table that the game does not ask for are still made: recorded names may come first.
    for name, row in table.items():
        if name not in required:
            voices.append(dict(row, name=name, kind="prompt"))
    if missing:
        raise BuildError("no text in %s for:\n  %s" % (VOICE_TABLE, "\n  ".join(missing)))
    return voices, blends


# The processing below is part of every voice's recipe: editing it rebuilds the voices.
_SOURCE = digest("file:" + __file__)


def voice_key(v):
    recorded = recording(v["name"])
    if recorded:
        return digest(RECIPE, _SOURCE, "recorded", v["kind"], v["style"], "file:" + recorded)
    return digest(RECIPE, _SOURCE, FESTIVAL_VOICE, v["kind"], v["text"], v["phonemes"], v["style"])


def blend_key(word, letter_keys, word_key):
    return digest(RECIPE, _SOURCE, "blend", word, letter_keys, word_key)


def _scheme_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def _token(i):
    # Letters only: digits would be read out as numbers.
    s = ""
    i += 1
    while i:
        i, r = divmod(i - 1, 26)
        s = chr(ord("a") + r) + s
    return "zzq" + s


def synthesize(batch, tmp):
    """Says every voice of the batch in one festival session; returns the raw wav per voice."""
    lines = ["(%s)" % FESTIVAL_VOICE,
             "(define (say text file) (let ((utt (eval (list 'Utterance 'Text text))))"
             " (utt.synth utt) (utt.save.wave utt file 'riff)))"]
    raws = []
    for i, v in enumerate(batch):
        raw = os.path.join(tmp, "raw%d.wav" % i)
        raws.append(raw)
        text = v["text"]
        if v["phonemes"]:
            text = _token(i)
            phones = " ".join(v["phonemes"].split())
            stress = "1" if any(p[0] in "aeiou" for p in phones.split()) else "0"
            lines.append("(lex.add.entry '(\"%s\" n (((%s) %s))))" % (text, phones, stress))
        lines.append("(say %s %s)" % (_scheme_string(text), _scheme_string(raw)))
    script = os.path.join(tmp, "say.scm")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    run(["festival", "-b", script])
    for raw, v in zip(raws, batch):
        if not os.path.exists(raw):
            raise BuildError("festival said nothing for %s" % v["name"])
    return raws


def finish(raw, out_ogg, kind, style, tmp, trim=True):
    """Trims the silence, sets the pace and the loudness, and encodes."""
    stem = os.path.join(tmp, os.path.basename(raw))
    shaped = stem + ".shaped.wav"
    effects = []
    tempo = HELD_TEMPO if style == "held" else TEMPO.get(kind)
    if tempo:
        effects += ["tempo", "-s", str(tempo)]
    if trim:
        effects += ["silence", "1", "0.01", "-48d", "reverse", "silence", "1", "0.01", "-48d", "reverse"]
    run(["sox", raw, "-r", str(RATE), "-c", "1", "-b", "16", shaped] + effects)
    _, rms = audio_stats(shaped)
    if rms is None:
        raise BuildError("%s came out silent" % out_ogg)
    gain = TARGET_RMS.get(style, DEFAULT_RMS) - rms
    final = stem + ".final.wav"
    run(["sox", shaped, final, "gain", "-l", "%.2f" % gain, "fade", "t", "0.004", "0", "0.012",
         "pad", "0.04", "0.08"])
    encode_ogg(final, out_ogg, quality=3)


def build_batch(batch):
    """Worker: one festival session for a batch of voices; each item is (voice, output path)."""
    with temp_dir() as tmp:
        said = [(v, out) for v, out in batch if not recording(v["name"])]
        raws = synthesize([v for v, _ in said], tmp) if said else []
        for raw, (v, out) in zip(raws, said):
            finish(raw, out, v["kind"], v["style"], tmp)
        for v, out in batch:
            recorded = recording(v["name"])
            if recorded:
                # A person speaks at a child's pace already: only trim and level it.
                wav = os.path.join(tmp, "recorded.wav")
                run(["sox", recorded, "-b", "16", wav])
                finish(wav, out, "recorded", "", tmp)


def build_blend(word, letter_oggs, word_ogg, out):
    """A skateboard line: the word's letter sounds run together fast, a breath, then the word."""
    with temp_dir() as tmp:
        parts = []
        gap = os.path.join(tmp, "gap.wav")
        breath = os.path.join(tmp, "breath.wav")
        run(["sox", "-n", "-r", str(RATE), "-c", "1", "-b", "16", gap, "trim", "0", "0.03"])
        run(["sox", "-n", "-r", str(RATE), "-c", "1", "-b", "16", breath, "trim", "0", "0.22"])
        for i, ogg in enumerate(letter_oggs):
            fast = os.path.join(tmp, "l%d.wav" % i)
            run(["sox", ogg, "-r", str(RATE), "-c", "1", "-b", "16", fast, "silence", "1", "0.005", "-40d",
                 "reverse", "silence", "1", "0.005", "-40d", "reverse", "tempo", "-s", "1.6"])
            parts += [fast, gap]
        spoken = os.path.join(tmp, "word.wav")
        run(["sox", word_ogg, "-r", str(RATE), "-c", "1", "-b", "16", spoken])
        joined = os.path.join(tmp, "joined.wav")
        run(["sox"] + parts[:-1] + [breath, spoken, joined])
        finish(joined, out, "blend", "", tmp, trim=False)
