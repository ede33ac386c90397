#!/usr/bin/python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/.

    fuzz/make_seeds.py [GAME_DIR]

level/: every shipped level (from GAME_DIR/Level, default build/game) opened
in a game and in the editor, small hand-made levels, and the refused shapes.
input/: sessions in the input target's encoding (see input_fuzzer.cpp) that
reach every screen: games on the tiny level and on shipped levels, the editor
with painting, starts, spin arrows, save and load, the tutorial and credits.
"""
import hashlib
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
GAME = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "game")


def level(cols, rows, s1, s2, terrain=None):
    cells = terrain if terrain is not None else [1] * (cols * rows)
    return struct.pack("<6H", cols - 1, rows - 1, *s1, *s2) + bytes(cells)


def write(target, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    name = hashlib.sha1(data).hexdigest()[:16]
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def level_seeds():
    files = [level(2, 1, (0, 0), (1, 0)), level(3, 2, (0, 0), (2, 1), [1, 2, 3, 4, 5, 6]),
             level(16, 14, (2, 3), (12, 9), [(x * 7 + y) % 10 for x in range(16) for y in range(14)]),
             level(4, 4, (1, 1), (1, 1)),  # both starts on one cell
             level(3, 3, (0, 0), (2, 2), [0] * 9),  # starts on holes
             level(1, 1, (0, 0), (0, 0), [9]),
             b"", b"\x05\x00", level(4, 3, (0, 0), (3, 2))[:-1], level(4, 3, (4, 0), (3, 2)),
             level(4, 3, (0, 0), (3, 2), [1] * 11 + [10]), struct.pack("<6H", 65535, 65535, 0, 0, 1, 1) + b"\1" * 8]
    shipped = os.path.join(GAME, "Level")
    if os.path.isdir(shipped):
        for name in sorted(os.listdir(shipped)):
            with open(os.path.join(shipped, name), "rb") as f:
                files.append(f.read())
    for data in files:
        write("level", b"\0" + data)
        write("level", b"\1" + data)


# The input target's encoding.
def move(x, y):
    return bytes([0]) + struct.pack("<HH", x + 40, y + 40)


def cell(col, row, button=1):
    return bytes([1, col, row, button])


def key(index, mods=0):
    return bytes([3, index, mods])


def wait(index):
    return bytes([4, index])


def menu(i):
    return bytes([5, i])


def spin(b):
    return bytes([6, b])


ENTER, ESC = bytes([7]), bytes([8])
K_S, K_L, K_N, K_8, K_9, K_2, K_W = 3, 4, 2, 8, 9, 6, 11
CTRL = 2
TINY, FUZZ, SAVED, MISSING = 2, 1, 3, 4


def session(body, seed=1, lvl=b""):
    return bytes([seed, len(lvl)]) + lvl + body


def input_seeds():
    # A game on the tiny 3 x 2 level: selections, an attack each, regrouping, turns until the end.
    turns = b""
    for r in range(8):
        turns += cell(0, 0) + cell(1, 0) + cell(0, 0, 2) + cell(0, 0, 2) + wait(1) + ENTER
        turns += cell(0, 1) + cell(1, 1) + cell(1, 0) + wait(1) + ENTER
    write("input", session(menu(0) + bytes([TINY]) + turns + ENTER * 6))
    # Games on shipped levels, pressed about the view and with the pointer resting at the edges.
    for n in range(11):
        body = menu(0) + bytes([8 + n]) + wait(2)
        for r in range(4):
            for c in range(0, 16, 3):
                body += cell(c, (c + r) % 12, 1 + (c % 3))
            body += move(1020, 700) + wait(2) + move(2, 200) + wait(2) + ENTER + bytes([7])
        body += ESC + bytes([1])
        write("input", session(body, seed=n + 2))
    # A game on a fuzzed level, then the editor opening it.
    lvl = level(5, 3, (0, 0), (4, 2), [1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6])
    write("input", session(menu(0) + bytes([FUZZ]) + cell(0, 0) + cell(1, 0) + ENTER * 4 + ESC + bytes([1])
                           + menu(1) + key(K_L, CTRL) + bytes([FUZZ]) + wait(3) + ESC + bytes([1]), lvl=lvl))
    # The editor: spin arrows, painting in two classes, starts, save, save over, load, new, leave.
    body = menu(1)
    for b in (0, 0, 1, 1, 2, 3, 2, 3):
        body += spin(b)
    for c in range(5):
        body += cell(c, 0)
    body += key(K_2) + key(K_W)
    for c in range(4):
        body += cell(c, 1)
    body += cell(3, 3, 2) + key(K_8) + cell(0, 0) + key(K_9) + cell(3, 1)
    body += key(K_S, CTRL) + bytes([SAVED]) + key(K_S, CTRL) + bytes([SAVED, 1])
    body += key(K_L, CTRL) + bytes([SAVED]) + cell(5, 5) + key(K_N, CTRL) + bytes([1])
    body += key(K_L, CTRL) + bytes([1, MISSING, 0]) + ESC + bytes([1]) + menu(0) + bytes([SAVED]) + ENTER * 3
    write("input", session(body))
    # Tutorial pages, credits, the gap between buttons, Esc on the menu answered No.
    body = menu(2) + bytes([2]) * 9 + menu(3) + bytes([2]) + menu(5) + ESC + bytes([0]) + wait(7)
    write("input", session(body))


if __name__ == "__main__":
    level_seeds()
    input_seeds()
