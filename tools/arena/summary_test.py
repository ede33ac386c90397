#!/usr/bin/env python3
"""The arena's lines add up: one line per game, a summary that counts them,
and a saved game for each when --log is given. Usage: summary_test.py ARENA LEVEL"""
import json
import os
import subprocess
import sys
import tempfile

arena, level = sys.argv[1], sys.argv[2]
failures = []
for p1, p2 in (("hard", "easy"), ("normal", "normal")):
    with tempfile.TemporaryDirectory() as logs:
        out = subprocess.run([arena, "--level", level, "--p1", p1, "--p2", p2, "--games", "6", "--seed", "9",
                              "--swap", "--log", logs], check=True, capture_output=True, text=True).stdout
        lines = [json.loads(line) for line in out.splitlines()]
        games, summary = lines[:-1], lines[-1]
        winners = [g["winner"] for g in games]
        sides = [(g["p1"], g["p2"]) for g in games]
        expect = {
            "games": len(games),
            "p1_wins": winners.count(1),
            "p2_wins": winners.count(2),
            "draws": winners.count(0),
        }
        for key, value in expect.items():
            if summary[key] != value:
                failures.append(f"{p1}/{p2}: {key} is {summary[key]}, the games say {value}")
        wins = {}
        for (a, b), w in zip(sides, winners):
            wins.setdefault(a, 0), wins.setdefault(b, 0)
            if w:
                wins[a if w == 1 else b] += 1
        if summary["wins"] != wins:
            failures.append(f"{p1}/{p2}: wins {summary['wins']}, the games say {wins}")
        if sides[1] != (p2, p1):
            failures.append(f"{p1}/{p2}: --swap did not swap the second game: {sides[1]}")
        mean = sum(g["rounds"] for g in games) / len(games)
        if abs(summary["mean_rounds"] - mean) > 0.01:
            failures.append(f"{p1}/{p2}: mean_rounds {summary['mean_rounds']}, the games say {mean}")
        saved = sorted(os.listdir(logs))
        if len(saved) != len(games) or not all(n.endswith(".kgs") for n in saved):
            failures.append(f"{p1}/{p2}: saved games {saved}")
        for name in saved:
            with open(os.path.join(logs, name)) as f:
                if json.loads(f.readline()).get("format") != "brovak-kessarine-game":
                    failures.append(f"{p1}/{p2}: {name} is not a saved game")
print("\n".join(failures) or "ok")
sys.exit(1 if failures else 0)
