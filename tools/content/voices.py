"""Voices: Gusto's prompts, the words, letter sounds, word-family endings, letter names and numbers.

Everything is said by one synthesizer voice (festival with the CMU SLT HTS voice), so the letter
sounds and the words they blend into sound like the same speaker. Isolated sounds are given as
phones through a made-up lexicon entry, since the synthesizer would otherwise spell them.
"""
import os

import array
import math
import random

from common import ASSETS_DIR, BuildError, audio_stats, digest, encode_ogg, read_tsv, read_wav, run, temp_dir, write_wav

VOICE_TABLE = os.path.join(ASSETS_DIR, "voices", "voices.tsv")
# A recording here, under the voice's own name, replaces the synthesized voice.
RECORDED_DIR = os.path.join(ASSETS_DIR, "voices", "recorded")
RECORDED_EXTENSIONS = (".wav", ".flac", ".ogg")
FESTIVAL_VOICE = "voice_cmu_us_slt_arctic_hts"
RATE = 22050
RECIPE = "voice-6"

# Loudness the child hears, as RMS level in dB of the trimmed clip.
TARGET_RMS = {"whisper": -30.0}
DEFAULT_RMS = -20.0
# Slower than the synthesizer's adult pace, for a four-year-old; held sounds are stretched.
TEMPO = {"prompt": 0.92, "word": 0.8, "rime": 0.85, "number": 0.9, "letter_name": 0.9}

# The trim keeps everything above the clip's own noise floor: weak releases and nasal tails sit
# some 40 dB under a word's loudest vowel, below any fixed threshold that also finds the end.
TRIM_BELOW_PEAK_DB = 50.0
TRIM_ABOVE_FLOOR_DB = 14.0
TRIM_MARGIN = 0.025
TRIM_WINDOW = 0.005
# Digital silence (the pad after a cut) is no noise floor.
DIGITAL_SILENCE_DB = -100.0
STOPS = ("p", "t", "k", "b", "d", "g")
VOICED_STOPS = ("b", "d", "g")
# A sound cut from a syllable ("b | ax") keeps this much after the consonant's end. The
# synthesizer ends an unvoiced stop where the vowel's voicing starts, its burst and aspiration
# before that; a glide is kept without the vowel. A voiced stop is voiced up to its burst, which
# comes at its end: its cut keeps the burst and the vowel's first pulses with it.
CUT_AFTER = 0.005
VOICED_STOP_CUT_AFTER = 0.012
# The cut fades out over CUT_FADE; silence follows, so that the clip's closing fade falls on it
# and not on the release.
CUT_FADE = 0.006
CUT_SILENCE = 0.04
# A held sound lasts this long: its steady middle is looped, the onset and the end kept.
HELD_SECONDS = 0.62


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


def split_phonemes(phonemes):
    """The phones to say and how many of them to keep: "b | ax" says the syllable (the stop comes
    out with its true release only before a vowel) and keeps the "b"."""
    said, _, cut = phonemes.partition("|")
    kept = len(said.split())
    phones = (said + " " + cut).split()
    return phones, (kept if cut.strip() else len(phones))


def with_release(phonemes):
    """Said last, a stop comes out unreleased or nearly so (a t after s or f, every b, d and g):
    phones that end in one are said with a schwa after it, in the same syllable (as a syllable of
    its own the schwa leaves the stop a coda, unreleased again), and cut after the release."""
    phones = phonemes.split()
    if phones and "|" not in phones and phones[-1] in STOPS:
        return phonemes + " | ax"
    return phonemes


