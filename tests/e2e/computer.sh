#!/usr/bin/env bash
# Two computers play each other in a real window while a person watches: both
# players are set to "normal" in the settings file, the duel level is chosen in
# the open dialog, and the game runs to its result by itself (nobody presses a
# key or clicks meanwhile); OK returns to the menu.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/probe.sh"
here=$(cd "$(dirname "$0")" && pwd)
GAME=$(cd "$1" && pwd)
LEVEL="$E2E_WORK/duel.gjl"
cp "$here/levels/duel.gjl" "$LEVEL"
mkdir -p "$XDG_CONFIG_HOME/brovak-kessarine"
printf '[players]\nplayer1 = normal\nplayer2 = normal\n' >"$XDG_CONFIG_HOME/brovak-kessarine/settings.ini"
start_x
start_game "$GAME"
game_view "$GAME"
# The portraits behind the result: each player's winning or losing pictures.
decided() {
  read -r s1 _ s2 _ < <(portraits)
  case "$s1 $s2" in Snake0_[23]_*" "Snake1_[23]_*) return 0 ;; *) return 1 ;; esac
}

shot
click_at 512 280  # "new game": the open dialog
sleep 1
xdotool type --delay 30 "$LEVEL"
xdotool key Return
wait_until in_game || fail "the duel did not start"
xdotool mousemove 1000 700  # out of the way: the person only watches
# A command every 400 ms: the duel is decided within a few rounds.
for _ in $(seq 1 4); do
  wait_until decided && break
done
decided || fail "the computers' game did not reach a result (portraits: $s1 $s2)"
cp "$E2E_WORK/last.png" "${E2E_KEEP:-$E2E_WORK}/computer-over.png"
sleep 0.5
shot
on_menu && fail "the result box did not wait for OK"
xdotool key Return  # OK
wait_until on_menu || fail "not back on the menu after the computers' game"
echo "e2e computer: ok ($s1 $s2)"

xdotool key Escape
sleep 0.3
xdotool key Return
wait_exit 0
