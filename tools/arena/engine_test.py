#!/usr/bin/env python3
"""Outside engines in the arena: the example engine plays whole games legally,
and every way an engine can misbehave loses its game with the reason named,
never stopping the arena. Usage: engine_test.py ARENA LEVEL

Run with --engine MODE, this file is itself a misbehaving engine."""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def engine(mode):
    """Plays badly on purpose, in the way MODE names."""
    turns = 0
    for line in sys.stdin:
        message = json.loads(line)
        kind = message["type"]
        if kind == "hello":
            if mode == "noready":
                print("hello yourself", flush=True)
                continue
            if mode == "crash":
                sys.exit(3)
            print(json.dumps({"type": "ready", "name": mode}), flush=True)
            continue
        if kind == "over":
            return
        turns += 1
        game = message["game"]
        # The game so far in the saved game's lines: its head first, then
        # one line per command, each by the player to move then.
        consistent = (game[0]["format"] == "brovak-kessarine-game" and
                      all(c["player"] in (1, 2) for c in game[1:]) and
                      message["player"] == message["player"] and len(message["board"]) == len(game[0]["board"]))
        if not consistent:
            print("inconsistent turn message", flush=True)
        elif mode == "garbage" and turns == 2:
            print("{not json", flush=True)
        elif mode == "silent" and turns == 2:
            sys.stdin.readline()  # waits for ever; the arena kills it
        elif mode == "illegal":
            print(json.dumps({"type": "turn", "commands": [
                {"command": "attack", "from": [0, 0], "to": [0, 0]}]}), flush=True)
        elif mode == "after_end":
            print(json.dumps({"type": "turn", "commands": [
                {"command": "end turn"}, {"command": "put back"}]}), flush=True)
        elif mode == "huge":
            sys.stdout.write("x" * (3 << 20))
            sys.stdout.flush()
            sys.stdin.readline()
        elif mode == "dies" and turns == 3:
            os._exit(0)
        else:
            print(json.dumps({"type": "turn", "commands": []}), flush=True)


def run(arena, level, p1, p2, games, *extra):
    out = subprocess.run([arena, "--level", level, "--p1", p1, "--p2", p2, "--games", str(games),
                          "--seed", "5", "--swap", *extra],
                         check=True, capture_output=True, text=True, timeout=120)
    lines = [json.loads(line) for line in out.stdout.splitlines()]
    return lines[:-1], lines[-1], out.stderr


def main():
    if sys.argv[1] == "--engine":
        engine(sys.argv[2])
        return
    arena, level = sys.argv[1], sys.argv[2]
    failures = []

    simple = "exec:python3 '" + os.path.join(HERE, "examples", "simple_engine.py") + "'"
    with tempfile.TemporaryDirectory() as logs:
        games, summary, _ = run(arena, level, simple, "easy", 4, "--log", logs)
        if any("forfeit" in g for g in games):
            failures.append(f"the example engine forfeited: {games}")
        if summary["games"] != 4 or len(os.listdir(logs)) != 4:
            failures.append(f"example: {summary}, logs {os.listdir(logs)}")
        if summary["wins"].get(simple, 0) + summary["wins"].get("easy", 0) + summary["draws"] != 4:
            failures.append(f"example: wins do not add up: {summary}")

    me = "exec:python3 '" + os.path.abspath(__file__) + "' --engine "
    cases = {
        "noready": "the answer to hello is not",
        "crash": "no answer to hello",
        "garbage": "malformed answer",
        "silent": "no answer within 300 ms",
        "illegal": "illegal command",
        "after_end": "commands after the end of the turn",
        "huge": "longer than the limit",
        "dies": "the engine ended",
    }
    for mode, reason in cases.items():
        games, summary, err = run(arena, level, me + mode, "easy", 2, "--time-ms", "300")
        for g in games:
            side = 1 if g["p1"].endswith(mode) else 2
            f = g.get("forfeit")
            if not f or f["player"] != side or reason not in f["reason"] or g["winner"] != 3 - side:
                failures.append(f"{mode}: expected player {side} to lose by \"{reason}\", got {g}")
        if reason not in err:
            failures.append(f"{mode}: the arena's message does not say \"{reason}\": {err!r}")
    games, _, _ = run(arena, level, "exec:/nonexistent/engine", "easy", 1)
    if "could not be started" not in games[0].get("forfeit", {}).get("reason", ""):
        failures.append(f"missing program: {games[0]}")

    for args, code in ((["--help"], 0), (["--p1", "exec:'unclosed"], 2), (["--games", "0"], 2)):
        rc = subprocess.run([arena, *args], capture_output=True, timeout=10).returncode
        if rc != code:
            failures.append(f"{args}: exit {rc}, expected {code}")

    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
