#!/usr/bin/python3
"""Which picture is drawn at a place on a screenshot.

    probe.py SCREEN X Y PICTURE...

Prints the name of the picture whose pixels (all but its pure green key)
best match the screen with its top-left corner at (X, Y), and the share of
them that match, e.g. "Snake0_2_1.bmp 0.998". Uses ImageMagick's convert.
"""
import os
import struct
import subprocess
import sys


def pixels(path, cache=None):
    """Width, height and RGB bytes; pictures are converted once per folder of screenshots."""
    if cache:
        kept = os.path.join(cache, "probe-" + path.replace("/", "_") + ".rgb")
        if os.path.exists(kept):
            with open(kept, "rb") as f:
                w, h = struct.unpack("<II", f.read(8))
                return w, h, f.read()
    size = subprocess.run(["identify", "-format", "%w %h", path + "[0]"], check=True,
                          capture_output=True, text=True).stdout.split()
    raw = subprocess.run(["convert", path + "[0]", "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    if cache:
        with open(kept, "wb") as f:
            f.write(struct.pack("<II", int(size[0]), int(size[1])) + raw)
    return int(size[0]), int(size[1]), raw


def share(screen, picture, x0, y0):
    sw, sh, s = screen
    pw, ph, p = picture
    same = total = 0
    for y in range(0, ph, 2):
        for x in range(0, pw, 2):
            i = 3 * (y * pw + x)
            rgb = p[i:i + 3]
            if rgb == b"\x00\xff\x00":
                continue
            sx, sy = x0 + x, y0 + y
            if not (0 <= sx < sw and 0 <= sy < sh):
                continue
            j = 3 * (sy * sw + sx)
            total += 1
            if all(abs(a - b) <= 8 for a, b in zip(rgb, s[j:j + 3])):
                same += 1
    return same / total if total else 0.0


def main():
    screen = pixels(sys.argv[1])
    x, y = int(sys.argv[2]), int(sys.argv[3])
    cache = os.path.dirname(os.path.abspath(sys.argv[1]))
    scored = [(share(screen, pixels(p, cache), x, y), os.path.basename(p)) for p in sys.argv[4:]]
    best = max(scored)
    print(best[1], "%.3f" % best[0])


if __name__ == "__main__":
    main()
