#!/usr/bin/env python3
"""Renders the tunes of tunes.py into seamless OGG loops in assets/music/.

    tools/music/render.py [--out DIR] [--soundfont FILE] [--keep]

Each tune is written as a standard MIDI file played three times over, rendered by fluidsynth with
a General MIDI SoundFont, and the middle pass is cut out: it starts with the previous pass's
release and reverb tails already sounding, exactly as the loop will when it comes round again, so
the loop point has no gap. Its last quarter second fades into the end of the first pass, which is
what leads into its opening, so the join has no click either; a loop whose join still jumps more
than any step inside it is refused. Needs fluidsynth, fluid-soundfont-gm and vorbis-tools
(`tools/deps.sh music`). The OGG files are committed; run this after changing a tune.
"""
import argparse
import array
import os
import re
import struct
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tunes import CHORDS, TUNES  # noqa: E402

RATE = 44100
TICKS = 480  # per beat
PASSES = 3
FADE_SECONDS = 0.25
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NOTE_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi_note(name):
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", name)
    if not m:
        raise ValueError(f"not a note: {name}")
    shift = {"#": 1, "b": -1, "": 0}[m.group(2)]
    return 12 * (int(m.group(3)) + 1) + NOTE_STEPS[m.group(1)] + shift


def parse_notes(text):
    """[(beats, [midi notes])], an empty list for a rest."""
    out = []
    for token in text.split():
        pitch, _, beats = token.partition("/")
        notes = [] if pitch == "r" else [midi_note(p) for p in pitch.split("+")]
        out.append((float(beats), notes))
    return out


def parse_chords(text):
    out = []
    for token in text.split():
        name, _, beats = token.partition("/")
        out.append((CHORDS[name], float(beats)))
    return out


def tone(pitch_class, octave):
    return midi_note(f"{pitch_class}{octave}")


def pattern_notes(pattern, chords):
    """An accompaniment voice made from the chord row."""
    out = []
    for (root, third, fifth), beats in chords:
        if pattern == "pad":
            out.append((beats, [tone(root, 3), tone(fifth, 3), tone(third, 4)]))
            continue
        if pattern == "harp_wave":
            figure = [tone(root, 3), tone(fifth, 3), tone(root, 4), tone(third, 4),
                      tone(fifth, 4), tone(third, 4), tone(root, 4), tone(fifth, 3)]
            step = 0.5
        elif pattern == "harp_rise":
            figure = [tone(root, 4), tone(third, 4), tone(fifth, 4), tone(root, 5)] * 2
            step = 0.5
        elif pattern == "ostinato":
            figure = [tone(root, 4), tone(fifth, 4), tone(third, 5), tone(fifth, 4),
                      tone(root, 5), tone(fifth, 4), tone(third, 5), tone(fifth, 4)]
            step = 0.5
        elif pattern == "walk":
            figure = [tone(root, 2), tone(fifth, 2), tone(root, 3), tone(fifth, 2)]
            step = 1.0
        elif pattern == "bass":
            out += [(1.5, [tone(root, 2)]), (0.5, [tone(root, 2)]), (1.0, [tone(fifth, 2)]),
                    (1.0, [tone(root, 3)])][: int(beats)] if beats == 4 else [(beats, [tone(root, 2)])]
            continue
        else:
            raise ValueError(f"unknown pattern {pattern}")
        count = int(round(beats / step))
        out += [(step, [figure[i % len(figure)]]) for i in range(count)]
    return out


def var_len(n):
    data = [n & 0x7F]
    n >>= 7
    while n:
        data.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(data))


