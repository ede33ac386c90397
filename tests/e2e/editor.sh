#!/usr/bin/env bash
# The level editor in a real window: shrink the grid with the spin arrows,
# paint tiles in two classes and variants, place both starts, save with
# Ctrl+S through the file dialog, play a game on the saved level, and leave
# an unsaved change with Esc and Yes (Enter there answers No).
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/probe.sh"
here=$(cd "$(dirname "$0")" && pwd)
GAME=$(cd "$1" && pwd)
G="$GAME/Grafik"
SAVED="$E2E_WORK/painted"
start_x
start_game "$GAME"

# cell X Y: the centre of map cell (X, Y) with the view unscrolled
cell() { echo $((64 * $1 + 32 * ($2 % 2) + 32)) $((192 + 48 * $2 + 32)); }
paint() {
  read -r px py < <(cell "$1" "$2")
  click_at "$px" "$py"
}

click_at 512 380  # the editor: a new 16 x 14 level
# Five steps down on each spin control: 11 x 11 cells.
for _ in 1 2 3 4 5; do click_at 252 25; done
for _ in 1 2 3 4 5; do click_at 252 75; done
# Row 0: four tiles of variant 1, class 0; row 1: three of variant 2, class 1.
for x in 0 1 2 3; do paint "$x" 0; done
xdotool key 2 w
for x in 0 1 2; do paint "$x" 1; done
# A tile painted and erased again with the right button.
paint 5 5
read -r px py < <(cell 5 5)
click_at "$px" "$py" 3
xdotool key 8
paint 0 0
xdotool key 9
paint 2 1
wait_until best_is Terrain4_2.bmp 160 240 "$G"/Terrain0_*.bmp "$G"/Terrain4_*.bmp || fail "no start 2 at (2,1): $BEST"
cp "$E2E_WORK/last.png" "${E2E_KEEP:-$E2E_WORK}/editor-painted.png"
probe Terrain0_1.bmp 0 192 "$G"/Terrain0_*.bmp "$G"/Terrain4_*.bmp
probe Terrain0_0.bmp 64 192 "$G"/Terrain0_*.bmp "$G"/Terrain4_*.bmp
probe Terrain4_2.bmp 160 240 "$G"/Terrain0_*.bmp "$G"/Terrain4_*.bmp
probe Terrain4_0.bmp 32 240 "$G"/Terrain0_*.bmp "$G"/Terrain4_*.bmp

# Ctrl+S: the save dialog, a name typed without its extension.
cp "$E2E_WORK/last.png" "$E2E_WORK/painted.png"
dialog_shown() { [ "$(rgb "$E2E_WORK/last.png" 512 384)" != "$(rgb "$E2E_WORK/painted.png" 512 384)" ]; }
xdotool key ctrl+s
if ! wait_until dialog_shown; then
  # Seen once on a heavily loaded machine: say so, and try the keys once more.
  echo "e2e editor: Ctrl+S opened no dialog; pressing it again" >&2
  xdotool key ctrl+s
  wait_until dialog_shown || fail "no save dialog"
fi
cp "$E2E_WORK/last.png" "${E2E_KEEP:-$E2E_WORK}/editor-save-dialog.png"
xdotool type --delay 30 "$SAVED"
xdotool key Return
saved() { [ -f "$SAVED.gjl" ]; }
wait_until saved || fail "no level file was saved at $SAVED.gjl"
sleep 0.3
want="10 0 10 0 0 0 0 0 2 0 1 0"
got=$(od -An -tu1 -N12 "$SAVED.gjl" | xargs)
[ "$got" = "$want" ] || fail "saved header is $got, expected $want"
[ "$(stat -c %s "$SAVED.gjl")" = $((12 + 121)) ] || fail "saved file has $(stat -c %s "$SAVED.gjl") bytes"
# Column-major cells: (x, y) at 12 + 11 x + y.
for probe_cell in "0 0 1" "3 0 1" "0 1 5" "2 1 5" "4 0 0" "5 5 0" "1 2 0"; do
  read -r x y t <<<"$probe_cell"
  v=$(od -An -tu1 -j $((12 + 11 * x + y)) -N1 "$SAVED.gjl" | xargs)
  [ "$v" = "$t" ] || fail "saved cell ($x,$y) is terrain $v, expected $t"
done

# Saved: Esc leaves without a question. Then a game on the saved level.
xdotool key Escape
wait_until on_menu || fail "not on the menu after leaving the saved level"
cp "$E2E_WORK/last.png" "$E2E_WORK/menu.png"
click_at 512 280
wait_until dialog_shown || fail "no open dialog"
xdotool type --delay 30 "$SAVED.gjl"
xdotool key Return
wait_until best_is Terrain0_1.bmp 0 192 "$G"/Terrain0_*.bmp || fail "no game on the saved level: $BEST"
cp "$E2E_WORK/last.png" "${E2E_KEEP:-$E2E_WORK}/editor-level-game.png"
probe Terrain4_2.bmp 160 240 "$G"/Terrain4_*.bmp
probe Terrain4_0.bmp 32 240 "$G"/Terrain4_*.bmp
xdotool key Escape  # "Exit current game?"
sleep 0.5
xdotool key Return  # Yes
wait_until on_menu || fail "not on the menu after leaving the game"

# An unsaved change in the editor: Esc asks, Yes leaves.
click_at 512 380
paint 1 1
shot 0.5
cp "$E2E_WORK/last.png" "$E2E_WORK/painted.png"
xdotool key Escape
wait_until dialog_shown || fail "left unsaved changes without asking"
cp "$E2E_WORK/last.png" "${E2E_KEEP:-$E2E_WORK}/editor-unsaved.png"
xdotool key Return  # Enter answers No where Yes would lose work
shot 0.5
on_menu && fail "Enter threw the unsaved changes away"
xdotool key Escape
wait_until dialog_shown || fail "no question on the second Esc"
xdotool key y
wait_until on_menu || fail "not on the menu after Esc and Yes"

xdotool key Escape
sleep 0.3
xdotool key Return
wait_exit 0
echo "e2e editor: ok"
