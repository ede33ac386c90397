#!/usr/bin/env bash
# Without the mouse in a real window: the menu's focus moved by the arrows,
# the tutorial forward and back, a game started by keys with the hex cursor
# drawn on one's own tile, and the way out by keys (its question with the focus shown).
. "$(dirname "$0")/lib.sh"
GAME=$(cd "$1" && pwd)
G="$GAME/Grafik"
start_x
start_game "$GAME"

w0=$(width_of "$G/Button0_0.bmp")
h0=$(height_of "$G/Button0_0.bmp")
bx=$((512 - w0 / 2))
cx=$((w0 / 2)) cy=$((h0 / 2))
xdotool mousemove 5 5

# Down twice: the focus on the second button, lit as the pointer lights it.
xdotool key Down Down
shot 0.5
cp "$E2E_WORK/last.png" "${E2E_KEEP:-$E2E_WORK}/keys-menu.png"
expect_pixel $((bx + cx)) $((350 + cy)) "$G/Button1_1.bmp" $cx $cy "the focus on the editor button"
expect_pixel $((bx + cx)) $((250 + cy)) "$G/Button0_0.bmp" $cx $cy "the first button without the focus"

# The tutorial by Enter, a page on and back, Esc out.
xdotool key Down Return
shot
expect_pixel 512 384 "$G/Tutorial0.bmp" "$(($(width_of "$G/Tutorial0.bmp") / 2))" \
  "$(($(height_of "$G/Tutorial0.bmp") / 2))" "the tutorial's first page"
xdotool key Right Left
shot
expect_pixel 512 384 "$G/Tutorial0.bmp" "$(($(width_of "$G/Tutorial0.bmp") / 2))" \
  "$(($(height_of "$G/Tutorial0.bmp") / 2))" "back on the first page"
xdotool key Escape

# "Start game" by keys; the first shipped level; Tab puts the cursor on player 1's start (1, 4).
xdotool key Up Up Return
sleep 1
xdotool key Down Down Return
sleep 1
xdotool key Tab
shot 0.5
cp "$E2E_WORK/last.png" "${E2E_KEEP:-$E2E_WORK}/keys-cursor.png"
[ "$(rgb "$E2E_WORK/last.png" 97 386)" = "255,255,255" ] || fail "no cursor ring on player 1's start"

# Esc and Y leave the game, Esc and Enter (Yes) the program. With the cursor shown the keys lead, so
# the question opens with the focus on Yes, the button Enter presses, and only there.
xdotool key Escape
shot 0.5
cp "$E2E_WORK/last.png" "${E2E_KEEP:-$E2E_WORK}/keys-box.png"
lit='(86,140,156)'
column() { convert "$E2E_WORK/last.png" -crop "1x300+$1+234" txt:-; }
[[ $(column 384) == *"$lit"* ]] || fail "no focus on Yes"
[[ $(column 532) != *"$lit"* ]] || fail "No lit as well"
xdotool key y
sleep 0.3
xdotool key Escape
sleep 0.3
xdotool key Return
wait_exit 0
echo "e2e keys: ok"
