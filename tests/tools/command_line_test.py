#!/usr/bin/env python3
"""The tools' command lines: --help prints the usage and exits 0; input that is
not a file, and sizes or counts a tool cannot or should not make, get a message
and a non-zero exit at once. Usage: command_line_test.py LEVEL_TOOL ARENA SCRIPT LEVEL"""
import os
import subprocess
import sys
import tempfile

level_tool, arena, script, level = sys.argv[1:5]
failures = []


def run(args, timeout=20):
    try:
        return subprocess.run(args, capture_output=True, text=True, timeout=timeout, stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        failures.append(f"{' '.join(args)}: still running after {timeout} s")
        return None


for tool in (level_tool, arena, script):
    r = run([tool, "--help"])
    if r and (r.returncode != 0 or "usage" not in r.stdout):
        failures.append(f"{tool} --help: exit {r.returncode}, stdout {r.stdout[:80]!r}")

with tempfile.TemporaryDirectory() as scratch:
    fifo = os.path.join(scratch, "source.txt")
    os.mkfifo(fifo)
    out = os.path.join(scratch, "out.gjl")
    cases = [
        ("build from a FIFO", [level_tool, "build", fifo, out]),
        ("build from /dev/zero", [level_tool, "build", "/dev/zero", out]),
        ("build from a folder", [level_tool, "build", scratch, out]),
        ("generate 65535 x 65535", [level_tool, "generate", "--size", "65535x65535", "--seed", "1", out]),
        ("index from a FIFO", [level_tool, "index", os.path.join(scratch, "levels.ini"), fifo]),
        ("arena with no games", [arena, "--level", level, "--p1", "easy", "--p2", "easy", "--games", "0",
                                 "--seed", "1"]),
    ]
    for what, args in cases:
        r = run(args)
        if r is None:
            continue
        if r.returncode in (0,) or r.returncode < 0 or not r.stderr.strip():
            failures.append(f"{what}: exit {r.returncode}, stderr {r.stderr[:120]!r}")
    if os.path.exists(out):
        failures.append("a refused build or generate wrote its output")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
