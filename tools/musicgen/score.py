#!/usr/bin/python3
"""The game's background music, "Hex Tide", written out as a score.

D Dorian, 4/4 at 80 bpm, 32 bars = 96 s, looped forever by the game.
Form: A (8 bars) - A2 (8) - B (8) - A' (8). The last bar is an A7sus4 -> Am7
half cadence that falls back into the Dm9 of bar 1, so the loop has no
"ending" to trip over.

Dorian keeps it minor-ish and a little mysterious, but its major IV (G with
B natural) stops it from ever turning gloomy; B moves to the F-major side
(F, G/F) for a brighter middle.

Usage:
  score.py OUT.mid        write the Standard MIDI File
  score.py --loop-frames  print the loop length in samples at 44.1 kHz
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import smf  # noqa: E402

TPQ = 480
BPM = 80
BEATS_PER_BAR = 4
BARS = 32
SAMPLE_RATE = 44100
# Rendered past the loop end so the release and reverb of the last bar can be
# folded back onto the start of the loop.
TAIL_SECONDS = 8

US_PER_QUARTER = 60_000_000 // BPM
assert US_PER_QUARTER * BPM == 60_000_000, "tempo must be a whole number of microseconds"
LOOP_BEATS = BARS * BEATS_PER_BAR
LOOP_TICKS = LOOP_BEATS * TPQ
LOOP_FRAMES = LOOP_BEATS * SAMPLE_RATE * 60 // BPM
assert LOOP_FRAMES * BPM == LOOP_BEATS * SAMPLE_RATE * 60, "loop must be a whole number of samples"
END_TICK = LOOP_TICKS + TAIL_SECONDS * BPM * TPQ // 60

# D Dorian: D E F G A B C.
SCALE_PCS = {2, 4, 5, 7, 9, 11, 0}

_PC = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """'D5' -> 74, 'F#3' -> 54, 'Bb2' -> 46."""
    pc = _PC[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pc += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + pc


def parse_line(text, start_beat=0.0):
    """'D5:1.5 E5:.5 r:2 | ...' -> [(beat, length, pitch)], bars checked.

    Each '|'-separated bar must add up to exactly one bar: a miscounted bar
    would shift every later note off the beat.
    """
    notes = []
    beat = start_beat
    for bar_no, bar in enumerate(text.split("|")):
        used = 0.0
        for tok in bar.split():
            name, length = tok.split(":")
            length = float(length)
            if name != "r":
                notes.append((beat + used, length, pitch(name)))
            used += length
        if abs(used - BEATS_PER_BAR) > 1e-9:
            raise ValueError("bar %d of %r has %g beats" % (bar_no + 1, text[:30], used))
        beat += BEATS_PER_BAR
    return notes


# --- harmony -----------------------------------------------------------------

# Voicings written by hand so each chord moves to the next by step or common
# tone. "pad": sustained middle voices (no root; the bass has it).
# "arp": root-position spread for harp/marimba/pizzicato figures.
VOICINGS = {
    # name:    pad                  arp (low to high)
    "Dm9": ([53, 57, 60, 64], [50, 57, 64, 65, 69]),
    "G6/B": ([55, 59, 62, 64], [47, 55, 62, 64, 67]),
    "Cmaj7": ([55, 59, 60, 64], [48, 55, 59, 64, 67]),
    "Am7": ([55, 57, 60, 64], [45, 52, 60, 64, 67]),
    "Fmaj7": ([53, 57, 60, 64], [41, 48, 57, 64, 69]),
    "G6": ([55, 59, 62, 64], [43, 50, 59, 62, 64]),
    "Em7": ([55, 59, 62, 64], [40, 47, 55, 62, 67]),
    "A7sus4": ([55, 57, 62, 64], [45, 52, 55, 62, 64]),
    "G/F": ([55, 59, 62, 64], [41, 50, 55, 59, 62]),
    "Dm7": ([53, 57, 60, 62], [50, 57, 60, 65, 69]),
    "Cmaj7/E": ([55, 59, 60, 64], [40, 48, 55, 60, 64]),
    "Gsus4": ([55, 60, 62], [43, 50, 55, 60, 62]),
    "G": ([55, 59, 62], [43, 50, 55, 59, 62]),
}

CHORDS_A = [("Dm9", 4), ("G6/B", 4), ("Cmaj7", 4), ("Am7", 4),
            ("Fmaj7", 4), ("G6", 4), ("Em7", 4), ("A7sus4", 2), ("Am7", 2)]
CHORDS_B = [("Fmaj7", 4), ("G/F", 4), ("Em7", 4), ("Am7", 4),
            ("Dm7", 4), ("Cmaj7/E", 4), ("Fmaj7", 4), ("Gsus4", 2), ("G", 2)]

# --- lines ---------------------------------------------------------------------

MELODY_A = (
    "D5:1.5 E5:.5 F5:1 A5:1 | G5:1.5 F5:.5 E5:1 D5:1 | C5:1 E5:1 G5:1.5 F5:.5 | E5:3 r:1 |"
    "F5:1.5 G5:.5 A5:1 C6:1 | B5:1.5 A5:.5 G5:1 D5:1 | E5:1 G5:1 B5:1 A5:.5 G5:.5 | A5:2 G5:1 E5:1"
)
MELODY_A2 = (
    "D5:1.5 E5:.5 F5:1 A5:.5 C6:.5 | B5:1.5 A5:.5 G5:1 E5:1 | G5:1 E5:1 C5:1.5 D5:.5 |"
    "E5:2 r:1 A4:.5 C5:.5 | A5:1.5 G5:.5 F5:1 C5:1 | D5:1.5 E5:.5 G5:1 B5:1 |"
    "A5:1 G5:1 E5:1.5 D5:.5 | D5:2 C5:2"
)
MELODY_B = (
    "A4:1.5 C5:.5 E5:2 | D5:1.5 B4:.5 G4:2 | G4:1 B4:1 E5:1.5 D5:.5 | C5:2.5 B4:.5 A4:1 |"
    "A4:1.5 D5:.5 F5:2 | E5:1.5 D5:.5 C5:1 G4:1 | A4:1 C5:1 F5:1 E5:1 | D5:1 C5:1 B4:2"
)
# Same tune as A with a rounder bar 6; bar 8 leads straight back to bar 1.
MELODY_A3 = (
    "D5:1.5 E5:.5 F5:1 A5:1 | G5:1.5 F5:.5 E5:1 D5:1 | C5:1 E5:1 G5:1.5 F5:.5 | E5:3 r:1 |"
    "F5:1.5 G5:.5 A5:1 C6:1 | B5:2 A5:1 G5:1 | E5:1 G5:1 B5:1 A5:.5 G5:.5 | A5:2 G5:1 E5:1"
)

# First A: calm whole notes. Later sections walk with a fifth and a step
# into the next root.
BASS_A_CALM = "D2:4 | B1:4 | C2:4 | A1:4 | F2:4 | G2:4 | E2:4 | A1:4"
BASS_A_WALK = (
    "D2:2 A1:1 C2:1 | B1:2 G1:1 B1:1 | C2:2 G1:1 B1:1 | A1:2 E2:1 G2:1 |"
    "F2:2 C3:1 A2:1 | G2:2 D2:1 F2:1 | E2:2 B1:1 G1:1 | A1:2 E2:1 C2:1"
)
BASS_B = (
    "F2:2 C2:1 E2:1 | F2:2 G2:1 F2:1 | E2:2 B1:1 B1:1 | A1:2 E2:1 C2:1 |"
    "D2:2 A1:1 D2:1 | E2:2 C2:1 E2:1 | F2:2 C3:1 A2:1 | G2:2 D2:1 E2:1"
)

# --- instruments ---------------------------------------------------------------
# name: (channel, GM program, volume, pan, reverb, chorus)
INSTRUMENTS = {
    "flute": (0, 73, 96, 58, 72, 12),
    "harp": (1, 46, 92, 40, 80, 0),
    "pad": (2, 91, 52, 64, 70, 40),
    "bass": (3, 32, 108, 64, 40, 0),
    "marimba": (4, 12, 78, 88, 70, 0),
    "pizz": (5, 45, 88, 84, 70, 0),
    "clarinet": (6, 71, 90, 70, 72, 10),
    "strings": (7, 49, 60, 50, 80, 30),
    "drums": (9, 0, 100, 64, 60, 0),
}

SHAKER, CABASA, TRIANGLE = 70, 69, 81
MUTE_HI_CONGA, OPEN_HI_CONGA, LOW_CONGA = 62, 63, 64


class Piece:
    def __init__(self):
        self.parts = {name: [] for name in INSTRUMENTS}  # [beat, length, pitch, vel]

    def add(self, part, beat, length, pitch_, vel):
        self.parts[part].append([beat, length, pitch_, max(1, min(127, int(round(vel))))])

    # Phrase-shaped dynamics: downbeats lean a little, held and high notes
    # sing out a little; no randomness, so every render is identical.
    def line(self, part, text, bar, vel, transpose=0):
        for beat, length, p in parse_line(text, bar * BEATS_PER_BAR):
            accent = 6 if beat % BEATS_PER_BAR == 0 else (2 if beat % 1 == 0 else -3)
            v = vel + accent + min(length, 2) * 3 + (p - 74) * 0.3
            self.add(part, beat, length, p + transpose, v)

    def pad(self, part, chords, bar, vel):
        """Sustained voicings; tones shared with the previous chord are tied."""
        beat = bar * BEATS_PER_BAR
        held = {}
        for name, length in chords:
            voicing = VOICINGS[name][0]
            for p in list(held):
                if p not in voicing:
                    del held[p]
            for p in voicing:
                if p in held:
                    held[p][1] += length
                else:
                    self.add(part, beat, length, p, vel)
                    held[p] = self.parts[part][-1]
            beat += length

    def arpeggio(self, part, chords, bar, pattern, vel, ring=True):
        """Eighth-note figure over each chord's spread voicing."""
        beat = bar * BEATS_PER_BAR
        for name, length in chords:
            voicing = VOICINGS[name][1]
            for i in range(int(length * 2)):
                t = beat + i * 0.5
                idx = pattern[i % len(pattern)]
                # Harp strings ring on until the harmony changes.
                dur = (length - i * 0.5) if ring else 0.5
                v = vel + (8 if i % 4 == 0 else 0) - (4 if i % 2 else 0)
                self.add(part, t, dur, voicing[idx], v)
            beat += length

    def rolled(self, part, chords, bar, vel, every=2):
        """Chords rolled upwards from the bass, restruck every `every` beats."""
        beat = bar * BEATS_PER_BAR
        for name, length in chords:
            voicing = VOICINGS[name][1]
            t = 0
            while t < length:
                for k, p in enumerate(voicing):
                    start = beat + t + k * 0.06
                    self.add(part, start, beat + length - start, p, vel - 6 + k * 3)
                t += every
            beat += length

    def drums(self, bar, count, pattern):
        """pattern: [(beat_in_bar, note, velocity)] repeated for `count` bars."""
        for b in range(bar, bar + count):
            for beat, note, vel in pattern:
                self.add("drums", b * BEATS_PER_BAR + beat, 0.25, note, vel)


