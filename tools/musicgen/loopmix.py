#!/usr/bin/python3
"""Turn the synth render into a seamless loop, and check the result.

  loopmix.py fold RENDER.wav OUT.wav LOOP_FRAMES [PEAK_DB]
      RENDER holds the loop plus a tail (release and reverb after the last
      bar). The tail is added onto the start of the loop, exactly what is
      heard when the loop repeats, and the result is cut at LOOP_FRAMES and
      normalised to PEAK_DB (default -3 dBFS), written as 16-bit PCM.

  loopmix.py check DECODED.wav REFERENCE.wav
      Compares a decoded MP3 with the WAV that went into the encoder:
      length, leading silence, time offset, and the loop seam.

  loopmix.py seams CAPTURE.raw DECODED.wav
      CAPTURE is what SDL2_mixer played with the file looped (raw 16-bit
      stereo at the file's rate); compares one second either side of every
      loop seam with the decoded file repeated end to end. Exit status 1 if
      they differ or no seam was captured.

Pure standard library so the render needs nothing beyond the synth and the
encoder.
"""

import array
import math
import struct
import sys

FMT_PCM, FMT_FLOAT, FMT_EXTENSIBLE = 1, 3, 0xFFFE


def read_wav(path):
    """-> (rate, channels, interleaved floats in [-1, 1])."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("%s: not a WAV file" % path)
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        cid = data[pos:pos + 4]
        size = struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            tag, channels, rate = struct.unpack("<HHI", body[:8])
            bits = struct.unpack("<H", body[14:16])[0]
            if tag == FMT_EXTENSIBLE:
                tag = struct.unpack("<H", body[24:26])[0]
            fmt = (tag, channels, rate, bits)
        elif cid == b"data":
            samples = body
        pos += 8 + size + (size & 1)
    if fmt is None or samples is None:
        raise ValueError("%s: missing fmt or data chunk" % path)
    tag, channels, rate, bits = fmt
    if tag == FMT_FLOAT and bits == 32:
        a = array.array("f")
        a.frombytes(samples[:len(samples) // 4 * 4])
        out = a
    elif tag == FMT_PCM and bits == 16:
        a = array.array("h")
        a.frombytes(samples[:len(samples) // 2 * 2])
        out = array.array("f", (v / 32768.0 for v in a))
    else:
        raise ValueError("%s: unsupported WAV format %r" % (path, fmt))
    if sys.byteorder != "little":
        out.byteswap()
    return rate, channels, out


def write_wav16(path, rate, channels, samples):
    pcm = array.array("h", (max(-32768, min(32767, int(round(v * 32767.0)))) for v in samples))
    if sys.byteorder != "little":
        pcm.byteswap()
    body = pcm.tobytes()
    header = b"RIFF" + struct.pack("<I", 36 + len(body)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, FMT_PCM, channels, rate,
                                    rate * channels * 2, channels * 2, 16)
    header += b"data" + struct.pack("<I", len(body))
    with open(path, "wb") as f:
        f.write(header + body)


def fold_tail(samples, channels, loop_frames):
    """Add everything after the loop end onto the loop start; cut at the end.

    Playing the result in a loop reproduces the continuous render, so the
    seam between the last and the first sample is as smooth as any other
    pair of neighbouring samples.
    """
    n = loop_frames * channels
    if len(samples) < n:
        raise ValueError("render is %d frames, shorter than the loop (%d)"
                         % (len(samples) // channels, loop_frames))
    out = array.array("f", samples[:n])
    tail = samples[n:]
    if len(tail) > n:
        raise ValueError("tail longer than the loop itself")
    for i, v in enumerate(tail):
        out[i] += v
    return out


def peak(samples):
    return max((abs(v) for v in samples), default=0.0)


def rms(samples):
    if not samples:
        return 0.0
    return math.sqrt(math.fsum(v * v for v in samples) / len(samples))


def db(x):
    return 20 * math.log10(x) if x > 0 else float("-inf")


def scale(samples, gain):
    return array.array("f", (v * gain for v in samples))


def seam_stats(samples, channels, rate):
    """Compare the wrap-around step (last frame -> first frame) with the
    sample-to-sample steps just around it, and the level on either side."""
    win = rate // 20  # 50 ms
    head = samples[:win * channels]
    end = samples[-win * channels:]
    jump = max(abs(samples[c] - samples[len(samples) - channels + c]) for c in range(channels))
    steps = []
    for block in (head, end):
        for i in range(channels, len(block)):
            steps.append(abs(block[i] - block[i - channels]))
    steps.sort()
    return {
        "rms_first_50ms_db": db(rms(head)),
        "rms_last_50ms_db": db(rms(end)),
        "wrap_step": jump,
        "median_step": steps[len(steps) // 2],
        "max_step": steps[-1],
    }


def leading_silence(samples, channels, threshold=10 ** (-60 / 20)):
    for i, v in enumerate(samples):
        if abs(v) > threshold:
            return i // channels
    return len(samples) // channels


def best_offset(decoded, reference, channels, at_frame, window=2048, search=1200):
    """Offset (frames) of `decoded` against `reference` around `at_frame`,
    found by least squared difference on the left channel."""
    ref = [reference[(at_frame + i) * channels] for i in range(window)]
    best, best_err = None, None
    for off in range(-search, search + 1):
        start = at_frame + off
        if start < 0 or (start + window) * channels > len(decoded):
            continue
        err = 0.0
        for i in range(0, window, 4):
            d = decoded[(start + i) * channels] - ref[i]
            err += d * d
        if best_err is None or err < best_err:
            best, best_err = off, err
    return best


def cmd_fold(render_path, out_path, loop_frames, peak_db=-3.0):
    rate, ch, x = read_wav(render_path)
    loop_frames = int(loop_frames)
    tail_frames = len(x) // ch - loop_frames
    last = x[-(rate // 10) * ch:]
    print("render: %.3f s, tail %.3f s, tail end level %.1f dBFS"
          % (len(x) / ch / rate, tail_frames / rate, db(peak(last))))
    if db(peak(last)) > -70:
        print("warning: the tail is still sounding when the render stops", file=sys.stderr)
    y = fold_tail(x, ch, loop_frames)
    gain = 10 ** (float(peak_db) / 20) / peak(y)
    y = scale(y, gain)
    write_wav16(out_path, rate, ch, y)
    report("loop", rate, ch, y)


def report(label, rate, ch, y):
    s = seam_stats(y, ch, rate)
    dc = math.fsum(y) / len(y) if y else 0.0
    print("%s: %d frames = %.3f s, %d ch, %d Hz, peak %.2f dBFS, RMS %.2f dBFS, DC %+.5f"
          % (label, len(y) // ch, len(y) / ch / rate, ch, rate, db(peak(y)), db(rms(y)), dc))
    print("%s seam: first 50 ms RMS %.2f dBFS, last 50 ms RMS %.2f dBFS, "
          "wrap step %.5f (median step %.5f, max step %.5f near the seam)"
          % (label, s["rms_first_50ms_db"], s["rms_last_50ms_db"], s["wrap_step"],
             s["median_step"], s["max_step"]))


def cmd_check(decoded_path, reference_path):
    rate, ch, dec = read_wav(decoded_path)
    rref, cref, ref = read_wav(reference_path)
    if (rate, ch) != (rref, cref):
        print("decoded format %d Hz/%d ch differs from %d Hz/%d ch" % (rate, ch, rref, cref))
    nd, nr = len(dec) // ch, len(ref) // cref
    print("decoded: %d frames, reference: %d frames, difference %+d (%+.2f ms)"
          % (nd, nr, nd - nr, (nd - nr) * 1000 / rate))
    print("leading near-silence (< -60 dBFS): decoded %d frames, reference %d frames"
          % (leading_silence(dec, ch), leading_silence(ref, cref)))
    for at in (rate // 2, nr // 2):
        print("offset of decoded vs reference at %.1f s: %+d frames"
              % (at / rate, best_offset(dec, ref, ch, at)))
    report("decoded", rate, ch, dec)


def compare_seams(capture, reference, channels, rate):
    """-> (start offset, [(seam frame, max abs difference)]) for int16 arrays."""
    frames = len(reference) // channels
    lead = leading_silence(capture, channels, threshold=0.5)
    seams = []
    k = 1
    while (lead + k * frames + rate) * channels <= len(capture):
        base = lead + k * frames
        worst = 0
        for i in range(-rate, rate):
            j = (i % frames) * channels
            at = (base + i) * channels
            for c in range(channels):
                worst = max(worst, abs(capture[at + c] - reference[j + c]))
        seams.append((base, worst))
        k += 1
    return lead, seams


def cmd_seams(capture_path, reference_path):
    rate, ch, ref = read_wav(reference_path)
    ref16 = array.array("h", (int(round(v * 32768.0)) for v in ref))
    cap = array.array("h")
    with open(capture_path, "rb") as f:
        cap.frombytes(f.read())
    if sys.byteorder != "little":
        cap.byteswap()
    lead, seams = compare_seams(cap, ref16, ch, rate)
    print("captured %.1f s; silence before the music starts: %d frames"
          % (len(cap) / ch / rate, lead))
    for base, worst in seams:
        print("seam at %.3f s: largest difference from the file repeated: %d (16-bit units)"
              % (base / rate, worst))
    return 0 if seams and all(w == 0 for _b, w in seams) else 1


def main(argv):
    if len(argv) == 4 and argv[1] == "seams":
        return cmd_seams(argv[2], argv[3])
    if len(argv) >= 5 and argv[1] == "fold":
        cmd_fold(*argv[2:6])
    elif len(argv) == 4 and argv[1] == "check":
        cmd_check(argv[2], argv[3])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
