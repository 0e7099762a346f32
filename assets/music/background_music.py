"""Background music: a calm, cheerful tune in F major at 80 beats a minute, 16 bars of 4/4 (48 s).

Music box melody, soft strings, harp arpeggios and a plucked bass. The tune ends on the tonic and
leads back into its first bar, so it loops. Notes are (MIDI pitch, beats); pitch 0 is a rest.
Run as a script to write the MIDI file: background_music.py OUT.mid [REPEATS]
"""
import struct
import sys

TEMPO_BPM = 80
TICKS = 480  # per beat

MELODY = [
    (69, 1), (72, 1), (77, 1), (72, 1),
    (67, 1), (72, 1), (76, 1.5), (74, 0.5),
    (74, 1), (72, 1), (69, 2),
    (70, 1), (74, 1), (72, 1), (70, 1),
    (69, 1), (72, 1), (77, 1.5), (76, 0.5),
    (74, 1), (72, 1), (67, 2),
    (70, 1), (69, 1), (67, 1), (64, 1),
    (65, 3), (0, 1),
    (74, 1), (77, 1), (74, 1), (70, 1),
    (72, 1), (69, 1), (65, 2),
    (70, 1), (74, 1), (79, 1), (77, 1),
    (76, 2), (72, 2),
    (69, 1), (72, 1), (77, 1), (76, 1),
    (74, 1), (77, 1), (74, 2),
    (70, 1), (74, 1), (72, 1), (67, 1),
    (65, 4),
]

# One chord per half bar: (root in the bass octave, chord tones for pad and harp).
F, C, Dm, Bb, Gm = (41, (65, 69, 72)), (48, (64, 67, 72)), (50, (62, 65, 69)), (46, (62, 65, 70)), (43, (62, 67, 70))
CHORDS = [F, F, C, C, Dm, Dm, Bb, Bb, F, F, C, C, Bb, C, F, F,
          Bb, Bb, F, F, Gm, Gm, C, C, F, F, Dm, Dm, Gm, C, F, F]

# channel, GM program, volume
MELODY_CH, PAD_CH, HARP_CH, BASS_CH = 0, 1, 2, 3
PROGRAMS = {MELODY_CH: (10, 100), PAD_CH: (48, 52), HARP_CH: (46, 70), BASS_CH: (32, 85)}


def var_len(n):
    out = bytearray([n & 0x7F])
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def notes(repeats):
    """(start tick, channel, pitch, velocity, length ticks) of every note."""
    bar_ticks = 4 * TICKS
    loop = 16 * bar_ticks
    events = []
    for r in range(repeats):
        base = r * loop
        t = 0
        for pitch, beats in MELODY:
            length = int(beats * TICKS)
            if pitch:
                events.append((base + t, MELODY_CH, pitch, 84, int(length * 0.95)))
            t += length
        half = bar_ticks // 2
        for i, (root, tones) in enumerate(CHORDS):
            at = base + i * half
            for tone in tones:
                events.append((at, PAD_CH, tone - 12, 40, half))
            events.append((at, BASS_CH, root, 78, int(TICKS * 0.9)))
            for k, tone in enumerate((tones[0], tones[1], tones[2], tones[1])):
                events.append((at + k * TICKS // 2, HARP_CH, tone, 52, TICKS))
    return events


def write_midi(path, repeats=1):
    raw = []
    for start, ch, pitch, vel, length in notes(repeats):
        raw.append((start, 1, bytes([0x90 | ch, pitch, vel])))
        raw.append((start + length, 0, bytes([0x80 | ch, pitch, 0])))
    raw.sort(key=lambda e: (e[0], e[1]))
    track = bytearray()
    track += var_len(0) + b"\xff\x51\x03" + struct.pack(">I", 60_000_000 // TEMPO_BPM)[1:]
    for ch, (program, volume) in PROGRAMS.items():
        track += var_len(0) + bytes([0xC0 | ch, program])
        track += var_len(0) + bytes([0xB0 | ch, 7, volume])
        track += var_len(0) + bytes([0xB0 | ch, 91, 50])  # reverb
    now = 0
    for at, _, data in raw:
        track += var_len(at - now) + data
        now = at
    track += var_len(4 * TICKS) + b"\xff\x2f\x00"
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + track)


LOOP_SECONDS = 16 * 4 * 60 / TEMPO_BPM

if __name__ == "__main__":
    write_midi(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 1)