SHAKER_BAR = [(i * 0.5, SHAKER, v) for i, v in enumerate([34, 20, 27, 20, 31, 20, 27, 22])]
CONGA_BAR = [(0, LOW_CONGA, 44), (1.5, MUTE_HI_CONGA, 26), (2, OPEN_HI_CONGA, 30), (3.5, LOW_CONGA, 32)]
SOFT_CONGA_BAR = [(b, n, v - 8) for b, n, v in CONGA_BAR] + [(i, CABASA, 22) for i in range(4)]


def compose():
    pc = Piece()
    # A: harp, pad and bass; the flute states the theme; shaker from bar 5.
    a = 0
    pc.line("flute", MELODY_A, a, 70)
    pc.arpeggio("harp", CHORDS_A, a, [0, 1, 2, 3, 4, 3, 2, 1], 56)
    pc.pad("pad", CHORDS_A, a, 56)
    pc.line("bass", BASS_A_CALM, a, 70)
    pc.drums(a, 1, [(0, TRIANGLE, 28)])
    pc.drums(a + 4, 4, SHAKER_BAR)

    # A2: the theme varied; marimba takes the running figure, the harp rolls
    # chords under it, the bass starts to walk, congas join.
    a2 = 8
    pc.line("flute", MELODY_A2, a2, 76)
    pc.arpeggio("marimba", CHORDS_A, a2, [1, 2, 3, 4, 2, 3, 4, 3], 52, ring=False)
    pc.rolled("harp", CHORDS_A, a2, 50)
    pc.pad("pad", CHORDS_A, a2, 58)
    pc.line("bass", BASS_A_WALK, a2, 76)
    pc.drums(a2, 1, [(0, TRIANGLE, 30)])
    pc.drums(a2, 8, SHAKER_BAR)
    pc.drums(a2, 8, CONGA_BAR)

    # B: brighter F side, lower and warmer; clarinet sings, pizzicato and
    # slow strings replace harp and marimba, the flute rests.
    b = 16
    pc.line("clarinet", MELODY_B, b, 72)
    pc.arpeggio("pizz", CHORDS_B, b, [0, 2, 3, 4, 1, 3, 2, 4], 58, ring=False)
    pc.pad("strings", CHORDS_B, b, 50)
    pc.pad("pad", CHORDS_B, b, 48)
    pc.line("bass", BASS_B, b, 74)
    pc.drums(b, 1, [(0, TRIANGLE, 30)])
    pc.drums(b, 8, SOFT_CONGA_BAR)

    # A': theme home again, the marimba doubling it an octave down; the
    # congas drop out for the last two bars so the loop restart breathes.
    a3 = 24
    pc.line("flute", MELODY_A3, a3, 72)
    pc.line("marimba", MELODY_A3, a3, 46, transpose=-12)
    pc.arpeggio("harp", CHORDS_A, a3, [0, 1, 2, 3, 4, 3, 2, 1], 54)
    pc.pad("pad", CHORDS_A, a3, 56)
    pc.line("bass", BASS_A_WALK, a3, 74)
    pc.drums(a3, 1, [(0, TRIANGLE, 28)])
    pc.drums(a3, 8, SHAKER_BAR)
    pc.drums(a3, 6, CONGA_BAR)
    return pc.parts


