#!/usr/bin/python3
"""Tests for the music generator: MIDI bytes, the score's musical rules and
the loop folding. Run: python3 -m unittest discover -s tools/musicgen"""

import array
import math
import os
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loopmix  # noqa: E402
import score  # noqa: E402
import smf  # noqa: E402


def read_vlq(data, pos):
    value = 0
    while True:
        b = data[pos]
        pos += 1
        value = (value << 7) | (b & 0x7F)
        if not b & 0x80:
            return value, pos


def parse_smf(data):
    """-> (division, [[(abs_tick, event bytes)]]) for files without running status."""
    assert data[:4] == b"MThd"
    _len, fmt, ntracks, division = struct.unpack(">IHHH", data[4:14])
    assert fmt == 1
    pos, tracks = 14, []
    for _ in range(ntracks):
        assert data[pos:pos + 4] == b"MTrk"
        (length,) = struct.unpack(">I", data[pos + 4:pos + 8])
        end = pos + 8 + length
        pos += 8
        tick, events = 0, []
        while pos < end:
            delta, pos = read_vlq(data, pos)
            tick += delta
            status = data[pos]
            if status == 0xFF:
                mlen, body = read_vlq(data, pos + 2)
                ev = data[pos:body + mlen]
                pos = body + mlen
            else:
                assert status & 0x80, "running status is not expected"
                size = 2 if status & 0xF0 in (0xC0, 0xD0) else 3
                ev = data[pos:pos + size]
                pos += size
            events.append((tick, bytes(ev)))
        assert pos == end, "track length field does not match its events"
        assert events[-1][1] == b"\xff\x2f\x00", "track must end with end-of-track"
        tracks.append(events)
    return division, tracks


class MidiWriterTest(unittest.TestCase):
    def test_vlq_encoding(self):
        cases = [
            (0, b"\x00"), (0x40, b"\x40"), (0x7F, b"\x7f"), (0x80, b"\x81\x00"),
            (0x2000, b"\xc0\x00"), (0x3FFF, b"\xff\x7f"), (0x4000, b"\x81\x80\x00"),
            (0x0FFFFFFF, b"\xff\xff\xff\x7f"),
        ]
        for value, expected in cases:
            with self.subTest(value=value):
                self.assertEqual(smf.vlq(value), expected)
                self.assertEqual(read_vlq(expected, 0), (value, len(expected)))
        for bad in (-1, 0x10000000):
            with self.assertRaises(ValueError):
                smf.vlq(bad)

    def test_file_round_trip_keeps_times_and_orders_repeated_notes(self):
        cond = smf.Track("cond")
        cond.tempo(0, 750000)
        t = smf.Track("lead", 3)
        t.program(0, 73)
        t.note(0, 480, 62, 90)
        t.note(480, 240, 62, 80)  # same pitch again right at the note-off
        t.control(480, 7, 100)
        t.note(100000, 10, 64, 70)  # needs a multi-byte delta
        with tempfile.TemporaryDirectory() as d:
            data = smf.write_smf(os.path.join(d, "t.mid"), [cond, t], 480, 200000)
        division, tracks = parse_smf(data)
        self.assertEqual(division, 480)
        self.assertEqual(tracks[0][1], (0, b"\xff\x51\x03\x0b\x71\xb0"))
        lead = [(tick, ev) for tick, ev in tracks[1] if ev[0] != 0xFF]
        self.assertEqual(lead, [
            (0, b"\xc3\x49"),
            (0, b"\x93\x3e\x5a"),
            (480, b"\x83\x3e\x00"),  # the old note is released first,
            (480, b"\xb3\x07\x64"),  # then setup,
            (480, b"\x93\x3e\x50"),  # then the new strike
            (720, b"\x83\x3e\x00"),
            (100000, b"\x93\x40\x46"),
            (100010, b"\x83\x40\x00"),
        ])
        for events in tracks:
            self.assertEqual(events[-1][0], 200000)

    def test_rejects_end_of_track_before_last_event(self):
        t = smf.Track("x", 0)
        t.note(0, 960, 60, 64)
        with self.assertRaises(ValueError):
            t.encode(480)


