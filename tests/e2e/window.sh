#!/usr/bin/env bash
# The real window: the command line, a start from another folder, F11 and
# Alt+Enter between full screen and a window (sizes read by xdotool), the
# pointer mapped through a shrunken window, and the choice remembered.
. "$(dirname "$0")/lib.sh"
GAME=$(cd "$1" && pwd)

# GNU conventions, before any window is made.
"$GAME/kessarine" --help >"$E2E_WORK/help.txt" || fail "--help did not exit 0"
for opt in --windowed --fullscreen --help --version; do
  grep -q -- "$opt" "$E2E_WORK/help.txt" || fail "--help does not list $opt"
done
"$GAME/kessarine" --version | grep -q "Brovak Kessarine" || fail "--version"
set +e
"$GAME/kessarine" --no-such-option 2>"$E2E_WORK/err.txt"
status=$?
set -e
[ "$status" = 2 ] || fail "an unknown option ended with $status, expected 2"
grep -q "unrecognized option '--no-such-option'" "$E2E_WORK/err.txt" || fail "unknown option: $(cat "$E2E_WORK/err.txt")"

start_x 1280x1024x24

# start_from FOLDER [OPTION]: the game started in another working folder.
start_from() {
  (cd "$1" && SDL_AUDIODRIVER=dummy exec "$GAME/kessarine" ${2:+"$2"}) >"$E2E_WORK/game.log" 2>&1 &
  GAME_PID=$!
  for _ in $(seq 1 100); do
    WID=$(xdotool search --onlyvisible --name "Brovak Kessarine" 2>/dev/null | head -1 || true)
    [ -n "$WID" ] && { sleep 0.5; return 0; }
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during start-up: $(cat "$E2E_WORK/game.log")"
    sleep 0.1
  done
  fail "no game window appeared"
}

# size_is W H WHAT: the game window's size, as the X server has it.
size_is() {
  local got=""
  for _ in $(seq 1 30); do
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    got="${WIDTH}x${HEIGHT}"
    [ "$got" = "$1x$2" ] && return 0
    sleep 0.1
  done
  fail "$3: window is $got, expected $1x$2"
}

quit_game() {
  xdotool key Escape
  sleep 0.4
  xdotool key Return
  wait_exit 0
}

mkdir -p "$E2E_WORK/elsewhere"
start_from "$E2E_WORK/elsewhere"
size_is 1280 1024 "full screen by default"
xdotool key F11
size_is 1024 768 "F11 made a window"
grep -q "fullscreen = false" "$XDG_CONFIG_HOME/brovak-kessarine/settings.ini" || fail "F11 was not remembered"

# The pointer goes through the letterbox of a resized window: the gear in the
# frame's corner opens the options, whose dark panel then fills the middle.
xdotool windowsize "$WID" 512 384
size_is 512 384 "resized"
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$WID")"
click_at $((X + (1024 - 72) / 2)) $((Y + (768 - 72) / 2))
shot
rgb_mid=$(rgb "$E2E_WORK/last.png" $((X + 200 / 2)) $((Y + 300 / 2)))
IFS=, read -r r g b <<<"$rgb_mid"
[ $((r + g + b)) -lt 200 ] || fail "the gear clicked through the scaled window did not open the options ($rgb_mid)"
xdotool key Escape
sleep 0.3

xdotool key alt+Return
size_is 1280 1024 "Alt+Enter filled the screen again"
xdotool key F11
size_is 1024 768 "F11 made a window again"
quit_game

# Remembered at the next start; the command line wins for one run.
start_from /
size_is 1024 768 "the window was remembered"
quit_game
start_from / --fullscreen
size_is 1280 1024 "--fullscreen"
quit_game
grep -q "fullscreen = false" "$XDG_CONFIG_HOME/brovak-kessarine/settings.ini" || fail "--fullscreen changed the settings"
echo "window: ok"
