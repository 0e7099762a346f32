"""Sound effects, each a short recipe of sox layers mixed together.

A recipe is a function that gets a Desk and returns the finished wav. Layers are made with sox's
synth (tones, sweeps, noise) and its filters; `crowd` borrows the voice synthesizer for children
cheering. Looping effects are folded onto themselves so that the loop point has no seam.
"""
import os
import random

from common import BuildError, audio_stats, digest, encode_ogg, make_seamless, run, temp_dir

RATE = 44100
RECIPE = "effect-4"
# Loudness (RMS dB of the whole clip) of every effect: 8 dB under the voices (levelled to -20), so
# that a click or a chime never covers a word.
EFFECT_RMS = -28.0


class Desk:
    """A scratch folder where layers are made and mixed."""

    def __init__(self, tmp, seed):
        self.tmp = tmp
        self.n = 0
        self.random = random.Random(seed)

    def _name(self):
        self.n += 1
        return os.path.join(self.tmp, "layer%d.wav" % self.n)

    def sox(self, *args, source=None):
        out = self._name()
        src = [source] if source else ["-n"]
        run(["sox"] + src + ["-r", str(RATE), "-c", "1", "-b", "16", out] + [str(a) for a in args])
        return out

    def synth(self, seconds, *args):
        """sox synth of the given length; args are the waveform and then any sox effects."""
        return self.sox("synth", seconds, *args)

    def delay(self, layer, seconds):
        return self.sox("pad", seconds, "0", source=layer) if seconds > 0 else layer

    def mix(self, *layers, gains=None):
        if len(layers) == 1:
            return layers[0]
        out = self._name()
        args = ["sox", "-m"]
        for i, layer in enumerate(layers):
            if gains:
                args += ["-v", str(gains[i])]
            args.append(layer)
        run(args + [out])
        return out

    def concat(self, *layers):
        out = self._name()
        run(["sox"] + list(layers) + [out])
        return out

    def scatter(self, make, count, span, jitter=0.0):
        """count copies of make(i) spread over span seconds, mixed."""
        layers = []
        for i in range(count):
            at = span * i / count + self.random.uniform(0, jitter)
            layers.append(self.delay(make(i), at))
        return self.mix(*layers, gains=[1.0] * len(layers))

    def crowd(self, phrases, seconds):
        """Children cheering: the phrases said at raised pitch by several voices, over a murmur."""
        script = os.path.join(self.tmp, "crowd.scm")
        lines = ["(voice_cmu_us_slt_arctic_hts)"]
        raws = []
        for i, phrase in enumerate(phrases):
            raw = os.path.join(self.tmp, "crowd%d.wav" % i)
            raws.append(raw)
            lines.append("(utt.save.wave (utt.synth (eval (list 'Utterance 'Text \"%s\"))) \"%s\" 'riff)"
                         % (phrase, raw))
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        run(["festival", "-b", script])
        voices = []
        for i, raw in enumerate(raws * 2):
            pitch = self.random.randint(350, 800)
            speed = self.random.uniform(1.0, 1.25)
            v = self.sox("pitch", pitch, "tempo", "%.2f" % speed, "gain", "-4", source=raw)
            voices.append(self.delay(v, self.random.uniform(0, seconds * 0.45)))
        murmur = self.synth(seconds, "pinknoise", "band", 1400, 900, "tremolo", 7, 60, "gain", -22,
                            "fade", "q", 0.3, seconds, 0.8)
        return self.mix(murmur, *voices, gains=[1.0] * (len(voices) + 1))


def thump(d, freq=90, seconds=0.09, gain=-3):
    body = d.synth(seconds, "sine", "%d:%d" % (freq * 1.6, freq), "fade", "q", 0.002, seconds, seconds * 0.9)
    scuff = d.synth(seconds * 0.6, "brownnoise", "lowpass", 900, "fade", "q", 0.002, seconds * 0.6, seconds * 0.5)
    return d.sox("gain", gain, source=d.mix(body, scuff, gains=[1.0, 0.6]))


def tok(d, freq=1400):
    """A small wooden knock."""
    return d.synth(0.05, "sine", freq, "sine", freq * 2.7, "fade", "q", 0.001, 0.05, 0.045, "gain", -6)


def chime(d, freq, seconds=0.9, gain=-8):
    return d.synth(seconds, "sine", freq, "sine", freq * 2, "fade", "p", 0.005, seconds, seconds * 0.95,
                   "gain", gain)