class ScoreTest(unittest.TestCase):
    # Comfortable ranges of the GM instruments used (MIDI note numbers).
    RANGES = {
        "flute": (60, 96), "clarinet": (50, 91), "harp": (24, 103), "pad": (36, 96),
        "bass": (28, 55), "marimba": (45, 96), "pizz": (28, 96), "strings": (36, 96),
    }

    @classmethod
    def setUpClass(cls):
        cls.parts = score.compose()
        cls.chords = []
        beat = 0
        for section in (score.CHORDS_A, score.CHORDS_A, score.CHORDS_B, score.CHORDS_A):
            for name, length in section:
                cls.chords.append((beat, name))
                beat += length
        cls.total_chord_beats = beat

    def test_pitch_names(self):
        for name, number in [("C4", 60), ("A4", 69), ("D5", 74), ("F#3", 54), ("Bb2", 46), ("B1", 35)]:
            with self.subTest(name=name):
                self.assertEqual(score.pitch(name), number)

    def test_miscounted_bar_is_rejected(self):
        self.assertEqual(len(score.parse_line("D5:2 E5:2 | F5:4")), 3)
        for bad in ("D5:2 E5:1", "D5:4 | E5:3 r:.5", "D5:4.5"):
            with self.subTest(line=bad), self.assertRaises(ValueError):
                score.parse_line(bad)

    def test_loop_length(self):
        seconds = score.LOOP_FRAMES / score.SAMPLE_RATE
        self.assertTrue(60 <= seconds <= 120, seconds)
        self.assertEqual(self.total_chord_beats, score.LOOP_BEATS)
        self.assertEqual(score.LOOP_FRAMES, round(score.LOOP_BEATS * 60 / score.BPM * score.SAMPLE_RATE))

    def test_every_pitched_note_is_in_the_mode_and_in_range(self):
        for part, notes in self.parts.items():
            if part == "drums":
                continue
            lo, hi = self.RANGES[part]
            for beat, _length, p, _vel in notes:
                with self.subTest(part=part, beat=beat, pitch=p):
                    self.assertIn(p % 12, score.SCALE_PCS)
                    self.assertTrue(lo <= p <= hi)

    def test_voicings_spell_their_chords(self):
        # pitch classes each chord symbol stands for, written independently
        spelled = {
            "Dm9": "D F A C E", "G6/B": "G B D E", "Cmaj7": "C E G B", "Am7": "A C E G",
            "Fmaj7": "F A C E", "G6": "G B D E", "Em7": "E G B D", "A7sus4": "A D E G",
            "G/F": "G B D F E", "Dm7": "D F A C", "Cmaj7/E": "C E G B",
            "Gsus4": "G C D", "G": "G B D",
        }
        for name, (pad, arp) in score.VOICINGS.items():
            allowed = {score.pitch(n + "4") % 12 for n in spelled[name].split()}
            with self.subTest(chord=name):
                self.assertLessEqual({p % 12 for p in pad + arp}, allowed)
                self.assertEqual(arp, sorted(arp))

    def test_bass_lands_on_the_chord_bass_at_every_change(self):
        bass = {beat: p for beat, _l, p, _v in self.parts["bass"]}
        previous = None
        for beat, name in self.chords:
            root = score.VOICINGS[name][1][0] % 12
            if root == previous:
                continue  # e.g. Gsus4 -> G: the bass may keep walking
            previous = root
            with self.subTest(beat=beat, chord=name):
                self.assertIn(beat, bass, "no bass note where the chord changes")
                self.assertEqual(bass[beat] % 12, score.VOICINGS[name][1][0] % 12)

    def test_midi_has_no_overlapping_repeats_and_nothing_past_the_loop(self):
        with tempfile.TemporaryDirectory() as d:
            data = smf.write_smf(os.path.join(d, "s.mid"), score.build_tracks(self.parts),
                                 score.TPQ, score.END_TICK)
        _div, tracks = parse_smf(data)
        for events in tracks[1:]:
            sounding = set()
            for tick, ev in events:
                kind, key = ev[0] & 0xF0, ev[1:2]
                if kind == 0x90:
                    self.assertNotIn(key, sounding, "pitch struck while still held")
                    self.assertLess(tick, score.LOOP_TICKS)
                    sounding.add(key)
                elif kind == 0x80:
                    self.assertLessEqual(tick, score.LOOP_TICKS)
                    sounding.discard(key)
            self.assertEqual(sounding, set(), "note left hanging")

    def test_untangle_cuts_earlier_note_at_restrike(self):
        notes = [[0, 4, 60, 80], [1, 1, 60, 70], [0, 4, 64, 80], [3, 2, 60, 60]]
        out = sorted(map(tuple, score.untangle(notes)))
        self.assertEqual(out, [(0, 1, 60, 80), (0, 4, 64, 80), (1, 1, 60, 70), (3, 2, 60, 60)])