def track_chunk(events):
    """events: [(tick, order, bytes)] -> an MTrk chunk with delta times."""
    body = b""
    now = 0
    for tick, _, data in sorted(events, key=lambda e: (e[0], e[1])):
        body += var_len(tick - now) + data
        now = tick
    body += var_len(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + body


def tune_beats(tune):
    return sum(b for _, b in parse_chords(tune["chords"]))


def write_midi(tune, path):
    beats = tune_beats(tune)
    chords = parse_chords(tune["chords"])
    tempo = b"\xff\x51\x03" + (60_000_000 // tune["bpm"]).to_bytes(3, "big")
    tracks = [track_chunk([(0, 0, tempo)])]
    for channel, voice in enumerate(tune["voices"]):
        notes = parse_notes(voice["notes"]) if "notes" in voice else pattern_notes(voice["pattern"], chords)
        length = sum(b for b, _ in notes)
        if abs(length - beats) > 1e-9:
            raise ValueError(f"a voice lasts {length} beats, the tune {beats}")
        events = [(0, 0, bytes([0xC0 | channel, voice["program"]])),
                  (0, 0, bytes([0xB0 | channel, 7, voice["volume"]])),
                  (0, 0, bytes([0xB0 | channel, 10, voice["pan"]])),
                  (0, 0, bytes([0xB0 | channel, 91, 60]))]
        for rep in range(PASSES):
            at = rep * beats
            for held, pitches in notes:
                on = round(at * TICKS)
                off = round((at + held) * TICKS) - 1  # the next note starts after this one ends
                for p in pitches:
                    events.append((on, 2, bytes([0x90 | channel, p, voice["velocity"]])))
                    events.append((off, 1, bytes([0x80 | channel, p, 0])))
                at += held
        tracks.append(track_chunk(events))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS)
    with open(path, "wb") as f:
        f.write(header + b"".join(tracks))


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getnchannels() == 2 and w.getsampwidth() == 2 and w.getframerate() == RATE
        samples = array.array("h", w.readframes(w.getnframes()))
    return samples


def render(name, tune, soundfont, out_dir, work):
    mid = os.path.join(work, name + ".mid")
    raw = os.path.join(work, name + ".wav")
    write_midi(tune, mid)
    subprocess.run(["fluidsynth", "-ni", "-q", "-C", "0", "-R", "1", "-g", "2.0", "-r", str(RATE),
                    "-F", raw, soundfont, mid], check=True, stdout=subprocess.DEVNULL)
    samples = read_wav(raw)
    frames = round(tune_beats(tune) * 60 * RATE / tune["bpm"])
    start, end = frames, 2 * frames
    if len(samples) < 2 * (end + RATE):
        raise RuntimeError(f"{name}: the render is shorter than {PASSES} passes")
    loop = samples[2 * start:2 * end]
    # The synthesiser's note timing wanders by a few samples from pass to pass, so the end of the
    # middle pass fades into the end of the first one, which is what leads into the loop's start.
    fade = int(FADE_SECONDS * RATE)
    for k in range(fade):
        t = (k + 1) / fade
        for c in range(2):
            i = 2 * (frames - fade + k) + c
            loop[i] = round((1 - t) * loop[i] + t * samples[i])
    peak = max(abs(s) for s in loop)
    steps = [abs(loop[i + 2] - loop[i]) for i in range(0, len(loop) - 2)]
    seam = max(abs(loop[c] - loop[len(loop) - 2 + c]) for c in range(2))
    if peak == 0 or seam > max(steps):
        raise RuntimeError(f"{name}: the loop point jumps by {seam} (largest step inside {max(steps)})")
    cut = os.path.join(work, name + "-loop.wav")
    with wave.open(cut, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(loop.tobytes())
    out = os.path.join(out_dir, name + ".ogg")
    subprocess.run(["oggenc", "-Q", "-q", "3", "-o", out, cut], check=True)
    print(f"{out}: {frames / RATE:.2f} s, peak {peak}, step at the loop point {seam}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "assets", "music"))
    parser.add_argument("--soundfont", default="/usr/share/sounds/sf2/FluidR3_GM.sf2")
    parser.add_argument("--keep", help="keep the MIDI and WAV files in this folder")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        work = args.keep or tmp
        os.makedirs(work, exist_ok=True)
        for name, tune in TUNES.items():
            render(name, tune, args.soundfont, args.out, work)


if __name__ == "__main__":
    main()
