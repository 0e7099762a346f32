"""Builds every asset the game reads into a resources folder, incrementally and in parallel.

Each output has a stamp holding the hash of all it is made from (its recipe, texts, source files);
an output whose stamp matches is left alone. Usage:
  build.py --out DIR --names FILE [--jobs N] [--review]
FILE is the list of required assets printed by the content_names tool.
"""
import argparse
import multiprocessing
import os
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art  # noqa: E402
import effects  # noqa: E402
import pictures  # noqa: E402
import quick_pictures  # noqa: E402
import rockets  # noqa: E402
import toys  # noqa: E402
import voices  # noqa: E402
from common import ASSETS_DIR, BuildError, Stamps, digest, encode_ogg, read_tsv, replace_file, run, temp_dir  # noqa: E402

MUSIC_SOURCE = os.path.join(ASSETS_DIR, "music", "background_music.py")
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
DATA_DIR = os.path.join(ASSETS_DIR, "data")
VOICE_BATCH = 10
# The desktop's icons, in the hicolor theme's layout, named by the game's desktop id.
ICON_SOURCE = os.path.join(ASSETS_DIR, "pictures", "icon", "gusto_icon.svg")
ICON_NAME = "org.readwithgusto.ReadWithGusto"
ICON_SIZES = (16, 32, 48, 64, 128, 256)


def read_names(path):
    manifest = {"voice": [], "effect": [], "music": [], "picture": [], "tile": []}
    for _, cols in read_tsv(path):
        if cols[0] == "voice":
            manifest["voice"].append((cols[1], cols[2], cols[3] if len(cols) > 3 else ""))
        elif cols[0] in manifest:
            manifest[cols[0]].append(cols[1])
    return manifest


class Job:
    def __init__(self, label, outputs, work, args):
        self.label = label        # for messages
        self.outputs = outputs    # [(relative output, key)]
        self.work = work
        self.args = args


def _run_job(job):
    try:
        job.work(*job.args)
        return job, None
    except Exception as e:  # reported by the parent with the job's name
        detail = str(e) if isinstance(e, BuildError) else traceback.format_exc()
        return job, detail


def run_jobs(jobs, stamps, processes):
    if not jobs:
        return []
    failures = []
    # A line per finished job, so a long build is seen moving; flushed, since the build system
    # hands the output on only as it comes.
    width = len(str(len(jobs)))
    with multiprocessing.Pool(processes) as pool:
        for done, (job, error) in enumerate(pool.imap_unordered(_run_job, jobs), 1):
            if error:
                failures.append("%s: %s" % (job.label, error))
            else:
                for output, key in job.outputs:
                    stamps.write(output, key)
            print("build_content: [%*d/%d] %s%s" % (width, done, len(jobs), job.label[:70],
                                                   " FAILED" if error else ""), flush=True)
    return failures


def build_icon(size, out_png):
    with temp_dir() as tmp:
        png = os.path.join(tmp, "icon.png")
        run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", png, ICON_SOURCE])
        replace_file(png, out_png)


def build_music(out):
    with temp_dir() as tmp:
        mid = os.path.join(tmp, "music.mid")
        run([sys.executable, MUSIC_SOURCE, mid, "3"])
        wav = os.path.join(tmp, "music.wav")
        run(["fluidsynth", "-ni", "-q", "-F", wav, "-r", "44100", "-g", "0.5", SOUND_FONT, mid])
        loop = float(run([sys.executable, "-c", "import runpy; print(runpy.run_path(%r)['LOOP_SECONDS'])"
                          % MUSIC_SOURCE]).strip())
        # The middle pass starts with the previous pass's tails still sounding, as every later
        # repeat will: cut there and the loop has no seam.
        one = os.path.join(tmp, "loop.wav")
        run(["sox", wav, one, "trim", "%.6f" % loop, "%.6f" % loop, "gain", "-n", "-3"])
        encode_ogg(one, out, quality=4)