def synthesize(batch, tmp):
    """Says every voice of the batch in one festival session; returns the raw wav per voice, the
    end time of each phone said, and the phones to shape it by (empty for a voice said as text)."""
    lines = ["(%s)" % FESTIVAL_VOICE,
             "(define (say text file) (let ((utt (eval (list 'Utterance 'Text text))))"
             " (utt.synth utt) (utt.save.wave utt file 'riff)"
             " (let ((fd (fopen (string-append file \".seg\") \"w\")))"
             " (mapcar (lambda (s) (format fd \"%s %f\\n\" (item.name s) (item.feat s \"end\")))"
             " (utt.relation.items utt 'Segment)) (fclose fd))))",
             # A word ending in a stop is said with a schwa joined to its last syllable (see
             # with_release); a mark beside the wave tells which words were.
             "(define (say-word word token file)"
             " (let ((sylls (car (cdr (cdr (lex.lookup word nil))))))"
             " (let ((last-syl (car (last sylls))))"
             " (if (member (car (last (car last-syl))) '(%s))"
             " (begin (lex.add.entry (list token 'n (append (reverse (cdr (reverse sylls)))"
             " (list (list (append (car last-syl) '(ax)) (car (cdr last-syl)))))))"
             " (say token file) (fclose (fopen (string-append file \".released\") \"w\")))"
             " (say word file)))))" % " ".join(STOPS)]
    raws = []
    for i, v in enumerate(batch):
        raw = os.path.join(tmp, "raw%d.wav" % i)
        raws.append(raw)
        text = v["text"]
        if v["phonemes"]:
            text = _token(i)
            phones = " ".join(split_phonemes(with_release(v["phonemes"]))[0])
            stress = "1" if any(p[0] in "aeiou" for p in phones.split()) else "0"
            lines.append("(lex.add.entry '(\"%s\" n (((%s) %s))))" % (text, phones, stress))
        elif v["kind"] == "word" and text.isalpha():
            lines.append("(say-word %s %s %s)" % (_scheme_string(text.lower()), _scheme_string(_token(i)),
                                                  _scheme_string(raw)))
            continue
        lines.append("(say %s %s)" % (_scheme_string(text), _scheme_string(raw)))
    script = os.path.join(tmp, "say.scm")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    run(["festival", "-b", script])
    said = []
    for raw, v in zip(raws, batch):
        if not os.path.exists(raw):
            raise BuildError("festival said nothing for %s" % v["name"])
        with open(raw + ".seg") as f:
            segments = [(name, float(end)) for name, end in (line.split() for line in f if line.strip())]
        phonemes = with_release(v["phonemes"])
        if os.path.exists(raw + ".released"):
            # The word's phones, then the schwa and the closing pause: keep the word.
            phonemes = " ".join(name for name, _ in segments[1:-2]) + " | ax"
        said.append((raw, segments, phonemes))
    return said


def _levels(data, rate):
    """RMS level in dB of each window of the samples."""
    n = max(1, int(TRIM_WINDOW * rate))
    out = []
    for i in range(0, len(data), n):
        seg = data[i:i + n]
        power = sum(x * x for x in seg) / (len(seg) * 32768.0 * 32768.0)
        out.append(10 * math.log10(power + 1e-13))
    return out


