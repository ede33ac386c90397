#!/bin/sh
# Plays P1 against P2 on every shipped level, GAMES games each with sides
# swapped, and prints the summed result: measure.sh BUILD P1 P2 GAMES [SEED]
set -eu
build=$1 p1=$2 p2=$3 games=$4 seed=${5:-1}
for level in "$build"/game/Level/*.gjl; do
  "$build"/tools/arena/kessarine-arena --level "$level" --p1 "$p1" --p2 "$p2" --games "$games" --seed "$seed" --swap |
    tail -n 1 | sed "s|^|$(basename "$level") |"
done | /usr/bin/python3 -c '
import json, sys
p1, p2 = sys.argv[1], sys.argv[2]
games = wins1 = draws = 0
for line in sys.stdin:
    name, summary = line.split(" ", 1)
    s = json.loads(summary)
    w = s["wins"].get(p1, 0) if p1 != p2 else s["p1_wins"]
    print("%-12s games %4d %s %4d draws %3d mean rounds %s" % (name, s["games"], p1, w, s["draws"], s["mean_rounds"]))
    games += s["games"]; wins1 += w; draws += s["draws"]
print("total: %s won %d of %d (%.1f %%), draws %d" % (p1, wins1, games, 100.0 * wins1 / games, draws))
' "$p1" "$p2"
