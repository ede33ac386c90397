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

# start_x: a private Xvfb at 1024 x 768 on the first free display number.
start_x() {
  need Xvfb xdpyinfo
  local n
  for n in $(seq 151 200); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
      XVFB_PID=$!
      export DISPLAY=":$n"
      for _ in $(seq 1 100); do
        xdpyinfo >/dev/null 2>&1 && return 0
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
      done
      kill "$XVFB_PID" 2>/dev/null || true
      XVFB_PID=""
    fi
  done
  echo "$(basename "$0"): no X server could be started" >&2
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
  for _ in $(seq 1 300); do
    window_shown && return 0
    kill -0 "$GAME_PID" 2>/dev/null || { echo "the game ended during start-up: $(cat "$WORK/game.log")" >&2; exit 1; }
    sleep 0.05
  done
  echo "no game window appeared" >&2
  exit 1
}

stop_game() {
  [ -n "${GAME_PID:-}" ] || return 0
  kill "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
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