def copy_file(src, dst):
    replace_file(src, dst)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--names", required=True)
    parser.add_argument("--font", required=True)
    parser.add_argument("--jobs", type=int, default=min(len(os.sched_getaffinity(0)), 6))
    parser.add_argument("--review", action="store_true", help="also write contact sheets to OUT/.review")
    opts = parser.parse_args()
    out = os.path.abspath(opts.out)
    started = time.time()
    stamps = Stamps(out)
    manifest = read_names(opts.names)
    sounds = os.path.join(out, "Sounds")

    def pending(rel, key):
        return not stamps.fresh(os.path.join(out, rel), rel, key)

    # Voices first: the skateboard lines are made from the letter sounds and words.
    table = voices.load_table()
    voice_list, blends = voices.plan(manifest["voice"], table)
    keys = {}
    todo = []
    for v in voice_list:
        rel = os.path.join("Sounds", v["name"] + ".ogg")
        keys[v["name"]] = voices.voice_key(v)
        if pending(rel, keys[v["name"]]):
            todo.append((v, rel))
    jobs = []
    for i in range(0, len(todo), VOICE_BATCH):
        batch = todo[i:i + VOICE_BATCH]
        jobs.append(Job("voices " + ", ".join(v["name"] for v, _ in batch),
                        [(rel, keys[v["name"]]) for v, rel in batch], voices.build_batch,
                        ([(v, os.path.join(out, rel)) for v, rel in batch],)))

    effect_names = manifest["effect"]
    effects.check_recipes(effect_names)
    for name in effect_names:
        rel = os.path.join("Sounds", "SoundEffects", name + ".ogg")
        key = effects.effect_key(name)
        if pending(rel, key):
            jobs.append(Job("effect " + name, [(rel, key)], effects.build_effect, (name, os.path.join(out, rel))))

    for music in manifest["music"]:
        rel = music + ".ogg"
        key = digest("music-1", "file:" + MUSIC_SOURCE, SOUND_FONT)
        if pending(rel, key):
            jobs.append(Job("music", [(rel, key)], build_music, (os.path.join(out, rel),)))

    things = pictures.load_things()
    for path in manifest["picture"]:
        word = os.path.basename(path)
        src = pictures.thing_source(word, things)
        if src.startswith(pictures.OWN_THINGS):
            pictures.lint_svg(src)
        rel = path + ".png"
        key = pictures.thing_key(src)
        if pending(rel, key):
            jobs.append(Job("picture " + word, [(rel, key)], pictures.build_thing, (src, os.path.join(out, rel))))

    for path in manifest["tile"]:
        name = os.path.basename(path)[len("letter_"):]
        letter, suffix = name[0], name[1:]
        rel = path + ".png"
        key = pictures.tile_key(letter, suffix, opts.font)
        if pending(rel, key):
            jobs.append(Job("tile " + name, [(rel, key)], pictures.build_tile,
                            (letter, suffix, opts.font, os.path.join(out, rel))))

    # Toys and rockets: pictures cut from master drawings, checked against their data files.
    for module in (toys, rockets):
        for label, outputs, work, args in module.plan(out, pending):
            jobs.append(Job(label, outputs, work, args))

    for name in sorted(os.listdir(DATA_DIR)):
        src = os.path.join(DATA_DIR, name)
        key = digest("data-1", "file:" + src)
        if pending(name, key):
            jobs.append(Job("data " + name, [(name, key)], copy_file, (src, os.path.join(out, name))))

    icon_key = digest("icon-1", "file:" + ICON_SOURCE)
    for size in ICON_SIZES:
        rel = os.path.join("Icons", "hicolor", "%dx%d" % (size, size), "apps", ICON_NAME + ".png")
        if pending(rel, icon_key):
            jobs.append(Job("icon %d" % size, [(rel, icon_key)], build_icon, (size, os.path.join(out, rel))))
    rel = os.path.join("Icons", "hicolor", "scalable", "apps", ICON_NAME + ".svg")
    if pending(rel, icon_key):
        jobs.append(Job("icon svg", [(rel, icon_key)], copy_file, (ICON_SOURCE, os.path.join(out, rel))))

    rig = art.load_rig()
    pictures.lint_svg(art.GUSTO_SVG)
    gusto_key = art.gusto_key()
    gusto_outs = art.gusto_outputs(rig)
    if any(pending(rel, gusto_key) for rel in gusto_outs):
        jobs.append(Job("gusto", [(rel, gusto_key) for rel in gusto_outs], art.build_gusto, (out, opts.font)))

    # Longest first, so that two cores finish together.
    weight = {"music": 0, "effect": 1, "voices": 2}
    jobs.sort(key=lambda j: weight.get(j.label.split()[0], 3))
    failures = run_jobs(jobs, stamps, opts.jobs)

    blend_jobs = []
    if not failures:
        for b in blends:
            word = b["word"]
            letter_names = ["shared/sounds/sound_" + ch for ch in word]
            word_name = "shared/words/word_" + word
            missing = [n for n in letter_names + [word_name] if n not in keys]
            if missing:
                failures.append("%s: needs %s" % (b["name"], ", ".join(missing)))
                continue
            key = voices.blend_key(word, [keys[n] for n in letter_names], keys[word_name])
            rel = os.path.join("Sounds", b["name"] + ".ogg")
            if pending(rel, key):
                blend_jobs.append(Job("blend " + b["name"], [(rel, key)], voices.build_blend,
                                      (word, [os.path.join(sounds, n + ".ogg") for n in letter_names],
                                       os.path.join(sounds, word_name + ".ogg"), os.path.join(out, rel))))
        failures += run_jobs(blend_jobs, stamps, opts.jobs)

    # Drawn art last: some of it places pictures made above (Gusto on the splash screen).
    art_jobs = []
    if not failures:
        table, entries = art.load_table()
        # Two passes: pictures that place other built pictures wait for those.
        for placing in (False, True):
            batch = []
            for rel_base, entry in entries:
                if bool(entry.get("images")) != placing:
                    continue
                if not entry["source"].startswith("rendered/"):
                    pictures.lint_svg(os.path.join(art.PICTURES_DIR, entry["source"]))
                rel = rel_base + ".png"
                key = art.picture_key(entry, opts.font, out)
                if pending(rel, key):
                    batch.append(Job("art " + rel_base, [(rel, key)], art.build_picture,
                                     (entry, opts.font, out, os.path.join(out, rel))))
            failures += run_jobs(batch, stamps, opts.jobs)
            art_jobs += batch
        if not failures:
            art.write_atlases(table, out)
            # The atlases' sheets, packed here once instead of at every start of the game.
            sheets = [Job("sheet " + rel, [(rel, key)], art.pack_sheet, (path, files, os.path.join(out, rel)))
                      for rel, key, path, files in art.atlas_sheet_jobs(out) if pending(rel, key)]
            failures += run_jobs(sheets, stamps, opts.jobs)
            art_jobs += sheets
        if not failures:
            quick = []
            for rel_base in quick_pictures.FIRST_SHOWN:
                rel = rel_base + ".qoi"
                key = quick_pictures.quick_key(out, rel_base)
                if pending(rel, key):
                    quick.append(Job("quick " + rel_base, [(rel, key)], quick_pictures.build_quick,
                                     (os.path.join(out, rel_base + ".png"), os.path.join(out, rel))))
            failures += run_jobs(quick, stamps, opts.jobs)
            art_jobs += quick

    if failures:
        print("build_content: %d failed:\n  %s" % (len(failures), "\n  ".join(failures)), file=sys.stderr)
        return 1
    if opts.review:
        review = os.path.join(out, ".review")
        words = sorted(os.path.basename(p) for p in manifest["picture"])
        pictures.contact_sheet([os.path.join(out, "Images", "Things", w + ".png") for w in words], words,
                               os.path.join(review, "things.png"))
        tiles = sorted(manifest["tile"])
        pictures.contact_sheet([os.path.join(out, t + ".png") for t in tiles],
                               [os.path.basename(t)[7:] for t in tiles], os.path.join(review, "letters.png"))
        art.contact_sheets(rig, table, out, review)
        toys.review(out, review, pictures.contact_sheet)
        rockets.review(out, review, pictures.contact_sheet)
        print("build_content: contact sheets in %s" % review)
    made = sum(len(j.outputs) for j in jobs + blend_jobs + art_jobs)
    print("build_content: %d of %d outputs made in %.1f s with %d processes"
          % (made, len(stamps_seen(out)), time.time() - started, opts.jobs))
    return 0


def stamps_seen(out):
    root = os.path.join(out, ".stamps")
    return [f for _, _, files in os.walk(root) for f in files]


if __name__ == "__main__":
    sys.exit(main())
