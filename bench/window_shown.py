#!/usr/bin/python3
"""Time from process start until the game's window is mapped, on $DISPLAY.

usage: window_shown.py GAME_DIR RUNS

Listens on one X connection for the root window's MapNotify events (a new
xdotool process per poll costs more than a start-up on a busy machine), then
checks the mapped window's name. After the last run, xdotool must find the
window visible too. Prints one JSON line with the median and range in ms, and
the median CPU time (user + system) the game had used by then.
"""
import ctypes
import ctypes.util
import json
import os
import select
import signal
import statistics
import subprocess
import sys
import time

TITLE = b"Brovak Kessarine"
MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x11.XFlush.argtypes = [ctypes.c_void_p]


class XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmap", XMapEvent), ("pad", ctypes.c_long * 24)]


def wait_for_game_window(dpy, fd, game, deadline):
    event = XEvent()
    while time.perf_counter() < deadline:
        while x11.XPending(dpy):
            x11.XNextEvent(dpy, ctypes.byref(event))
            if event.type == MAP_NOTIFY:
                name = ctypes.c_char_p()
                if x11.XFetchName(dpy, event.xmap.window, ctypes.byref(name)) and name.value == TITLE:
                    return True
        if game.poll() is not None:
            sys.exit(f"window_shown.py: the game ended during start-up (status {game.returncode})")
        select.select([fd], [], [], 0.05)
    return False


def cpu_ms(pid):
    """utime + stime of a live process, in ms."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")


def main():
    game_dir, runs = sys.argv[1], int(sys.argv[2])
    dpy = x11.XOpenDisplay(None)
    if not dpy:
        sys.exit("window_shown.py: no X display")
    x11.XSelectInput(dpy, x11.XDefaultRootWindow(dpy), SUBSTRUCTURE_NOTIFY_MASK)
    x11.XFlush(dpy)
    fd = x11.XConnectionNumber(dpy)
    env = dict(os.environ)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    times, cpu = [], []
    confirmed = False
    for run in range(runs):
        t0 = time.perf_counter()
        game = subprocess.Popen(["./kessarine"], cwd=game_dir, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            if not wait_for_game_window(dpy, fd, game, t0 + 60):
                sys.exit("window_shown.py: no game window within 60 s")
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