def untangle(notes):
    """Cut a note short where the same pitch is struck again on its channel.

    Two overlapping notes of one pitch on one MIDI channel would let the
    first note-off silence the second.
    """
    by_pitch = {}
    for n in sorted(notes, key=lambda n: n[0]):
        by_pitch.setdefault(n[2], []).append(n)
    for same in by_pitch.values():
        for cur, nxt in zip(same, same[1:]):
            cur[1] = min(cur[1], nxt[0] - cur[0])
    return [n for n in notes if n[1] > 0]


def build_tracks(parts):
    cond = smf.Track("Hex Tide")
    cond.tempo(0, US_PER_QUARTER)
    cond.time_signature(0, BEATS_PER_BAR, 2)
    tracks = [cond]
    for name, (ch, prog, vol, pan, rev, cho) in INSTRUMENTS.items():
        t = smf.Track(name, ch)
        if ch != 9:
            t.program(0, prog)
        for cc, val in ((7, vol), (10, pan), (91, rev), (93, cho), (11, 127)):
            t.control(0, cc, val)
        for beat, length, p, vel in untangle(parts[name]):
            start = round(beat * TPQ)
            end = min(round((beat + length) * TPQ), LOOP_TICKS)
            if start >= LOOP_TICKS:
                raise ValueError("%s note at beat %g is past the loop end" % (name, beat))
            t.note(start, end - start, p, vel)
        tracks.append(t)
    return tracks


def main(argv):
    if argv[1:] == ["--loop-frames"]:
        print(LOOP_FRAMES)
        return 0
    if len(argv) != 2 or argv[1].startswith("-"):
        print(__doc__, file=sys.stderr)
        return 2
    smf.write_smf(argv[1], build_tracks(compose()), TPQ, END_TICK)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
