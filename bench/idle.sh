#!/usr/bin/env bash
# CPU share of the running game under Xvfb, over ten seconds each: on the main
# menu, then in a game view (start button; the open dialog is answered with
# Esc, which cancels it and plays a random shipped level). utime + stime of
# every thread of the process, from /proc/PID/stat, against wall-clock time;
# the threads' own shares are kept too, to show where the time goes, and the
# frames the window showed meanwhile (idle_cpu.py).
# usage: bench/idle.sh [BUILD_DIR] (default build/); SECONDS_EACH changes the
# ten seconds. Writes BUILD_DIR/idle.json.
. "$(dirname "$0")/lib.sh"
SECONDS_EACH=${SECONDS_EACH:-10}
need xdotool

# cpu_share NAME: measures the running game for SECONDS_EACH seconds.
cpu_share() { "$PY" "$BENCH_DIR/idle_cpu.py" "$GAME_PID" "$SECONDS_EACH" "$1"; }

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
    print(f"idle {r['screen']:5}: {r['cpu_percent']:5.1f} % of one core over {r['seconds']} s at "
          f"{r['frames_per_second']} frames a second, {r['cpu_percent_at_25_fps']} % at 25 "
          f"(load average {r['load_average']}; threads: {threads})")
EOF