def chimes(d, freqs, step, seconds=0.9, gain=-8):
    return d.mix(*[d.delay(chime(d, f, seconds, gain), i * step) for i, f in enumerate(freqs)],
                 gains=[1.0] * len(freqs))


def whoosh(d, seconds, low=500, high=2500, gain=-4):
    mid = (low + high) / 2
    return d.synth(seconds, "pinknoise", "band", mid, high - low, "fade", "h", seconds * 0.45, seconds,
                   seconds * 0.5, "gain", gain)


def bubbles(d, seconds, count):
    def bubble(i):
        f = d.random.randint(250, 600)
        return d.synth(0.07, "sine", "%d:%d" % (f, f * 2.2), "fade", "q", 0.005, 0.07, 0.05, "gain", -10)
    return d.scatter(bubble, count, seconds - 0.1, jitter=seconds / count)


def rumble(d, seconds, cutoff=300, gain=-2):
    return d.synth(seconds, "brownnoise", "lowpass", cutoff, "lowpass", cutoff, "tremolo", 9, 30, "gain", gain)


def steps(d, seconds, interval, step):
    count = int(seconds / interval)
    return d.mix(*[d.delay(step(i), i * interval) for i in range(count)], gains=[1.0] * count)


# name -> (recipe, loop crossfade in seconds or None)
def _click1(d):
    return d.synth(0.04, "sine", 2200, "sine", 3300, "fade", "q", 0.001, 0.04, 0.035, "gain", -4)


def _plane(d):
    engine = d.synth(3.2, "sawtooth", 95, "sawtooth", 97.5, "lowpass", 1200, "tremolo", 22, 55, "gain", -10)
    air = d.synth(3.2, "pinknoise", "lowpass", 1500, "gain", -24)
    return d.mix(engine, air)


def _plane_away(d):
    engine = d.synth(2.2, "sawtooth", "110:70", "lowpass", 1200, "tremolo", 20, 55, "gain", -10,
                     "fade", "t", 0.05, 2.2, 1.8)
    air = d.synth(2.2, "pinknoise", "lowpass", 1500, "gain", -24, "fade", "t", 0.05, 2.2, 1.8)
    return d.mix(engine, air)


def _walk_cane(d):
    def step(i):
        return d.mix(thump(d, 85), d.delay(tok(d, 1300), 0.33), gains=[1.0, 0.8]) if i % 2 == 0 else thump(d, 80)
    return steps(d, 4.0, 0.5, step)


def _walk_sneakers(d):
    def step(i):
        squeak = d.synth(0.05, "sine", "2600:3100", "fade", "q", 0.005, 0.05, 0.03, "gain", -18)
        return d.mix(thump(d, 100, 0.07), d.delay(squeak, 0.02))
    return steps(d, 3.25, 0.27, step)


def _skateboard(d, seconds):
    roll = d.synth(seconds, "brownnoise", "lowpass", 500, "tremolo", 30, 25, "gain", -3)
    clacks = steps(d, seconds, 0.6, lambda i: d.sox("gain", -8, source=tok(d, 700)))
    return d.sox("fade", "t", 0.15, seconds, 0.3, source=d.mix(roll, clacks))


def _paper(d):
    return d.synth(0.5, "pinknoise", "highpass", 1800, "tremolo", 35, 70, "fade", "q", 0.04, 0.5, 0.3, "gain", -6)


def _wrong_ball(d):
    return d.mix(d.synth(0.35, "sine", "420:160", "fade", "q", 0.005, 0.35, 0.3, "gain", -4),
                 d.delay(thump(d, 70, 0.12), 0.28))


def _bat_swing(d):
    return whoosh(d, 0.35, 400, 2200)


def _bat_hit(d):
    crack = d.synth(0.06, "whitenoise", "highpass", 1500, "fade", "q", 0.001, 0.06, 0.055, "gain", -2)
    knock = d.synth(0.18, "sine", "900:500", "sine", 1900, "fade", "q", 0.001, 0.18, 0.17, "gain", -5)
    return d.mix(crack, knock, thump(d, 120, 0.1))


def _turtle_walk(d):
    return steps(d, 2.4, 0.4, lambda i: thump(d, 75 + (i % 2) * 10, 0.1))


def _shoot(d):
    return d.mix(whoosh(d, 0.45, 600, 3000, -6), d.synth(0.08, "sine", 160, "fade", "q", 0.002, 0.08, 0.07,
                                                          "gain", -6))


