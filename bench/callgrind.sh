#!/usr/bin/env bash
# Instruction counts under valgrind's callgrind: per frame of the floor and of
# every screen, per turn change and round end on the largest grid, and for a
# headless start-up to the first frame. They do not move with the machine's
# load, so they compare a frame with the floor even on a busy machine.
# usage: bench/callgrind.sh [BUILD_DIR] (default build/). Writes BUILD_DIR/callgrind.json.
. "$(dirname "$0")/lib.sh"
need valgrind
BENCH="$BUILD/bench/kessarine_bench"
[ -x "$BENCH" ] || { echo "no $BENCH: configure with -DKESSARINE_BENCH=ON and build" >&2; exit 2; }

# profile NAME FILTER FUNCTION: Ir per call of FUNCTION while benchmark FILTER runs.
profile() {
  local file="$WORK/${1//\//_}"
  valgrind --tool=callgrind --callgrind-out-file="$file.out" "$BENCH" --benchmark_filter="$2" \
    --benchmark_min_time=0.2 >"$file.log" 2>&1 || { cat "$file.log" >&2; exit 1; }
  "$PY" "$BENCH_DIR/callgrind_calls.py" "$file.out" "$3" | sed "s|^{|{\"name\": \"$1\", |"
}

{
  profile BM_FrameFloor '^BM_FrameFloor$' FloorFrame
  for screen in Menu Tutorial Game Editor; do
    profile "BM_Frame$screen" "^BM_Frame$screen\$" 'TForm1::FrameTimerTimer!WarmUp'
  done
  # The game view with animations running: motion alone, and with the turn report's marks fading.
  for variant in motion motion_and_report; do
    profile "BM_FrameGameAnimated/$variant" "^BM_FrameGameAnimated/$variant\$" 'TForm1::FrameTimerTimer!WarmUp'
  done
  profile BM_NextPlayerLargest '^BM_NextPlayerLargest$' TForm1::NextPlayer
  profile BM_RundenendeLargest '^BM_RundenendeLargest$' TForm1::Rundenende

  # Start-up: the whole headless process up to the end of `wait 40`.
  printf 'wait 40\n' >"$WORK/first-frame.script"
  (cd "$GAME" && valgrind --tool=callgrind --callgrind-out-file="$WORK/startup.out" ./kessarine-script \
    "$WORK/first-frame.script") >"$WORK/startup.log" 2>&1 || { cat "$WORK/startup.log" >&2; exit 1; }
  total=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$WORK/startup.out")
  echo "{\"name\": \"startup_headless\", \"function\": \"whole process\", \"calls\": 1, \"Ir\": $total, \"Ir_per_call\": $total}"
  "$PY" "$BENCH_DIR/callgrind_calls.py" "$WORK/startup.out" TForm1::FormCreate | sed 's/^{/{"name": "startup_FormCreate", /'
} >"$WORK/lines.json"

"$PY" - "$WORK/lines.json" >"$BUILD/callgrind.json" <<'EOF'
import json, sys
rows = [json.loads(line) for line in open(sys.argv[1])]
floor = next(r["Ir_per_call"] for r in rows if r["name"] == "BM_FrameFloor")
for r in rows:
    r["floors"] = round(r["Ir_per_call"] / floor, 2)
print(json.dumps(rows, indent=1))
EOF
"$PY" - "$BUILD/callgrind.json" <<'EOF'
import json, sys
for r in json.load(open(sys.argv[1])):
    print(f"callgrind {r['name']:22} {r['Ir_per_call']:>13,} instructions per call = {r['floors']:8.2f} x floor "
          f"({r['calls']} calls of {r['function']})")
EOF
