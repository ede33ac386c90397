#!/usr/bin/python3
"""Losses per turn from `kessarine-script review` lines, by side, for
calibrating the review's grades.

usage: review_losses.py HARD_PLAYER FILE.jsonl...
HARD_PLAYER (1 or 2) is the side Hard played in every reviewed game. Prints,
for Hard and for the other side, the turns, the mean loss, percentiles of the
loss, and the share of turns at or above each threshold given with -t.
"""
import json
import sys


def percentile(values, p):
    if not values:
        return 0.0
    values = sorted(values)
    return values[min(len(values) - 1, int(p / 100 * len(values)))]


def main(argv):
    thresholds = []
    args = []
    i = 0
    while i < len(argv):
        if argv[i] == "-t" and i + 1 < len(argv):
            thresholds.append(float(argv[i + 1]))
            i += 2
        else:
            args.append(argv[i])
            i += 1
    if len(args) < 2 or args[0] not in ("1", "2"):
        print(__doc__, file=sys.stderr)
        return 2
    hard = int(args[0])
    losses = {"hard": [], "other": []}
    for path in args[1:]:
        with open(path) as f:
            for line in f:
                turn = json.loads(line)
                if "summary" in turn:
                    continue
                losses["hard" if turn["player"] == hard else "other"].append(turn["loss"])
    for side, values in losses.items():
        n = len(values)
        mean = sum(values) / n if n else 0.0
        cells = ", ".join(f"p{p} {percentile(values, p):.1f}" for p in (25, 50, 75, 90))
        shares = ", ".join(f">= {t:g}: {100 * sum(v >= t for v in values) / max(n, 1):.1f} %" for t in thresholds)
        print(f"{side}: {n} turns, mean loss {mean:.2f}, {cells}; {shares}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
