#!/usr/bin/python3
"""Instructions per call from a callgrind profile.

usage: callgrind_calls.py CALLGRIND_OUT NAME...

For each NAME (a function's qualified name without its argument list), prints
one JSON line with the number of calls, their inclusive instruction count and
the count per call, summed over every call site. NAME!CALLER leaves out the
calls made by CALLER (a warm-up, say). Instruction counts do not move with the machine's load, so they
compare a frame with the floor even on a busy machine.
"""
import json
import re
import sys


def base(name):
    """The qualified name without its argument list or clone suffix."""
    name = name.replace("(anonymous namespace)::", "")
    return name.split("(")[0].split(" [clone")[0].strip()


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    path, wanted = sys.argv[1], sys.argv[2:]
    names = {}  # compressed id -> name
    calls = {}  # (caller, callee) -> [calls, inclusive Ir]
    pending = None  # (callee, count) awaiting its cost line
    callee = caller = None
    event_index = 0
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("events:"):
                events = line.split()[1:]
                event_index = events.index("Ir") if "Ir" in events else 0
                continue
            if pending is not None:
                fields = line.split()
                cost = int(fields[1 + event_index]) if len(fields) > 1 + event_index else 0
                entry = calls.setdefault((caller, pending[0]), [0, 0])
                entry[0] += pending[1]
                entry[1] += cost
                pending = None
                continue
            m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line)
            if m:
                kind, ident, name = m.groups()
                if name is not None:
                    names[ident] = name
                if kind == "cfn":
                    callee = names.get(ident, ident)
                else:
                    caller = names.get(ident, ident)
                continue
            if line.startswith("calls="):
                pending = (callee, int(line.split()[0][len("calls="):]))
    for want in wanted:
        target, _, skip = want.partition("!")
        total_calls = total_ir = 0
        for (by, name), (n, ir) in calls.items():
            if base(name) == target and not (skip and base(by or "") == skip):
                total_calls += n
                total_ir += ir
        per_call = round(total_ir / total_calls) if total_calls else None
        print(json.dumps({"function": want, "calls": total_calls, "Ir": total_ir, "Ir_per_call": per_call}))

if __name__ == "__main__":
    main()
