# Helpers for the measurement scripts: the build folder, a private X server,
# and clean-up of exactly the processes a script started.
set -euo pipefail

BENCH_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BUILD=$(cd "${1:-$BENCH_DIR/../build}" && pwd)
GAME="$BUILD/game"
PY=${PYTHON:-/usr/bin/python3}
WORK=$(mktemp -d /tmp/kessarine-bench.XXXXXX)
XVFB_PID=""
STARTED_PIDS=()

bench_cleanup() {
  local pid
  for pid in "${STARTED_PIDS[@]}" $XVFB_PID; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap bench_cleanup EXIT

need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$(basename "$0"): needs $tool" >&2; exit 2; }
  done
}

# The one-minute load average, to state beside every wall-clock figure.
load_average() { cut -d' ' -f1 /proc/loadavg; }

# start_x: a private Xvfb at 1024 x 768. Xvfb picks a free display number
# itself (-displayfd): choosing the first free number and then starting a
# server on it races with any other run on the machine, and the loser ends
# up talking to somebody else's server. -noreset: see tests/e2e/lib.sh.
start_x() {
  need Xvfb xdpyinfo
  : >"$WORK/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 300); do
    if [ -s "$WORK/display" ]; then
      export DISPLAY=":$(head -n 1 "$WORK/display")"
      xdpyinfo >/dev/null 2>&1 && return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "$(basename "$0"): no X server could be started: $(cat "$WORK/xvfb.log")" >&2
  exit 1
}

window_shown() { xdotool search --onlyvisible --name "Brovak Kessarine" >/dev/null 2>&1; }

# start_game: the real game in its folder on the private X server; sets GAME_PID
# and waits until its window shows. Music plays on SDL's dummy device (decoded
# in real time, as with a sound card) unless SDL_AUDIODRIVER says otherwise.
start_game() {
  need xdotool
  (cd "$GAME" && SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} exec ./kessarine) >"$WORK/game.log" 2>&1 &
  GAME_PID=$!
  STARTED_PIDS+=("$GAME_PID")
  # A deadline in time, not in polls: each xdotool run is slow on a busy machine.
  local deadline=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$deadline" ]; do
    window_shown && return 0
    kill -0 "$GAME_PID" 2>/dev/null || { echo "the game ended during start-up: $(cat "$WORK/game.log")" >&2; exit 1; }
    sleep 0.05
  done
  echo "no game window appeared on $DISPLAY within 60 s: $(cat "$WORK/game.log")" >&2
  exit 1
}

stop_game() {
  [ -n "${GAME_PID:-}" ] || return 0
  kill "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
  # Forgotten, so that clean-up never signals a number reused by another process.
  local pid kept=()
  for pid in "${STARTED_PIDS[@]}"; do [ "$pid" = "$GAME_PID" ] || kept+=("$pid"); done
  STARTED_PIDS=("${kept[@]}")
  GAME_PID=""
}

click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool click 1
}

# The largest shipped level (most cells), by the level tool.
largest_level() {
  local best="" best_cells=0 f cells
  for f in "$GAME"/Level/*.gjl; do
    cells=$("$BUILD/tools/leveltool/kessarine-level" show "$f" | sed -n 's/.*size: \([0-9]*\) x \([0-9]*\) cells.*/\1 \2/p' |
      awk '{ print $1 * $2 }')
    if [ -n "$cells" ] && [ "$cells" -gt "$best_cells" ]; then
      best=$f
      best_cells=$cells
    fi
  done
  [ -n "$best" ] || { echo "no shipped level found in $GAME/Level" >&2; exit 1; }
  echo "$best"
}
