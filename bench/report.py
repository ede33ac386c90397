#!/usr/bin/python3
"""The figures of one `make bench` run against the issue's targets.

usage: report.py BUILD_DIR

Reads bench.json (Google Benchmark), startup.json, memory.json, idle.json and
callgrind.json from BUILD_DIR, whichever are there, and prints a Markdown table:
every figure with its ratio to BM_FrameFloor of the same run (CPU time and, for
the callgrind figures, instructions), the target and whether it is met.
"""
import json
import os
import sys


def load(build, name):
    path = os.path.join(build, name)
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def bench_medians(data):
    """name -> (real ms, cpu ms): the median of repetitions, or the single run."""
    out, singles = {}, {}
    for b in data["benchmarks"]:
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        pair = (b["real_time"] * scale, b["cpu_time"] * scale)
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                out[b["run_name"]] = pair
        else:
            singles.setdefault(b.get("run_name", b["name"]), pair)
    for name, pair in singles.items():
        out.setdefault(name, pair)
    return out


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    rows = []  # (figure, value, floors, target, met)
    bench = load(build, "bench.json")
    floor_cpu = floor_real = None
    if bench:
        m = bench_medians(bench)
        floor_real, floor_cpu = m["BM_FrameFloor"]
        load_avg = bench["context"].get("load_avg", [])
        rows.append(("BM_FrameFloor", f"{floor_cpu:.3f} ms CPU, {floor_real:.3f} ms wall", "1", "", ""))
        for name in ("BM_FrameMenu", "BM_FrameTutorial", "BM_FrameGame", "BM_FrameEditor"):
            real, cpu = m[name]
            target, met = ("3 x floor", "yes" if cpu / floor_cpu <= 3 else "no") if name == "BM_FrameGame" else ("", "")
            rows.append((name, f"{cpu:.3f} ms CPU, {real:.3f} ms wall", f"{cpu / floor_cpu:.2f}", target, met))
        # Animations running: against the still game frame, whose budget is the floor's.
        for name in ("BM_FrameGameAnimated/motion", "BM_FrameGameAnimated/motion_and_report"):
            if name not in m:
                continue
            real, cpu = m[name]
            still = m["BM_FrameGame"][1]
            rows.append((name, f"{cpu:.3f} ms CPU, {real:.3f} ms wall ({cpu / still:.2f} x BM_FrameGame)",
                         f"{cpu / floor_cpu:.2f}", "2 x BM_FrameGame", "yes" if cpu <= 2 * still else "no"))
        for name in ("BM_NextPlayerLargest", "BM_RundenendeLargest", "BM_LevelspeichernLargest",
                     "BM_LevelladenLargest", "BM_LevelStartLargest"):
            real, cpu = m[name]
            target, met = ("", "")
            if name in ("BM_NextPlayerLargest", "BM_RundenendeLargest"):
                target, met = "1 ms", "yes" if cpu < 1 and real < 1 else ("CPU yes, wall no" if cpu < 1 else "no")
            rows.append((name, f"{cpu:.3f} ms CPU, {real:.3f} ms wall", f"{cpu / floor_cpu:.1f}", target, met))
        # The rules core: name -> target in ms (CPU time), or None.
        core = {
            "BM_LegalCommands/shipped_44x32": 0.020, "BM_LegalCommands/grid_1001x101": None,
            "BM_CopyAndAttack/shipped_44x32": None, "BM_CopyAndAttack/grid_1001x101": None,
            "BM_ApplyRoundEnd/shipped_44x32": None, "BM_ApplyRoundEnd/grid_1001x101": None,
            "BM_MatchCopy/shipped_44x32": None, "BM_MatchCopy/grid_1001x101": 0.050,
            "BM_LoadSavedGame200Rounds/fresh_44x32": 50.0, "BM_LoadSavedGame200Rounds/grid_1001x101": None,
        }
        for name, limit in core.items():
            if name not in m:
                continue
            real, cpu = m[name]
            target, met = ("", "")
            if limit is not None:
                target, met = f"{limit * 1000:g} us" if limit < 1 else f"{limit:g} ms", "yes" if cpu < limit else "no"
            rows.append((name, f"{cpu * 1000:.1f} us CPU, {real * 1000:.1f} us wall", f"{cpu / floor_cpu:.3f}",
                         target, met))
        reps = bench["benchmarks"][0].get("repetitions", 1)
        print(f"Benchmarks: load average {', '.join(f'{x:.1f}' for x in load_avg)} at the start; "
              f"the median of {reps} repetitions each.")
    startup = load(build, "startup.json")
    if startup:
        h, w = startup["headless"], startup["window"]
        floors = f"{h['first_frame_cpu_ms_median'] / floor_cpu:.0f}" if floor_cpu else ""
        met = "yes" if h["first_frame_ms_median"] < 300 else (
            "CPU yes, wall no" if h["first_frame_cpu_ms_median"] < 300 else "no")
        rows.append(("start-up headless", f"{h['first_frame_cpu_ms_median']:.0f} ms CPU, "
                     f"{h['first_frame_ms_median']:.0f} ms wall", floors, "300 ms", met))
        floors = f"{w['cpu_ms_median'] / floor_cpu:.0f}" if floor_cpu else ""
        rows.append(("start-up window (Xvfb), to a visible window (before: 201 ms)",
                     f"{w['cpu_ms_median']:.0f} ms CPU, {w['window_ms_median']:.0f} ms wall", floors, "150 ms",
                     "yes" if w["window_ms_median"] < 150 else (
                         "CPU yes, wall no" if w["cpu_ms_median"] < 150 else "no")))
        print(f"Start-up: load average {startup['load_average'][0]} .. {startup['load_average'][1]}.")
    memory = load(build, "memory.json")
    if memory:
        for key, what, limit_mib in (("headless_peak_kb", "peak memory headless", 143),
                                     ("window_peak_kb", "peak memory window (Xvfb; before: 127 MiB)", 80)):
            kb = memory[key]
            rows.append((f"{what}, {memory['level']}", f"{kb / 1024:.1f} MiB = {kb * 1024 / 1e6:.1f} MB", "",
                         f"{limit_mib} MiB", "yes" if kb < limit_mib * 1024 else "no"))
    idle = load(build, "idle.json")
    if idle:
        for r in idle:
            # A still screen presents no frames: its share is the plain one.
            share = r.get("cpu_percent_at_25_fps") or r["cpu_percent"]
            limit = 2 if r["screen"] == "menu" else 7
            before = {"menu": 5.8}.get(r["screen"])
            floors = ""
            if floor_cpu and r.get("cpu_ms_per_frame"):
                floors = f"{r['cpu_ms_per_frame'] / floor_cpu:.1f} per frame"
            rows.append((f"idle CPU, {r['screen']} (Xvfb{f'; before: {before} %' if before else ''})",
                         f"{share:.1f} % of one core ({r['cpu_percent']:.1f} % at "
                         f"{r.get('frames_per_second') or 0} frames/s shown)", floors, f"{limit} %",
                         "yes" if share < limit else "no"))
    callgrind = load(build, "callgrind.json")
    if callgrind:
        for r in callgrind:
            target, met = "", ""
            if r["name"] == "BM_FrameGame":
                target, met = "3 x floor", "yes" if r["floors"] <= 3 else "no"
            rows.append((f"callgrind {r['name']}", f"{r['Ir_per_call']:,} instructions", f"{r['floors']:.2f}", target, met))
    print()
    print("| figure | value | x floor | target | met |")
    print("|---|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