class LoopFoldTest(unittest.TestCase):
    LOOP = 1000
    CH = 2

    @staticmethod
    def burst(t, start, freq, ch):
        """A struck note: decaying sine from `start`, different per channel."""
        if t < start:
            return 0.0
        d = t - start
        return math.sin(2 * math.pi * freq * (ch + 1) * d / 1000) * math.exp(-d / 50)

    def render(self, frames, starts):
        out = array.array("f")
        for t in range(frames):
            for c in range(self.CH):
                out.append(sum(self.burst(t, s, 7, c) for s in starts))
        return out

    def test_looped_fold_equals_the_endless_performance(self):
        # One loop's note at frame 900 rings on past the loop end.
        x = self.render(self.LOOP + 700, [900])
        y = loopmix.fold_tail(x, self.CH, self.LOOP)
        self.assertEqual(len(y), self.LOOP * self.CH)
        # In steady state every loop repeat strikes the same note again.
        steady = self.render(3 * self.LOOP, [900, 1900, 2900])
        for i in range(self.LOOP * self.CH):
            self.assertAlmostEqual(y[i], steady[2 * self.LOOP * self.CH + i], places=5)
        s = loopmix.seam_stats(y, self.CH, 20000)  # 50 ms = the whole test loop
        self.assertLessEqual(s["wrap_step"], s["max_step"])

    def test_seam_stats_flag_a_cut_mid_wave(self):
        # 2.25 cycles per loop: the wrap jumps from the crest back to zero.
        x = array.array("f", (math.sin(2 * math.pi * 2.25 * t / self.LOOP)
                              for t in range(self.LOOP) for _c in range(self.CH)))
        s = loopmix.seam_stats(x, self.CH, 20000)
        self.assertGreater(s["wrap_step"], 10 * s["max_step"])

    def test_seam_compare_finds_a_gap_in_the_played_loop(self):
        rate, ch = 50, 2  # "one second" = 50 frames keeps the fixture small
        ref = array.array("h", (int(1000 * math.sin(i / 7)) + 1 for i in range(120 * ch)))
        exact = ref * 3
        gap = ref + array.array("h", [0] * (5 * ch)) + ref + ref  # 5 silent frames
        self.assertEqual(loopmix.compare_seams(exact, ref, ch, rate), (0, [(120, 0), (240, 0)]))
        _lead, seams = loopmix.compare_seams(gap, ref, ch, rate)
        self.assertGreater(seams[0][1], 0)

    def test_fold_rejects_wrong_lengths(self):
        for frames in (self.LOOP - 1, 2 * self.LOOP + 1):
            with self.subTest(frames=frames), self.assertRaises(ValueError):
                loopmix.fold_tail(array.array("f", [0.0] * (frames * self.CH)), self.CH, self.LOOP)

    def test_wav_round_trip_float_in_pcm16_out(self):
        samples = [0.0, 0.5, -0.5, 0.25, -1.0, 0.999]
        body = array.array("f", samples)
        if sys.byteorder != "little":
            body.byteswap()
        body = body.tobytes()
        fmt = struct.pack("<HHIIHH", loopmix.FMT_FLOAT, 2, 44100, 44100 * 8, 8, 32)
        wav = (b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(body)) + b"WAVE"
               + b"fmt " + struct.pack("<I", len(fmt)) + fmt
               + b"LIST" + struct.pack("<I", 3) + b"abc\x00"  # odd chunk, padded
               + b"data" + struct.pack("<I", len(body)) + body)
        with tempfile.TemporaryDirectory() as d:
            src, dst = os.path.join(d, "f.wav"), os.path.join(d, "i.wav")
            with open(src, "wb") as f:
                f.write(wav)
            rate, ch, got = loopmix.read_wav(src)
            self.assertEqual((rate, ch), (44100, 2))
            self.assertEqual(list(got), list(array.array("f", samples)))
            loopmix.write_wav16(dst, rate, ch, got)
            rate, ch, back = loopmix.read_wav(dst)
        self.assertEqual((rate, ch), (44100, 2))
        for a, b in zip(back, samples):
            self.assertAlmostEqual(a, b, delta=1.5 / 32768)


if __name__ == "__main__":
    unittest.main()