def _cheering(d):
    cheer = d.crowd(["Yay!", "Hooray!", "Yay!", "Woo hoo!", "Yippee!"], 2.6)
    claps = d.scatter(lambda i: d.synth(0.03, "whitenoise", "band", 1500, 1200, "fade", "q", 0.001, 0.03, 0.025,
                                        "gain", -14), 40, 2.3, jitter=0.08)
    return d.sox("fade", "t", 0.05, 0, 0.6, source=d.mix(cheer, claps))


def _stones(d):
    grind = d.synth(1.5, "brownnoise", "lowpass", 700, "tremolo", 12, 70, "gain", 0)
    grit = d.synth(1.5, "whitenoise", "band", 2500, 2000, "tremolo", 17, 80, "gain", -24)
    return d.sox("fade", "q", 0.1, 1.5, 0.3, source=d.mix(grind, grit))


def _cauldron(d):
    swirl = d.synth(2.6, "pinknoise", "band", 500, 400, "tremolo", 1.5, 60, "gain", -10)
    return d.sox("fade", "t", 0.3, 2.6, 0.6, source=d.mix(swirl, bubbles(d, 2.6, 28)))


def _wizard(d):
    sparkle = chimes(d, [1047, 1319, 1568, 2093, 2637], 0.09, 1.2, -10)
    shimmer = d.synth(1.4, "pinknoise", "highpass", 5000, "tremolo", 16, 80, "fade", "h", 0.3, 1.4, 1.0, "gain", -26)
    return d.mix(sparkle, d.delay(shimmer, 0.1))


def _waves(d):
    return d.synth(0.6, "sine", "550:1150", "tremolo", 7, 20, "fade", "q", 0.02, 0.6, 0.2, "gain", -8)


def _thumbs_up(d, notes):
    return chimes(d, notes, 0.13, 0.8, -8)


def _toy_appearing(d):
    pop = d.synth(0.12, "sine", "300:900", "fade", "q", 0.002, 0.12, 0.08, "gain", -6)
    return d.mix(pop, d.delay(chimes(d, [1568, 2093, 2637], 0.07, 0.9, -12), 0.08))


def _forest(d):
    wind = d.synth(10.5, "pinknoise", "lowpass", 450, "tremolo", 0.13, 50, "gain", -18)

    def bird(i):
        f = d.random.choice([2600, 3000, 3400])
        chirp = d.synth(0.09, "sine", "%d:%d" % (f, f + 900), "fade", "q", 0.005, 0.09, 0.05, "gain", -22)
        return d.concat(chirp, d.synth(0.04, "sine", 1, "gain", -90), chirp)
    birds = d.scatter(bird, 6, 9.5, jitter=1.0)
    return d.mix(wind, birds)


def _pot_bubbles(d):
    return bubbles(d, 3.2, 22)


def _pouring(d):
    stream = d.synth(1.6, "pinknoise", "band", 900, 700, "tremolo", 11, 40, "fade", "q", 0.08, 1.6, 0.5, "gain", -8)
    return d.mix(stream, bubbles(d, 1.5, 10))


def _engine_start(d):
    spark = d.synth(0.15, "whitenoise", "highpass", 2000, "fade", "q", 0.002, 0.15, 0.1, "gain", -10)
    rise = d.synth(1.2, "brownnoise", "lowpass", 500, "tremolo", "14", 40, "fade", "h", 0.6, 1.2, 0.4, "gain", 0)
    return d.mix(spark, d.delay(rise, 0.1))


def _engine_working(d):
    return rumble(d, 2.4, 350, 0)


def _assemble(d):
    return d.mix(thump(d, 110, 0.1), d.delay(tok(d, 2000), 0.06), d.delay(tok(d, 2400), 0.12))


def _launch(d):
    roar = d.synth(3.0, "brownnoise", "lowpass", 900, "fade", "h", 0.3, 3.0, 1.6, "gain", 2)
    hiss = d.synth(3.0, "pinknoise", "highpass", 1500, "fade", "h", 0.8, 3.0, 1.8, "gain", -12)
    return d.mix(roar, hiss)


def _crash(d):
    bangs = [d.delay(thump(d, f, 0.25, 0), t) for f, t in ((70, 0), (95, 0.18), (60, 0.4), (110, 0.55))]
    rubble = d.synth(1.2, "brownnoise", "lowpass", 1500, "tremolo", 18, 70, "fade", "q", 0.01, 1.2, 0.9, "gain", -6)
    return d.mix(*bangs, rubble)


def _timer_stop(d):
    return chimes(d, [1319, 1319], 0.18, 0.5, -8)


