"""Minimal Standard MIDI File (format 1) writer.

Only what the score needs: notes, program/controller changes, tempo, time
signature, track names and an end-of-track placed at an explicit tick (so the
renderer keeps running through the reverb tail after the last note).
"""

import struct


def vlq(value):
    """Encode a non-negative int as a MIDI variable-length quantity."""
    if value < 0 or value > 0x0FFFFFFF:
        raise ValueError("VLQ out of range: %d" % value)
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    return bytes(reversed(out))


# Sort key for events at the same tick: note-offs before setup before
# note-ons, so a repeated pitch is released before it is struck again and
# program/controller changes land before the notes they affect.
_ORDER_OFF, _ORDER_META, _ORDER_CTRL, _ORDER_ON = 0, 1, 2, 3


class Track:
    def __init__(self, name, channel=None):
        self.channel = channel
        self._events = []  # (tick, order, seq, bytes)
        self._seq = 0
        self.meta(0, 0x03, name.encode("ascii"))

    def _add(self, tick, order, data):
        if tick < 0:
            raise ValueError("negative tick")
        self._events.append((int(tick), order, self._seq, bytes(data)))
        self._seq += 1

    def meta(self, tick, kind, payload):
        self._add(tick, _ORDER_META, bytes([0xFF, kind]) + vlq(len(payload)) + payload)

    def tempo(self, tick, us_per_quarter):
        self.meta(tick, 0x51, us_per_quarter.to_bytes(3, "big"))

    def time_signature(self, tick, num, den_pow2, clocks=24, n32=8):
        self.meta(tick, 0x58, bytes([num, den_pow2, clocks, n32]))

    def program(self, tick, program):
        self._add(tick, _ORDER_CTRL, [0xC0 | self.channel, program & 0x7F])

    def control(self, tick, cc, value):
        self._add(tick, _ORDER_CTRL, [0xB0 | self.channel, cc & 0x7F, value & 0x7F])

    def note(self, tick, length, pitch, velocity):
        if not 0 <= pitch <= 127 or not 1 <= velocity <= 127 or length <= 0:
            raise ValueError("bad note %r %r %r" % (pitch, velocity, length))
        self._add(tick, _ORDER_ON, [0x90 | self.channel, pitch, velocity])
        self._add(tick + length, _ORDER_OFF, [0x80 | self.channel, pitch, 0])

    def last_tick(self):
        return max((e[0] for e in self._events), default=0)

    def encode(self, end_tick):
        if end_tick < self.last_tick():
            raise ValueError("end of track before last event")
        body = bytearray()
        now = 0
        for tick, _order, _seq, data in sorted(self._events):
            body += vlq(tick - now) + data
            now = tick
        body += vlq(end_tick - now) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def write_smf(path, tracks, ticks_per_quarter, end_tick):
    data = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), ticks_per_quarter)
    for t in tracks:
        data += t.encode(end_tick)
    with open(path, "wb") as f:
        f.write(data)
    return data
