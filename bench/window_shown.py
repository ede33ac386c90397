#!/usr/bin/python3
"""Time from process start until the game's window is mapped, on $DISPLAY.

usage: window_shown.py GAME_DIR RUNS

Listens on one X connection for the root window's MapNotify events (a new
xdotool process per poll costs more than a start-up on a busy machine), then
checks the mapped window's name. After the last run, xdotool must find the
window visible too. Prints one JSON line with the median and range in ms, and
the median CPU time (user + system) the game had used by then.
"""
import json
import os
import signal
import statistics
import subprocess
import sys
import time

from xwatch import TITLE, Display


def cpu_ms(pid):
    """utime + stime of a live process, in ms."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")


def main():
    game_dir, runs = sys.argv[1], int(sys.argv[2])
    display = Display()
    display.watch_maps()
    env = dict(os.environ)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    times, cpu = [], []
    confirmed = False
    for run in range(runs):
        t0 = time.perf_counter()
        game = subprocess.Popen(["./kessarine"], cwd=game_dir, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            if not display.wait_for_map(lambda: game.poll() is None, t0 + 60):
                sys.exit(f"window_shown.py: no game window (status {game.poll()})")
            times.append((time.perf_counter() - t0) * 1000)
            cpu.append(cpu_ms(game.pid))
            if run == runs - 1:
                confirmed = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE.decode()],
                                           stdout=subprocess.DEVNULL).returncode == 0
        finally:
            game.send_signal(signal.SIGTERM)
            try:
                game.wait(timeout=10)
            except subprocess.TimeoutExpired:
                game.kill()
                game.wait()
    print(json.dumps({"runs": runs, "window_ms_median": statistics.median(times), "window_ms_min": min(times),
                      "window_ms_max": max(times), "cpu_ms_median": statistics.median(cpu),
                      "xdotool_confirmed": confirmed}))


if __name__ == "__main__":
    main()