def _new_piece_before(d):
    rise = d.synth(0.9, "sine", "400:1600", "tremolo", 12, 30, "fade", "q", 0.05, 0.9, 0.3, "gain", -12)
    return d.mix(rise, d.delay(chimes(d, [2093, 2637], 0.08, 0.6, -14), 0.7))


def _new_piece_after(d):
    return d.mix(tok(d, 1800), d.delay(chimes(d, [1047, 1568, 2093], 0.1, 0.8, -9), 0.05))


def _star(d):
    return chimes(d, [1976, 2637], 0.06, 0.7, -10)


def _checkmark(d):
    return chimes(d, [1047, 1568], 0.12, 0.6, -8)


def _swoosh(d):
    return whoosh(d, 0.3, 700, 3000, -8)


def _garage_reset(d):
    # A brush of air and a falling three-note chime: the garage is emptied.
    sweep = whoosh(d, 0.45, 500, 2500, -8)
    return d.mix(sweep, d.delay(chimes(d, [1568, 1319, 1047], 0.12, 0.7, -9), 0.15))


def _pop(d):
    return d.synth(0.1, "sine", "350:1100", "fade", "q", 0.002, 0.1, 0.07, "gain", -6)


RECIPES = {
    "click1": (_click1, None),
    "act1/plane": (_plane, 0.4),
    "act1/palne_away": (_plane_away, None),
    "act1/walk_cane": (_walk_cane, 0.05),
    "act1/walk_sneakers": (_walk_sneakers, 0.03),
    "act1/skateboard": (lambda d: _skateboard(d, 1.8), None),
    "act2/skateboard": (lambda d: _skateboard(d, 2.0), None),
    "act3/paper page": (_paper, None),
    "act4/wrong_ball": (_wrong_ball, None),
    "act4/baseball_bat_swing": (_bat_swing, None),
    "act4/baseball_bat_hit": (_bat_hit, None),
    "act4/baseball_turtle_walk": (_turtle_walk, 0.05),
    "act4/kids_cheering": (_cheering, None),
    "act4/baseball_shoot": (_shoot, None),
    "act5/stones_with_letters_rotating": (_stones, None),
    "act5/cauldron mixing": (_cauldron, None),
    "act5/turtle_wizard_appears": (_wizard, None),
    "act5/forest_ambience": (_forest, 0.5),
    "act5/pot_bubbles": (_pot_bubbles, 0.2),
    "act5/pot_pouring": (_pouring, None),
    "act6/engine_start": (_engine_start, None),
    "act6/engine_working": (_engine_working, 0.3),
    "act6/assemble_part": (_assemble, None),
    "act6/launch": (_launch, None),
    "act6/crash": (_crash, None),
    "act6/timer_stop": (_timer_stop, None),
    "rewards/Garage_Gusto_Waves": (_waves, None),
    "rewards/Garage_thumbs_up1": (lambda d: _thumbs_up(d, [1047, 1568]), None),
    "rewards/Garage_thumbs_up2": (lambda d: _thumbs_up(d, [1047, 1319, 1568, 2093]), None),
    "rewards/Garage_Toy_appearing": (_toy_appearing, None),
    "rewards/new_piece_before": (_new_piece_before, None),
    "rewards/new_piece_after": (_new_piece_after, None),
    "rewards/garage_reset": (_garage_reset, None),
    "common/star": (_star, None),
    "common/checkmark": (_checkmark, None),
    "common/swoosh": (_swoosh, None),
    "common/pop": (_pop, None),
}


def check_recipes(names):
    missing = [n for n in names if n not in RECIPES]
    if missing:
        raise BuildError("no effect recipe for:\n  " + "\n  ".join(missing))


def effect_key(name):
    # Every recipe lives in this file; editing it rebuilds the effects.
    return digest(RECIPE, name, "file:" + __file__)


def build_effect(name, out):
    recipe, loop = RECIPES[name]
    with temp_dir() as tmp:
        d = Desk(tmp, seed=name)
        wav = recipe(d)
        if loop:
            make_seamless(wav, loop)
        _, rms = audio_stats(wav)
        if rms is None:
            raise BuildError("effect %s came out silent" % name)
        final = os.path.join(tmp, "final.wav")
        # Set by loudness, not by peak: a short click and a long rumble of the same peak differ by
        # 20 dB to the ear. The limiter keeps a quiet recipe's peaks in range (only
        # there: with a cut it lands some 4 dB too loud).
        gain = EFFECT_RMS - rms
        run(["sox", wav, final, "gain"] + (["-l"] if gain > 0 else []) + ["%.2f" % gain])
        encode_ogg(final, out, quality=4)
