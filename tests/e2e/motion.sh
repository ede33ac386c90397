#!/usr/bin/env bash
# The animations in a real window, held still for the screenshots: KESSARINE_MOTION_AT
# stops the drawing's clock that many milliseconds into each command's animations
# (the game's timers run as ever). On the duel level shipped beside this script, as
# game.sh plays it: held at 150 ms, player 1's attack is caught half-way through its
# strike and player 2's last tile, at the third round end, half-faded; held at
# 320 ms, the attack's result: the taken tile's pulse or the emptied attacker's ring.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/probe.sh"
here=$(cd "$(dirname "$0")" && pwd)
GAME=$(cd "$1" && pwd)
LEVEL="$E2E_WORK/duel.gjl"
cp "$here/levels/duel.gjl" "$LEVEL"
KEEP=${E2E_KEEP:-$E2E_WORK}
start_x
game_view "$GAME"

# held_duel MS: the game started with its animations held at MS, the duel open.
held_duel() {
  export KESSARINE_MOTION_AT=${E2E_MOTION_AT:-$1}
  start_game "$GAME"
  shot
  cp "$E2E_WORK/last.png" "$E2E_WORK/menu.png"
  click_at 512 280 # "new game": the open dialog
  wait_until eval '[ "$(rgb "$E2E_WORK/last.png" 512 384)" != "$(rgb "$E2E_WORK/menu.png" 512 384)" ]' ||
    fail "no open dialog"
  xdotool type --delay 30 "$LEVEL"
  xdotool key Return
  wait_until in_game || fail "the duel did not start"
}

# differs_from_picture PICTURE X Y W H N: at least N pixels of that part of the screen differ from the
# picture's same part (the map's background, where nothing but an animation draws).
differs_from_picture() {
  local n
  n=$(compare -metric AE <(convert "$E2E_WORK/last.png" -crop "${4}x${5}+${2}+${3}" +repage png:-) \
    <(convert "$1" -crop "${4}x${5}+${2}+${3}" +repage png:-) null: 2>&1 || true)
  [ "${n%% *}" -ge "$6" ] 2>/dev/null
}

# colour_count R,G,B X Y W H: how many pixels of that part of the screen have exactly that colour
# (read whole: grep -q stopping early would fail the pipe).
colour_count() {
  convert "$E2E_WORK/last.png" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 txt:- | grep -c "($1)" || true
}

# Player 1's tile at (0,192) attacks the neutral one at (64,192); the strike's trail, in player 1's light
# blue, crosses between their middles, where nothing is blue before.
BLUE=120,178,248
strike_path() { [ "$(colour_count $BLUE 40 226 50 20)" -ge 20 ]; }
attack() {
  click_at 32 224
  click_at 96 224
  xdotool mousemove 600 700 # the hover text away from the tiles
}

held_duel 150
shot
strike_path && fail "blue between the tiles before the attack"
attack
wait_until strike_path || fail "no strike between the tiles, held half-way through it"
cp "$E2E_WORK/last.png" "$KEEP/motion-strike.png"
shot 0.5
strike_path || fail "the held strike did not stay"

# Five turn ends as in game.sh, then the sixth: player 2's last tile, at (128,192), vanishes and the game
# is over. Held a quarter into its fading, the tile's left edge still shows left of the result box (which
# dims the map behind it): orange of its rim, where a gone tile leaves only the dark blue background.
orange_count() {
  convert "$E2E_WORK/last.png" -crop 20x56+128+196 +repage -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 && $3 > $5 + 60 { n++ } END { print n + 0 }'
}
for _ in 1 2 3 4 5; do
  xdotool key Return
  sleep 0.4
done
wait_until best_is Terrain7_2.bmp 128 192 "$G"/Terrain*_2.bmp || fail "player 2's tile is $BEST after two round ends"
xdotool key Return
# The result's portraits show first: the game is over, the tile gone from the board.
player1_won() {
  read -r s1 _ s2 _ < <(portraits)
  case "$s1 $s2" in Snake0_2_*" "Snake1_3_*) ;; *) return 1 ;; esac
}
wait_until player1_won || fail "portraits behind the result show $s1 and $s2, not player 1's victory"
shot 0.5
[ "$(orange_count)" -ge 6 ] || fail "nothing left of the vanishing tile"
cp "$E2E_WORK/last.png" "$KEEP/motion-vanish.png"
xdotool key Return # OK
wait_until on_menu || fail "not back on the menu after the result"
xdotool key Escape
sleep 0.3
xdotool key Return
wait_exit 0

# The result, 20 ms after the strike: a taken tile ringed in player 1's light blue, or a held attack's
# attacker ringed in red.
held_duel 320
attack
# Player 1's own tile shows a few dozen pixels of that blue in its light rim; the ring, hundreds.
pulse() { [ "$(colour_count $BLUE 64 192 64 64)" -ge 200 ]; }
emptied() { [ "$(colour_count 230,60,50 0 192 64 64)" -ge 100 ]; }
wait_until eval 'pulse || emptied' || true
cp "$E2E_WORK/last.png" "$KEEP/motion-result.png"
if pulse; then
  echo "e2e motion: the attack took the tile"
elif emptied; then
  echo "e2e motion: the attack was held"
else
  fail "neither a pulse on the taken tile nor a ring on the emptied attacker"
fi
echo "e2e motion: ok"
