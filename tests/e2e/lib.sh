# Helpers for end-to-end tests: the real game in a real X server, driven by
# xdotool and checked on screenshots.
set -euo pipefail

E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/kessarine-e2e.XXXXXX")
GAME_PID=""
XVFB_PID=""
E2E_FAILED=""
# The game's settings and the user's levels stay in the test's own folder.
export XDG_CONFIG_HOME="$E2E_WORK/config" XDG_DATA_HOME="$E2E_WORK/data"
export KESSARINE_LOOPBACK_ONLY=1  # every packet stays on this machine
# The game untranslated, as the checks read its texts, whatever the shell's language
# (LANG, not LC_ALL: under LC_ALL=C window.sh's check that F11 is remembered failed).
unset LC_ALL LC_MESSAGES
export LANG=C LANGUAGE=

e2e_cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  # Wait for the server to go, so the next script cannot find it still answering on its display.
  [ -n "$XVFB_PID" ] && { kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; } || true
  wait 2>/dev/null || true
  # The scratch folder goes when the script passed; a failure keeps it and says where.
  if [ -z "$E2E_FAILED" ] && [ "${E2E_STATUS:-1}" = 0 ]; then
    rm -rf "$E2E_WORK"
  else
    echo "kept for inspection: $E2E_WORK" >&2
  fi
}
trap 'E2E_STATUS=$?; e2e_cleanup' EXIT

fail() {
  echo "E2E FAIL: $*" >&2
  E2E_FAILED=1
  [ -n "${E2E_KEEP:-}" ] && [ -f "$E2E_WORK/last.png" ] && cp "$E2E_WORK/last.png" "$E2E_KEEP/kessarine-e2e-failure.png" || true
  exit 1
}

# start_x [WxHxD]: a virtual screen, 1024x768x24 unless told otherwise. Xvfb picks a free display
# number itself (-displayfd): choosing a free number first and starting the server on it afterwards
# raced with any other program taking the same number in between. -noreset: a server resets when its
# last client leaves (xdpyinfo below, or the game before), and a connection made meanwhile is refused:
# the game then found no display (of 2,000 connections opened and closed in a row, 41 failed without
# it, none with it).
start_x() {
  : >"$E2E_WORK/display"
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset 3>"$E2E_WORK/display" >"$E2E_WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 300); do
    if [ -s "$E2E_WORK/display" ]; then
      export DISPLAY=":$(head -n 1 "$E2E_WORK/display")"
      xdpyinfo >/dev/null 2>&1 && return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  fail "no X server could be started: $(cat "$E2E_WORK/xvfb.log")"
}

# start_game GAME_DIR: runs the game from its folder and waits for its window.
start_game() {
  # Saved games (the autosave too) stay in this run's scratch folder.
  (cd "$1" && XDG_DATA_HOME="$E2E_WORK/data" SDL_AUDIODRIVER=dummy exec ./kessarine) >"$E2E_WORK/game.log" 2>&1 &
  GAME_PID=$!
  for _ in $(seq 1 100); do
    if xdotool search --onlyvisible --name "Brovak Kessarine" >/dev/null 2>&1; then
      sleep 0.5
      return 0
    fi
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during start-up: $(cat "$E2E_WORK/game.log")"
    sleep 0.1
  done
  fail "no game window appeared"
}

# wait_exit STATUS: the game must end with that status within a few seconds.
wait_exit() {
  for _ in $(seq 1 50); do
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      set +e
      wait "$GAME_PID"
      local status=$?
      set -e
      GAME_PID=""
      [ "$status" = "$1" ] || fail "exit status $status, expected $1"
      return 0
    fi
    sleep 0.1
  done
  fail "the game did not end"
}

shot() {
  sleep "${1:-0.3}"
  import -window root "$E2E_WORK/last.png"
}

# rgb FILE X Y: the pixel as r,g,b
rgb() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

# expect_pixel X Y PICTURE PX PY WHAT: screen pixel (X, Y) shows PICTURE's pixel (PX, PY)
expect_pixel() {
  local want got
  want=$(rgb "$3" "$4" "$5")
  got=$(rgb "$E2E_WORK/last.png" "$1" "$2")
  [ "$want" = "$got" ] || fail "$6: screen ($1,$2) is $got, expected $want from $(basename "$3") ($4,$5)"
}

width_of() { identify -format '%w' "$1"; }
height_of() { identify -format '%h' "$1"; }

click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.15
  xdotool click "${3:-1}"
}
