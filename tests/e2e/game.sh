#!/usr/bin/env bash
# A whole game in a real window, by pointer and keys: from the menu through
# the open dialog to the small duel level shipped beside this script, an
# attack by pointer, turn after turn with Enter until "Player 1 wins!" (player
# 2's only tile wears away at the third round end), OK, and back to the menu.
# Should the open dialog not come up, the game plays a random shipped level:
# then Enter is pressed until the game ends, whoever wins.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/probe.sh"
here=$(cd "$(dirname "$0")" && pwd)
GAME=$(cd "$1" && pwd)
LEVEL="$E2E_WORK/duel.gjl"
cp "$here/levels/duel.gjl" "$LEVEL"
start_x
start_game "$GAME"
game_view "$GAME"

shot
cp "$E2E_WORK/last.png" "$E2E_WORK/menu.png"
# The open dialog covers the middle of the menu; without it the game starts at once.
dialog_or_game() { in_game || [ "$(rgb "$E2E_WORK/last.png" 512 384)" != "$(rgb "$E2E_WORK/menu.png" 512 384)" ]; }
click_at 512 280  # "new game": the open dialog
wait_until dialog_or_game || fail "neither a dialog nor a game after the first menu button"
if in_game; then
  echo "e2e game: no open dialog; playing the random level to its end"
  for _ in $(seq 1 300); do
    xdotool key Return
    shot 0.15
    on_menu && break
  done
  on_menu || fail "no result after 300 turns"
  echo "e2e game: ok (random level)"
else
  cp "$E2E_WORK/last.png" "${E2E_KEEP:-$E2E_WORK}/game-dialog.png"
  xdotool type --delay 30 "$LEVEL"
  xdotool key Return
  wait_until in_game || fail "the duel did not start"
  probe Terrain0_1.bmp 0 192 "$G"/Terrain0_*.bmp "$G"/Terrain1_*.bmp
  probe Terrain0_0.bmp 64 192 "$G"/Terrain0_*.bmp "$G"/Terrain1_*.bmp
  probe Terrain1_2.bmp 128 192 "$G"/Terrain0_*.bmp "$G"/Terrain1_*.bmp
  shows "$G/Move0.bmp" $((gx + 16)) 30 || fail "no attack icon at the start of the turn"

  # Player 1 attacks the neutral tile: the attack is used up, whatever its outcome.
  attack_used() { ! shows "$G/Move0.bmp" $((gx + 16)) 30; }
  click_at 32 224
  click_at 96 224
  wait_until attack_used || fail "the attack icon still shows after the attack"
  cp "$E2E_WORK/last.png" "${E2E_KEEP:-$E2E_WORK}/game-attack.png"

  # Five turn ends: rounds 1 to 3, player 2's tile ages (2, 5, 8) and the game goes on.
  # Player 2's banner: its rim in player 2's colour crosses the middle of the screen, for a moment only.
  banner2() { has_colour 240,140,30 512 300 1 84; }
  # The report of a turn that ended a round, bottom left where the small level leaves room: its rim and plate.
  report_list() { [ "$(rgb "$E2E_WORK/last.png" 9 758)" = "214,176,84" ] && [ "$(rgb "$E2E_WORK/last.png" 13 754)" = "22,38,48" ]; }
  for turn in 1 2 3 4 5; do
    xdotool key Return
    if [ "$turn" = 1 ]; then
      soon banner2 || fail "no banner in player 2's colour after player 1's turn"
      # The report's word on the tile just attacked ("taken" or "held"): its dark plate covers most of
      # the tile's lower point, where the tile shows its art and rim without it.
      many_near 22,38,48 88 248 17 4 40 || fail "no report word under the attacked tile"
      cp "$E2E_WORK/last.png" "${E2E_KEEP:-$E2E_WORK}/game-banner.png"
      wait_until eval '! banner2' || fail "the turn banner stayed"
    fi
    shot 0.2
    in_game || fail "the game ended early, at turn end $turn"
    if [ "$turn" = 4 ]; then
      wait_until report_list || fail "no turn report after the round end"
      cp "$E2E_WORK/last.png" "${E2E_KEEP:-$E2E_WORK}/game-report.png"
    fi
  done
  wait_until best_is Terrain7_2.bmp 128 192 "$G"/Terrain*_2.bmp || fail "player 2's tile is $BEST after two round ends"
  # In its last round: the sign inside the tile's right edge, red in its middle.
  [ "$(rgb "$E2E_WORK/last.png" 180 219)" = "240,70,40" ] || fail "no last-round sign on player 2's last tile"
  cp "$E2E_WORK/last.png" "${E2E_KEEP:-$E2E_WORK}/game-last-round.png"
  xdotool key Return  # player 2's last tile vanishes: game over
  player1_won() {
    read -r s1 _ s2 _ < <(portraits)
    case "$s1 $s2" in Snake0_2_*" "Snake1_3_*) ;; *) return 1 ;; esac
  }
  wait_until player1_won || fail "portraits behind the result show $s1 and $s2, not player 1's victory"
  sleep 0.5
  shot
  cp "$E2E_WORK/last.png" "${E2E_KEEP:-$E2E_WORK}/game-over.png"
  on_menu && fail "the result box did not wait for OK"
  xdotool key Return  # OK
  wait_until on_menu || fail "not back on the menu after the result"
  expect_pixel 5 5 "$G/Hintergrund0.bmp" 5 5 "menu after the game"
  echo "e2e game: ok"
fi

xdotool key Escape
sleep 0.3
xdotool key Return
wait_exit 0
