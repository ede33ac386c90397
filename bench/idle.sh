#!/usr/bin/env bash
# CPU share of the running game under Xvfb, over ten seconds each: on the main
# menu, then in a game view (start button; the open dialog is answered with
# Esc, which cancels it and plays a random shipped level). utime + stime of
# every thread of the process, from /proc/PID/stat, against wall-clock time;
# the threads' own shares are kept too, to show where the time goes.
# usage: bench/idle.sh [BUILD_DIR] (default build/); SECONDS_EACH changes the
# ten seconds. Writes BUILD_DIR/idle.json.
. "$(dirname "$0")/lib.sh"
SECONDS_EACH=${SECONDS_EACH:-10}
need xdotool

# cpu_share NAME: measures the running game for SECONDS_EACH seconds.
cpu_share() {
  "$PY" - "$GAME_PID" "$SECONDS_EACH" "$1" <<'EOF'
import json, os, sys, time

pid, seconds, name = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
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

t0, c0, th0 = time.perf_counter(), process(), threads()
time.sleep(seconds)
t1, c1, th1 = time.perf_counter(), process(), threads()
wall = t1 - t0
by_thread = {}
for tid, (comm, ticks) in th1.items():
    used = ticks - th0.get(tid, (comm, 0))[1]
    if used:
        by_thread[comm] = by_thread.get(comm, 0) + round(100 * used / tick / wall, 2)
print(json.dumps({"screen": name, "seconds": round(wall, 2), "cpu_percent": round(100 * (c1 - c0) / tick / wall, 2),
                  "threads_percent": by_thread, "load_average": float(open("/proc/loadavg").read().split()[0])}))
EOF
}

start_x
start_game
xdotool mousemove 5 5
sleep 1
cpu_share menu >"$WORK/menu.json"
if command -v import >/dev/null; then import -window root "$BUILD/idle-menu.png"; fi

click_at 512 280
sleep 1.5
xdotool key Escape
sleep 1.5
xdotool mousemove 512 500  # away from the edges: the view stays still
sleep 0.5
if command -v import >/dev/null; then import -window root "$BUILD/idle-game.png"; fi
cpu_share game >"$WORK/game.json"
stop_game

"$PY" - "$WORK/menu.json" "$WORK/game.json" >"$BUILD/idle.json" <<'EOF'
import json, sys
print(json.dumps([json.load(open(p)) for p in sys.argv[1:]], indent=1))
EOF
"$PY" - "$BUILD/idle.json" <<'EOF'
import json, sys
for r in json.load(open(sys.argv[1])):
    threads = ", ".join(f"{k} {v}%" for k, v in sorted(r["threads_percent"].items(), key=lambda kv: -kv[1]))
    print(f"idle {r['screen']:5}: {r['cpu_percent']:5.1f} % of one core over {r['seconds']} s "
          f"(load average {r['load_average']}; threads: {threads})")
EOF
