#!/usr/bin/env python3
"""Renders the game's sound effects into 16-bit mono WAV files.

The effects are made of the same few voices as the music (a marimba-like
mallet, a plucked harp string, a soft flute-like tone and brushed noise), in
its key, D Dorian, so they sit with it. Everything is deterministic: the
noise comes from a seeded generator, so every render is byte-identical.

Each effect is normalised to one loudness (the RMS of its loudest 50 ms),
with a per-effect offset in dB for cues that must stay in the background
(a refused click) or stand out (the turn cue), and its peak kept under
-1 dBFS.

    python3 tools/sfxgen/sfxgen.py OUTPUT_FOLDER
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TARGET_DB = -16.0  # RMS of the loudest 50 ms window
PEAK_LIMIT = 10 ** (-1.0 / 20)


def note(name):
    """Frequency of a note such as 'D4' or 'F#5'."""
    names = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}
    pitch, octave = name[:-1], int(name[-1])
    midi = 12 * (octave + 1) + names[pitch]
    return 440.0 * 2 ** ((midi - 69) / 12)


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def mix(into, sound, at=0.0, gain=1.0):
    start = int(RATE * at)
    if len(into) < start + len(sound):
        into.extend([0.0] * (start + len(sound) - len(into)))
    for i, s in enumerate(sound):
        into[start + i] += s * gain
    return into


def mallet(freq, dur=0.5, bright=1.0):
    """Marimba-like: a fundamental with a quickly dying 4th and 10th partial."""
    out = []
    for i in range(int(RATE * dur)):
        t = i / RATE
        attack = min(1.0, t / 0.002)
        v = math.sin(2 * math.pi * freq * t) * math.exp(-t * 7)
        v += 0.35 * bright * math.sin(2 * math.pi * freq * 3.9 * t) * math.exp(-t * 30)
        v += 0.12 * bright * math.sin(2 * math.pi * freq * 9.8 * t) * math.exp(-t * 60)
        out.append(attack * v)
    return out


def pluck(freq, dur=0.7, damping=0.996, seed=1):
    """A harp string: Karplus-Strong on seeded noise."""
    rng = random.Random(seed)
    period = max(2, int(RATE / freq))
    buf = [rng.uniform(-1, 1) for _ in range(period)]
    out = []
    for i in range(int(RATE * dur)):
        j = i % period
        s = buf[j]
        buf[j] = damping * 0.5 * (buf[j] + buf[(j + 1) % period])
        out.append(s)
    return out


def flute(freq, dur=0.4, vibrato=5.0):
    """A breathy sine with a soft attack and release."""
    out = []
    rng = random.Random(int(freq))
    phase = 0.0
    for i in range(int(RATE * dur)):
        t = i / RATE
        env = min(1.0, t / 0.04) * min(1.0, (dur - t) / 0.12)
        f = freq * (1 + 0.004 * math.sin(2 * math.pi * vibrato * t))
        phase += 2 * math.pi * f / RATE
        v = math.sin(phase) + 0.2 * math.sin(2 * phase) + 0.03 * rng.uniform(-1, 1)
        out.append(env * v)
    return out


def brush(dur=0.3, low=0.05, high=0.6, seed=7, rise=0.6):
    """Filtered noise whose brightness sweeps from `low` to `high` (one-pole
    low-pass coefficients), swelling up to `rise` of its length."""
    rng = random.Random(seed)
    out, y = [], 0.0
    n = int(RATE * dur)
    for i in range(n):
        p = i / n
        a = low + (high - low) * p
        y += a * (rng.uniform(-1, 1) - y)
        env = (p / rise) if p < rise else (1 - p) / (1 - rise)
        out.append(y * env)
    return out


def normalise(samples, offset_db=0.0):
    window = int(RATE * 0.05)
    loudest = 1e-9
    for start in range(0, max(1, len(samples) - window), window // 2):
        part = samples[start:start + window]
        loudest = max(loudest, math.sqrt(sum(s * s for s in part) / len(part)))
    gain = 10 ** ((TARGET_DB + offset_db) / 20) / loudest
    peak = max(abs(s) for s in samples) * gain
    if peak > PEAK_LIMIT:
        gain *= PEAK_LIMIT / peak
    fade = int(RATE * 0.01)  # no click at the end
    out = [s * gain for s in samples]
    for i in range(min(fade, len(out))):
        out[-1 - i] *= i / fade
    return out


# The effects: name -> (samples, loudness offset in dB).
def effects():
    fx = {}
    fx["select"] = (mallet(note("A5"), 0.18), -4)
    fx["button"] = (mallet(note("D5"), 0.16, bright=0.6), -6)
    fx["refused"] = (mallet(note("D3"), 0.12, bright=0.2), -14)
    strike = brush(0.3, 0.02, 0.5, seed=3, rise=0.85)
    won = mix(list(strike), mix(mallet(note("D5"), 0.5), mallet(note("A5"), 0.45), 0.06), 0.28)
    fx["attack_won"] = (won, 0)
    taken = mix(list(strike), mix(mix(mallet(note("D4"), 0.6), mallet(note("F5"), 0.55), 0.05),
                                  mallet(note("A5"), 0.5), 0.1), 0.28)
    fx["tile_taken"] = (taken, 0)
    held = mix(list(strike), mix(pluck(note("E3"), 0.5, 0.993, seed=5), pluck(note("C3"), 0.5, 0.993, seed=6), 0.08),
               0.28)
    fx["attack_held"] = (held, -1)
    fx["exchange"] = (mix(mallet(note("G4"), 0.3), mallet(note("C5"), 0.3), 0.09), -3)
    fx["pick_up"] = (mix(pluck(note("A4"), 0.3, seed=8), pluck(note("D5"), 0.3, seed=9), 0.05), -4)
    fx["set_down"] = (mix(pluck(note("D5"), 0.3, seed=10), pluck(note("A4"), 0.35, seed=11), 0.05), -4)
    fx["turn"] = (mix(mix(flute(note("D5"), 0.25), flute(note("A5"), 0.45), 0.18), mallet(note("D4"), 0.6), 0.0,
                      0.6), +1)
    growth = silence(0.0)
    for i, n in enumerate(["D5", "E5", "F5", "A5"]):
        mix(growth, mallet(note(n), 0.35, bright=0.7), 0.06 * i, 0.8)
    fx["growth"] = (growth, -3)
    vanish = brush(0.55, 0.4, 0.01, seed=12, rise=0.1)
    mix(vanish, pluck(note("F3"), 0.5, 0.99, seed=13), 0.0, 0.5)
    fx["vanish"] = (vanish, -3)
    warning = silence(0.0)
    for i in range(2):
        mix(warning, mallet(note("G#5"), 0.2), 0.16 * i)
        mix(warning, mallet(note("D5"), 0.2), 0.16 * i, 0.7)
    fx["warning"] = (warning, -1)
    victory = silence(0.0)
    for i, n in enumerate(["D4", "F4", "A4", "D5"]):
        mix(victory, pluck(note(n), 1.4, 0.998, seed=20 + i), 0.12 * i)
    mix(victory, flute(note("A5"), 0.9), 0.48, 0.6)
    mix(victory, flute(note("F#5"), 0.9), 0.48, 0.4)
    fx["victory"] = (victory, +1)
    defeat = silence(0.0)
    for i, n in enumerate(["A4", "F4", "D4", "A3"]):
        mix(defeat, pluck(note(n), 1.2, 0.997, seed=30 + i), 0.2 * i)
    mix(defeat, flute(note("D4"), 1.0), 0.6, 0.5)
    fx["defeat"] = (defeat, 0)
    return fx


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples))


def main():
    if len(sys.argv) != 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip().splitlines()[-1].strip())
        return 0 if len(sys.argv) == 2 else 2
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, (samples, offset) in sorted(effects().items()):
        write_wav(os.path.join(folder, name + ".wav"), normalise(samples, offset))
    return 0


if __name__ == "__main__":
    sys.exit(main())
