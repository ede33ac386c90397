#!/usr/bin/env bash
# The menu in a real window: buttons light up under the pointer, the tutorial
# pages through and returns, the credits show and return, Esc and Yes leave.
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
shot 0.5
for i in 0 1 2 3 4; do
  expect_pixel $((bx + cx)) $((250 + 100 * i + cy)) "$G/Button${i}_0.bmp" $cx $cy "button $i normal"
done
expect_pixel 5 5 "$G/Hintergrund0.bmp" 5 5 "menu background"

xdotool mousemove $((bx + cx)) $((250 + cy))
shot
expect_pixel $((bx + cx)) $((250 + cy)) "$G/Button0_1.bmp" $cx $cy "button 0 lit under the pointer"
expect_pixel $((bx + cx)) $((350 + cy)) "$G/Button1_0.bmp" $cx $cy "button 1 not lit"

# Tutorial: eight pages, the eighth click returns to the menu.
pw=$(width_of "$G/Tutorial0.bmp")
ph=$(height_of "$G/Tutorial0.bmp")
click_at $((bx + cx)) $((450 + cy))
for page in 0 1 2 3 4 5 6 7; do
  shot
  expect_pixel $((512 - pw / 2 + 40)) $((384 - ph / 2 + 40)) "$G/Tutorial$page.bmp" 40 40 "tutorial page $page"
  xdotool click 1
done
shot
expect_pixel $((bx + cx)) $((450 + cy)) "$G/Button2_1.bmp" $cx $cy "back on the menu, tutorial still lit"

# Credits: a click returns.
click_at $((bx + cx)) $((550 + cy))
shot
expect_pixel 5 5 "$G/Hintergrund0.bmp" 5 5 "credits background"
before=$(rgb "$E2E_WORK/last.png" $((bx + cx)) $((550 + cy)))
xdotool click 1
shot
expect_pixel $((bx + cx)) $((550 + cy)) "$G/Button3_1.bmp" $cx $cy "back on the menu from the credits"

# Esc on the tutorial returns at once.
click_at $((bx + cx)) $((450 + cy))
xdotool key Escape
shot
expect_pixel $((bx + cx)) $((450 + cy)) "$G/Button2_1.bmp" $cx $cy "Esc left the tutorial"

# Esc on the menu asks; No stays, Esc again and Enter (Yes) leaves.
xdotool key Escape
shot
cp "$E2E_WORK/last.png" "${E2E_KEEP:-$E2E_WORK}/exit-box.png"
xdotool key Escape
sleep 0.3
kill -0 "$GAME_PID" || fail "Esc on the box (No) ended the game"
xdotool key Escape
sleep 0.3
xdotool key Return
wait_exit 0
echo "e2e menu: ok"