def sound_span(path):
    """Start and end in seconds of the sound in a mono clip: the windows above the clip's own
    threshold, relative to its peak and its noise floor."""
    data, channels, rate = read_wav(path)
    if channels != 1:
        raise BuildError("%s: expected mono" % path)
    levels = _levels(data, rate)
    if not levels:
        raise BuildError("%s is empty" % path)
    # A sentence has few pauses: only its quietest windows are the floor, and the synthesizer's
    # own pauses hiss well above the digital silence padded after a cut.
    heard = sorted(db for db in levels if db > DIGITAL_SILENCE_DB) or sorted(levels)
    floor = heard[len(heard) // 20]
    threshold = max(max(levels) - TRIM_BELOW_PEAK_DB, floor + TRIM_ABOVE_FLOOR_DB)
    loud = [i for i, db in enumerate(levels) if db > threshold]
    if not loud:
        raise BuildError("%s came out silent" % path)
    return loud[0] * TRIM_WINDOW, (loud[-1] + 1) * TRIM_WINDOW


def trim(path, margin=TRIM_MARGIN):
    """Cuts the silence before and after the sound, keeping a margin on both sides, so that no
    weak onset or release is lost."""
    start, end = sound_span(path)
    data, channels, rate = read_wav(path)
    first = max(0, int((start - margin) * rate))
    last = min(len(data), int((end + margin) * rate))
    write_wav(path, data[first:last], channels, rate)


def _period(data, rate):
    """The pitch period in samples of a voiced stretch, or None when it is not voiced."""
    lo, hi = int(rate / 400), int(rate / 90)
    n = len(data) - hi
    if n < lo:
        return None
    energy = sum(x * x for x in data[:n]) or 1
    best, best_lag = 0.0, None
    for lag in range(lo, hi):
        c = sum(data[i] * data[i + lag] for i in range(0, n, 2)) * 2 / energy
        if c > best:
            best, best_lag = c, lag
    return best_lag if best > 0.6 else None


def hold(raw, out, phone, extra, seed):
    """Lengthens the phone by `extra` seconds in one piece: its loudest steady stretch is looped,
    a whole number of pitch periods at a time for a voiced phone, and from other places each time
    for a hiss, each piece crossfaded into the one before."""
    data, channels, rate = read_wav(raw)
    start, end = (int(t * rate) for t in phone)
    piece = min(int(0.03 * rate), (end - start) // 3)
    if channels != 1 or piece < int(0.008 * rate):
        raise BuildError("%s: the phone to hold is too short" % raw)
    # The loudest stretch in the phone's middle, away from its transitions.
    lo, hi = start + (end - start) // 6, end - (end - start) // 6 - piece
    step = max(1, piece // 4)
    at = max(range(lo, max(lo + 1, hi), step), key=lambda i: sum(x * x for x in data[i:i + piece]))
    period = _period(data[at:at + 2 * piece], rate)
    if period:
        piece = period * max(1, round(piece / period))
        fade, reach = min(period, piece // 2), period
        starts = [at]
    else:
        fade, reach = piece // 3, int(0.005 * rate)
        rng = random.Random(seed)  # the same pieces at every build
        starts = [rng.randrange(lo, max(lo + 1, hi)) for _ in range(64)]
    result = [float(x) for x in data[:at + piece]]

    def join(near):
        # The start near `near` whose lead-in best matches the end so far: no dip at the seam.
        tail = result[-fade:]
        first = max(fade, near - reach)
        s = max(range(first, max(first + 1, min(near + reach, len(data) - piece))),
                key=lambda c: sum(t * data[c - fade + j] for j, t in enumerate(tail)))
        for j in range(fade):
            w = (j + 1) / (fade + 1)
            result[-fade + j] = result[-fade + j] * (1 - w) + data[s - fade + j] * w
        return s

    needed = int(extra * rate)
    k = 0
    while needed > 0:
        s = join(starts[k % len(starts)])
        k += 1
        result += [float(x) for x in data[s:s + piece]]
        needed -= piece
    # Back to the phone's own continuation.
    result += [float(x) for x in data[join(at + piece):]]
    write_wav(out, array.array("h", (max(-32768, min(32767, int(x))) for x in result)), 1, rate)


def shape_phones(raw, segments, phonemes, style):
    """A voice given as phones: cut after the kept phones; a held one has the steady middle of its
    last phone looped until the phones last about HELD_SECONDS."""
    phones, kept = split_phonemes(phonemes)
    spoken = [(name, end) for name, end in segments]
    # The first segment is the leading pause; the phones follow in order.
    if len(spoken) < len(phones) + 1:
        raise BuildError("%s: the synthesizer said %d phones for %s" % (raw, len(spoken) - 1, phonemes))
    start = spoken[0][1]
    end = spoken[kept][1]
    out = raw + ".phones.wav"
    if style == "held":
        hold(raw, out, (spoken[kept - 1][1], end), HELD_SECONDS - (end - start), phonemes)
        return out
    if kept == len(phones):
        run(["sox", "-R", raw, out, "trim", "0", "=%.4f" % (end + 0.05), "fade", "t", "0", "0", "0.006"])
        return out
    after = VOICED_STOP_CUT_AFTER if phones[kept - 1] in VOICED_STOPS else CUT_AFTER
    # Undithered (here and in finish): the pad stays digital silence, not taken for the floor.
    run(["sox", "-R", "-D", raw, out, "trim", "0", "=%.4f" % (end + after), "fade", "t", "0", "0", "%.4f" % CUT_FADE,
         "pad", "0", "%.3f" % CUT_SILENCE])
    return out


def finish(raw, out_ogg, kind, style, tmp, margin=TRIM_MARGIN):
    """Sets the pace, trims the silence, sets the loudness, and encodes."""
    stem = os.path.join(tmp, os.path.basename(raw))
    shaped = stem + ".shaped.wav"
    effects = []
    tempo = None if style == "held" else TEMPO.get(kind)
    if tempo:
        effects += ["tempo", "-s", str(tempo)]
    run(["sox", "-R", "-D", raw, "-r", str(RATE), "-c", "1", "-b", "16", shaped] + effects)
    if margin is not None:
        trim(shaped, margin)
    _, rms = audio_stats(shaped)
    if rms is None:
        raise BuildError("%s came out silent" % out_ogg)
    gain = TARGET_RMS.get(style, DEFAULT_RMS) - rms
    final = stem + ".final.wav"
    # The limiter only where the gain raises the clip (with a cut, sox's limiter lands some 4 dB
    # too loud); what it takes off a peaky clip, a stop's burst, is given back in a second pass.
    levelled = stem + ".levelled.wav"
    for _ in range(2):
        run(["sox", "-R", shaped, levelled, "gain"] + (["-l"] if gain > 0 else []) + ["%.2f" % gain])
        _, reached = audio_stats(levelled)
        if reached is None or abs(reached - TARGET_RMS.get(style, DEFAULT_RMS)) < 1.0:
            break
        gain += TARGET_RMS.get(style, DEFAULT_RMS) - reached
    run(["sox", "-R", levelled, final, "fade", "t", "0.004", "0", "0.012", "pad", "0.04", "0.08"])
    encode_ogg(final, out_ogg, quality=3, serial=int(digest(os.path.basename(out_ogg))[:7], 16))


def build_batch(batch):
    """Worker: one festival session for a batch of voices; each item is (voice, output path)."""
    with temp_dir() as tmp:
        said = [(v, out) for v, out in batch if not recording(v["name"])]
        raws = synthesize([v for v, _ in said], tmp) if said else []
        for (raw, segments, phonemes), (v, out) in zip(raws, said):
            if phonemes:
                raw = shape_phones(raw, segments, phonemes, v["style"])
            finish(raw, out, v["kind"], v["style"], tmp)
        for v, out in batch:
            recorded = recording(v["name"])
            if recorded:
                # A person speaks at a child's pace already: only trim and level it.
                wav = os.path.join(tmp, "recorded.wav")
                run(["sox", "-R", recorded, "-b", "16", wav])
                finish(wav, out, "recorded", "", tmp)


def build_blend(word, letter_oggs, word_ogg, out):
    """A skateboard line: the word's letter sounds run together fast, a breath, then the word."""
    with temp_dir() as tmp:
        parts = []
        gap = os.path.join(tmp, "gap.wav")
        breath = os.path.join(tmp, "breath.wav")
        run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", gap, "trim", "0", "0.01"])
        run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", breath, "trim", "0", "0.22"])
        for i, ogg in enumerate(letter_oggs):
            fast = os.path.join(tmp, "l%d.wav" % i)
            run(["sox", "-R", ogg, "-r", str(RATE), "-c", "1", "-b", "16", fast, "tempo", "-s", "1.6"])
            trim(fast, 0.02)
            parts += [fast, gap]
        spoken = os.path.join(tmp, "word.wav")
        run(["sox", "-R", word_ogg, "-r", str(RATE), "-c", "1", "-b", "16", spoken])
        trim(spoken)
        joined = os.path.join(tmp, "joined.wav")
        run(["sox", "-R"] + parts[:-1] + [breath, spoken, joined])
        finish(joined, out, "blend", "", tmp, margin=None)
