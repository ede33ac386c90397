#!/usr/bin/env bash
# Screenshots of the real window in other languages, for a reader of each to
# look at: the menu, the options, the online screen, tutorial pages, the credits,
# the editor and its question, the open dialog, and a game with the panel and
# the turn report.
# usage: language_shots.sh GAME_DIR OUTDIR [LANGUAGE...]   (default: de fr)
. "$(dirname "$0")/lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
GAME=$(cd "$1" && pwd)
OUT=$(mkdir -p "$2" && cd "$2" && pwd)
shift 2
languages=("${@:-de}")
[ $# -gt 0 ] || languages=(de fr)
LEVEL="$E2E_WORK/duel.gjl"
cp "$here/levels/duel.gjl" "$LEVEL"
start_x

keep() { shot "${2:-0.6}"; cp "$E2E_WORK/last.png" "$OUT/$lang-$1.png"; }

for lang in "${languages[@]}"; do
  rm -rf "$XDG_CONFIG_HOME"
  LANGUAGE=$lang start_game "$GAME"
  xdotool mousemove 5 5
  keep menu
  click_at 952 696 # the gear
  keep options
  xdotool key Escape
  xdotool key n # play online
  keep online
  xdotool key Escape
  click_at 512 480 # the tutorial
  click_at 512 480
  keep tutorial-2
  click_at 512 480
  click_at 512 480
  keep tutorial-4
  xdotool key Escape
  click_at 512 580 # the credits
  keep credits
  click_at 512 580
  click_at 512 380 # the editor
  keep editor
  xdotool key Escape
  keep editor-question
  xdotool key y
  click_at 512 280 # start game: the open dialog
  keep open-dialog
  xdotool type --delay 30 "$LEVEL"
  xdotool key Return
  sleep 1
  click_at 32 224
  click_at 96 224
  keep attack 1
  xdotool key Return
  keep report 1.5
  kill "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
done
echo "screenshots in $OUT"
