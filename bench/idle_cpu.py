#!/usr/bin/python3
"""CPU share of a running game over some seconds, with the frames it showed.

usage: idle_cpu.py PID SECONDS SCREEN

utime + stime of every thread of the process (/proc/PID/task/*/stat) against
wall-clock time, while the game's window updates are counted on $DISPLAY.
On a busy machine the game may fall short of 25 frames a second and use less
CPU for it, so the share is also given per frame and scaled to 25 frames a
second. Prints one JSON line.
"""
import json
import os
import sys
import time

from xwatch import Display


def main():
    pid, seconds, screen = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
    tick = os.sysconf("SC_CLK_TCK")

    def threads():
        out = {}
        for tid in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{tid}/stat") as f:
                    text = f.read()
            except FileNotFoundError:
                continue
            comm = text[text.index("(") + 1:text.rindex(")")]
            fields = text.rsplit(")", 1)[1].split()
            out[tid] = (comm, int(fields[11]) + int(fields[12]))
        return out

    def process():
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    display = Display()
    window = display.game_window()
    if window is None:
        sys.exit("idle_cpu.py: no game window")
    t0, c0, th0 = time.perf_counter(), process(), threads()
    frames = display.count_frames(window, seconds)
    t1, c1, th1 = time.perf_counter(), process(), threads()
    wall = t1 - t0
    cpu_s = (c1 - c0) / tick
    by_thread = {}
    for tid, (comm, ticks) in th1.items():
        used = ticks - th0.get(tid, (comm, 0))[1]
        if used:
            by_thread[comm] = round(by_thread.get(comm, 0) + 100 * used / tick / wall, 2)
    fps = frames / wall if frames else None
    print(json.dumps({
        "screen": screen, "seconds": round(wall, 2), "cpu_percent": round(100 * cpu_s / wall, 2),
        "frames_per_second": round(fps, 2) if fps else None,
        "cpu_ms_per_frame": round(1000 * cpu_s / frames, 3) if frames else None,
        "cpu_percent_at_25_fps": round(100 * cpu_s / frames * 25, 2) if frames else None,
        "threads_percent": by_thread,
        "sdl_hints": {k: v for k, v in os.environ.items() if k.startswith("SDL_") and k != "SDL_AUDIODRIVER"},
        "load_average": float(open("/proc/loadavg").read().split()[0])}))


if __name__ == "__main__":
    main()
