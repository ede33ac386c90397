# Picture probes and patient checks for the end-to-end tests (after lib.sh).
PROBE_PY="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/probe.py"

# best_is NAME X Y PICTURE...: of the pictures, NAME matches best at (X, Y), and
# well (numbers, icons and the warning sign cover part of a tile). Sets BEST.
best_is() {
  local want=$1 x=$2 y=$3
  shift 3
  BEST=$(python3 "$PROBE_PY" "$E2E_WORK/last.png" "$x" "$y" "$@")
  case "$BEST" in
    "$want "*) awk -v s="${BEST#* }" 'BEGIN { exit !(s >= 0.7) }' ;;
    *) return 1 ;;
  esac
}
probe() { best_is "$@" || fail "expected $1 at ($2,$3), found $BEST"; }

# shows PICTURE X Y: nearly all of the picture is on the screen there
shows() {
  local got
  got=$(python3 "$PROBE_PY" "$E2E_WORK/last.png" "$2" "$3" "$1")
  awk -v s="${got#* }" 'BEGIN { exit !(s >= 0.9) }'
}

# has_colour R,G,B X Y W H: some pixel of that part of the last screenshot has exactly that colour
has_colour() {
  convert "$E2E_WORK/last.png" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 txt:- | grep -q "($1)"
}

# many_near R,G,B X Y W H N: at least N pixels of that part of the last screenshot are within 40 of
# that colour in each channel (for what fades in steps)
many_near() {
  convert "$E2E_WORK/last.png" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 txt:- |
    awk -F'[(),]' -v c="$1" -v n="$6" 'BEGIN { split(c, w, ","); found = 0 }
      NR > 1 { ok = 1
        for (i = 1; i <= 3; i++) if ($(i + 2) - w[i] > 40 || w[i] - $(i + 2) > 40) ok = 0
        found += ok }
      END { exit !(found >= n) }'
}

# soon CHECK...: quick screenshots until CHECK passes, for about two seconds (for what shows briefly)
soon() {
  for _ in $(seq 1 10); do
    shot 0.05
    "$@" && return 0
  done
  return 1
}

# wait_until CHECK...: screenshots until CHECK passes, for up to ten seconds
# (a busy machine is slow to draw).
wait_until() {
  for _ in $(seq 1 30); do
    shot 0.3
    "$@" && return 0
  done
  return 1
}

# game_view GAME_DIR: where the game view's panel and portraits stand, from the
# pictures' sizes; sets G (the pictures' folder), gx, p1x and p2x.
game_view() {
  G="$1/Grafik"
  local gw sw
  gw=$(width_of "$G/GUI.bmp")
  sw=$(width_of "$G/Snake0_0_0.bmp")
  gx=$((512 - gw / 2))
  p1x=$((gx - 100 - sw))
  p2x=$((512 + gw / 2 + 100))
}
in_game() { shows "$G/GUI.bmp" "$gx" 0; }
on_menu() { [ "$(rgb "$E2E_WORK/last.png" 5 5)" = "$(rgb "$G/Hintergrund0.bmp" 5 5)" ]; }
# portraits: the best match for each player's portrait, "NAME SCORE NAME SCORE".
portraits() {
  local all1=() all2=()
  for k in 0 1 2 3; do
    for f in "$G"/Snake0_"$k"_*.bmp; do all1+=("$f"); done
    for f in "$G"/Snake1_"$k"_*.bmp; do all2+=("$f"); done
  done
  echo "$(python3 "$PROBE_PY" "$E2E_WORK/last.png" "$p1x" 0 "${all1[@]}") $(python3 "$PROBE_PY" "$E2E_WORK/last.png" "$p2x" 0 "${all2[@]}")"
}
