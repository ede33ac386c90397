#!/usr/bin/env python3
"""A tiny engine for kessarine-arena (docs/engine-protocol.md).

Each turn it attacks once, from the tile and onto the neighbour where the
fight leaves it the most snakes, if it can win such a fight at all; it never
regroups. Run it against our own computers:

    kessarine-arena --level Level/Level0.gjl --p1 exec:'python3 simple_engine.py' \\
        --p2 easy --games 10 --seed 1 --swap
"""
import json
import sys

TERRAIN, ELEMENT, LIFE, OWNER, UNITS = range(5)


def neighbours(x, y, columns, rows):
    # Odd rows sit half a tile to the right: even rows reach up and down to
    # the left, odd rows to the right.
    left = x if y % 2 else x - 1
    for nx, ny in ((left, y - 1), (left + 1, y - 1), (x - 1, y), (x + 1, y),
                   (left, y + 1), (left + 1, y + 1)):
        if 0 <= nx < columns and 0 <= ny < rows:
            yield nx, ny


def fight(attacker, target):
    """Snakes the attacker keeps if it wins, else None (a tie goes to it)."""
    ea, eb = attacker[ELEMENT], target[ELEMENT]
    fa = 2 if eb == (ea + 1) % 3 else 1  # the element that beats the other fights double
    fb = 2 if ea == (eb + 1) % 3 else 1
    sa, sb = attacker[UNITS] * fa, target[UNITS] * fb
    if sb > sa:
        return None
    return attacker[UNITS] - sb // fa


def choose(board, me):
    columns, rows = len(board), len(board[0])
    best, move = -1, None
    for x in range(columns):
        for y in range(rows):
            cell = board[x][y]
            if cell[TERRAIN] == 0 or cell[OWNER] != me:
                continue
            for nx, ny in neighbours(x, y, columns, rows):
                target = board[nx][ny]
                if target[TERRAIN] == 0 or target[OWNER] == me:
                    continue
                kept = fight(cell, target)
                if kept is not None and kept > best:
                    best, move = kept, {"command": "attack", "from": [x, y], "to": [nx, ny]}
    return [move] if move else []


def main():
    me = 0
    for line in sys.stdin:
        message = json.loads(line)
        kind = message.get("type")
        if kind == "hello":
            me = message["player"]
            answer = {"type": "ready", "name": "simple"}
        elif kind == "turn":
            commands = choose(message["board"], me) + [{"command": "end turn"}]
            answer = {"type": "turn", "commands": commands}
        elif kind == "over":
            break
        else:
            continue
        print(json.dumps(answer), flush=True)


if __name__ == "__main__":
    main()
