#!/usr/bin/env bash
# Peak resident memory of the running game with every picture loaded and a
# game on the largest shipped level (the one with the most cells):
#  - headless: the script driver opens that level through the menu's start
#    button and plays ten seconds of virtual time; /usr/bin/time reports the
#    peak at exit;
#  - real window: the game under Xvfb, start button, the level's path typed
#    into the open dialog, five seconds in the game view; VmHWM from /proc.
# usage: bench/memory.sh [BUILD_DIR] (default build/). Writes BUILD_DIR/memory.json.
. "$(dirname "$0")/lib.sh"
need /usr/bin/time xdotool
LEVEL=$(largest_level)
size=$("$BUILD/tools/leveltool/kessarine-level" show "$LEVEL" | sed -n 's/.*size: \([0-9]* x [0-9]*\) cells.*/\1/p')

cat >"$WORK/game.script" <<EOF
dialog $LEVEL
move 512 280
press left
wait 10000
dump
EOF
(cd "$GAME" && /usr/bin/time -f '%M' -o "$WORK/peak" ./kessarine-script "$WORK/game.script") >"$WORK/dump" 2>"$WORK/err" ||
  { echo "memory.sh: the script driver failed" >&2; cat "$WORK/err" >&2; exit 1; }
"$PY" - "$WORK/dump" "$LEVEL" <<'EOF'
import json, sys
state = json.loads(open(sys.argv[1]).read().splitlines()[-1])
if state["ScreenMode"] != 4 or state["EditMode"]:
    sys.exit(f"memory.sh: no game on {sys.argv[2]} in the script driver")
EOF
headless_kb=$(tail -n 1 "$WORK/peak")

start_x
start_game
click_at 512 280
sleep 1.5
# The toolkit's open dialog takes a typed path; should it not come up, the
# start button plays a random level and this measures that one.
xdotool type --delay 20 "$LEVEL"
xdotool key Return
sleep 5
window_kb=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$GAME_PID/status")
rss_kb=$(sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$GAME_PID/status")
if command -v import >/dev/null; then import -window root "$BUILD/memory-window.png"; fi
stop_game

cat >"$BUILD/memory.json" <<EOF
{"level": "$(basename "$LEVEL")", "level_cells": "$size",
 "headless_peak_kb": $headless_kb, "window_peak_kb": $window_kb, "window_rss_kb": $rss_kb,
 "sdl_hints": "$(env | grep '^SDL_' | grep -v '^SDL_AUDIODRIVER' | tr '\n' ' ')",
 "load_average": $(load_average)}
EOF
echo "memory: largest shipped level $(basename "$LEVEL") ($size cells)"
echo "memory headless: peak $((headless_kb / 1024)) MB resident"
echo "memory window:   peak $((window_kb / 1024)) MB resident (now $((rss_kb / 1024)) MB; screen in $BUILD/memory-window.png)"
