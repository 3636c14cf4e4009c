"""The game's music as data: one tune per scene, each a loop of whole bars.

A voice is a General MIDI instrument and a string of notes, `NAME/BEATS` each: `D5/1.5`, `F#4/0.5`,
`Bb3/2`, a chord `D3+F3+A3/4`, or a rest `r/1`. Accompaniment voices are made from the chord row
by the patterns in render.py. Every voice of a tune must fill the tune's length exactly, so the
loop closes on the bar line.
"""

# General MIDI programs (0-based) the tunes use.
CELESTA, VIBRAPHONE, MARIMBA = 8, 11, 12
ACOUSTIC_BASS, PIZZICATO, HARP, STRINGS = 32, 45, 46, 48
FLUTE, WARM_PAD = 73, 89

# Chord tones, root first: the accompaniment patterns read them from here.
CHORDS = {
    "Dm": ["D", "F", "A"], "Gm": ["G", "Bb", "D"], "Am": ["A", "C", "E"], "Em": ["E", "G", "B"],
    "F": ["F", "A", "C"], "Bb": ["Bb", "D", "F"], "C": ["C", "E", "G"], "G": ["G", "B", "D"],
    "A": ["A", "C#", "E"], "E": ["E", "G#", "B"],
}

TUNES = {
    # The loading screen and the main menu: slow, a music box over a harp and quiet strings.
    "night_menu": {
        "bpm": 72,
        "chords": "Dm/4 Bb/4 F/4 C/4 Dm/4 Gm/4 Bb/4 A/4 Dm/4 Bb/4 F/4 C/4 Gm/4 Dm/4 Bb/2 A/2 A/4",
        "voices": [
            {"program": CELESTA, "volume": 96, "pan": 72, "velocity": 78, "notes": """
                A5/1.5 F5/0.5 D5/1 E5/1   F5/1.5 G5/0.5 F5/1 D5/1   C5/1 F5/1 A5/1.5 G5/0.5   E5/3 r/1
                A5/1.5 F5/0.5 D6/1 C6/1   Bb5/1.5 A5/0.5 G5/1 D5/1  F5/1 G5/1 A5/1 Bb5/1      A5/2 C#6/1 E5/1
                D6/1.5 C6/0.5 A5/1 F5/1   D5/1 F5/1 Bb5/2           A5/1.5 G5/0.5 F5/1 C5/1   E5/1 G5/1 C6/2
                Bb5/1.5 A5/0.5 G5/1 Bb5/1 A5/1.5 F5/0.5 D5/2        F5/1 D5/1 E5/1 C#5/1      E5/2 A4/1 r/1"""},
            {"program": HARP, "volume": 80, "pan": 48, "velocity": 58, "pattern": "harp_wave"},
            {"program": STRINGS, "volume": 62, "pan": 64, "velocity": 48, "pattern": "pad"},
        ],
    },
    # The school map: a walk, a flute over plucked strings and a rising harp.
    "night_map": {
        "bpm": 90,
        "chords": "F/4 Dm/4 Bb/4 C/4 F/4 Am/4 Bb/4 C/4 Dm/4 Bb/4 F/4 C/4 Bb/4 C/4 F/4 C/4",
        "voices": [
            {"program": FLUTE, "volume": 88, "pan": 70, "velocity": 72, "notes": """
                C5/1 F5/1 A5/1 G5/0.5 F5/0.5  A5/2 D5/1 F5/1          D5/1 F5/1 Bb5/1 A5/0.5 G5/0.5  G5/3 r/1
                C5/1 F5/1 A5/1 C6/1           E5/1.5 A5/0.5 C6/1 A5/1 Bb5/1 A5/1 G5/1 F5/1           E5/2 G5/2
                F5/1 A5/1 D6/1.5 C6/0.5       Bb5/1 A5/1 G5/1 F5/1    A5/1.5 G5/0.5 F5/1 C5/1        E5/1 G5/1 C6/2
                D6/1 C6/1 Bb5/1 G5/1          C6/1 Bb5/1 A5/1 G5/1    A5/2 F5/1 C5/1                 E5/1 G5/1 C5/2"""},
            {"program": PIZZICATO, "volume": 84, "pan": 56, "velocity": 70, "pattern": "walk"},
            {"program": HARP, "volume": 70, "pan": 40, "velocity": 50, "pattern": "harp_rise"},
            {"program": WARM_PAD, "volume": 54, "pan": 64, "velocity": 40, "pattern": "pad"},
        ],
    },
    # A level in play: a marimba figure that stays out of the way, a vibraphone joins later.
    "night_play": {
        "bpm": 100,
        "chords": "Am/4 F/4 C/4 G/4 Am/4 F/4 C/4 G/4 F/4 G/4 Em/4 Am/4 Dm/4 F/4 G/4 E/4",
        "voices": [
            {"program": VIBRAPHONE, "volume": 80, "pan": 76, "velocity": 64, "notes": """
                r/4 r/4 r/4 r/4
                E5/1 A5/1 C6/1.5 B5/0.5  A5/2 F5/1 A5/1        G5/1.5 E5/0.5 C5/1 E5/1  D5/3 r/1
                F5/1 A5/1 C6/1 A5/1      B5/1.5 A5/0.5 G5/1 D5/1 E5/1 G5/1 B5/1 G5/1    A5/3 r/1
                F5/1 A5/1 D6/1 C6/1      A5/1.5 G5/0.5 F5/1 C5/1 D5/1 G5/1 B5/1 D6/1    G#5/2 E5/2"""},
            {"program": MARIMBA, "volume": 82, "pan": 50, "velocity": 62, "pattern": "ostinato"},
            {"program": ACOUSTIC_BASS, "volume": 88, "pan": 64, "velocity": 72, "pattern": "bass"},
            {"program": STRINGS, "volume": 50, "pan": 64, "velocity": 40, "pattern": "pad"},
        ],
    },
}
