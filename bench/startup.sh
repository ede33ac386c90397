#!/usr/bin/env bash
# Start-up to the first frame, the median of many runs:
#  - headless: the script driver from process start to the end of `wait 40`
#    (FormCreate, then the frame timer's first tick 40 ms later on the virtual
#    clock, which costs no real time);
#  - real window: the game under Xvfb from process start until its window is
#    mapped, which happens at the first present, after the first frame (that
#    frame falls due 40 real milliseconds after FormCreate). A start-up's
#    worth of xdotool polls would each take longer than the start-up on a
#    busy machine, so window_shown.py listens on one X connection instead.
# usage: bench/startup.sh [BUILD_DIR] (default build/); RUNS and WINDOW_RUNS
# set the number of runs. Writes BUILD_DIR/startup.json.
. "$(dirname "$0")/lib.sh"
RUNS=${RUNS:-40}
WINDOW_RUNS=${WINDOW_RUNS:-15}
[ -x "$GAME/kessarine-script" ] || { echo "no $GAME/kessarine-script: build first" >&2; exit 2; }

printf 'wait 40\ndump\n' >"$WORK/first-frame.script"
# The frame must really be drawn by then: the menu, not the toolkit's button
# face (212, 208, 200). (`shot` draws the frame it saves, so a shot before the
# first tick no longer shows the undrawn window.)
printf 'wait 40\nshot %s\n' "$WORK/after.bmp" >"$WORK/check.script"
(cd "$GAME" && ./kessarine-script "$WORK/check.script" >/dev/null)

load_before=$(load_average)
"$PY" - "$GAME" "$WORK" "$RUNS" >"$WORK/headless.json" <<'EOF'
import json, os, pty, statistics, struct, subprocess, sys, time

game, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])

def pixel(bmp, x, y):
    with open(bmp, "rb") as f:
        data = f.read()
    offset, width, height = struct.unpack_from("<I", data, 10)[0], *struct.unpack_from("<ii", data, 18)
    row = (width * 3 + 3) // 4 * 4
    i = offset + (height - 1 - y) * row + 3 * x if height > 0 else offset + y * row + 3 * x
    b, g, r = data[i:i + 3]
    return (r, g, b)

face = (212, 208, 200)
if pixel(f"{work}/after.bmp", 5, 5) == face:
    sys.exit("startup.sh: the first frame is not drawn at 40 ms on the virtual clock")

def cpu_ms(pid):
    # utime + stime of a live process, in ms
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")

first, whole, cpu = [], [], []
script = f"{work}/first-frame.script"
for _ in range(runs):
    # A terminal as standard output: the driver's line then arrives when written.
    master, slave = pty.openpty()
    t0 = time.perf_counter()
    p = subprocess.Popen(["./kessarine-script", script], cwd=game, stdout=slave, stderr=subprocess.DEVNULL)
    os.close(slave)
    buf = b""
    while b"\n" not in buf:
        chunk = os.read(master, 65536)
        if not chunk:
            break
        buf += chunk
    t1 = time.perf_counter()
    cpu.append(cpu_ms(p.pid))
    try:
        while os.read(master, 65536):
            pass
    except OSError:
        pass
    p.wait()
    t2 = time.perf_counter()
    os.close(master)
    if p.returncode != 0 or b"\n" not in buf:
        sys.exit(f"startup.sh: the script driver failed (status {p.returncode})")
    first.append((t1 - t0) * 1000)
    whole.append((t2 - t0) * 1000)
print(json.dumps({"runs": runs, "first_frame_ms_median": statistics.median(first),
                  "first_frame_ms_min": min(first), "first_frame_ms_max": max(first),
                  "process_ms_median": statistics.median(whole), "first_frame_cpu_ms_median": statistics.median(cpu)}))
EOF

start_x
"$PY" "$BENCH_DIR/window_shown.py" "$GAME" "$WINDOW_RUNS" >"$WORK/window.json"
load_after=$(load_average)

"$PY" - "$WORK/headless.json" "$WORK/window.json" "$load_before" "$load_after" >"$BUILD/startup.json" <<'EOF'
import json, sys
h, w = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
print(json.dumps({"headless": h, "window": w, "load_average": [float(sys.argv[3]), float(sys.argv[4])]}, indent=1))
EOF
"$PY" - "$BUILD/startup.json" <<'EOF'
import json, sys
r = json.load(open(sys.argv[1]))
h, w = r["headless"], r["window"]
print(f"start-up headless: {h['first_frame_ms_median']:.1f} ms to the first frame, {h['first_frame_cpu_ms_median']:.0f} ms "
      f"of CPU (median of {h['runs']}; whole process {h['process_ms_median']:.1f} ms)")
print(f"start-up window:   {w['window_ms_median']:.1f} ms to a visible window, {w['cpu_ms_median']:.0f} ms of CPU "
      f"(median of {w['runs']}; "
      f"xdotool saw it: {w['xdotool_confirmed']})")
print(f"load average {r['load_average'][0]} .. {r['load_average'][1]}")
EOF
