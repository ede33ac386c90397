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

# wait_until CHECK...: screenshots until CHECK passes, for up to ten seconds
# (a busy machine is slow to draw).
wait_until() {
  for _ in $(seq 1 30); do
    shot 0.3
    "$@" && return 0
  done
  return 1
}
