#!/usr/bin/python3
"""Instructions per call from a callgrind profile.

usage: callgrind_calls.py CALLGRIND_OUT NAME...

For each NAME (matched against the start of the demangled function name, the
part before the argument list), prints one JSON line with the number of calls,
their inclusive instruction count and the count per call, summed over every
call site. Instruction counts do not move with the machine's load, so they
compare a frame with the floor even on a busy machine.
"""
import json
import re
import sys


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    path, wanted = sys.argv[1], sys.argv[2:]
    names = {}  # compressed id -> name
    calls = {}  # name -> [calls, inclusive Ir]
    pending = None  # (callee, count) awaiting its cost line
    callee = None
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
                entry = calls.setdefault(pending[0], [0, 0])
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
                continue
            if line.startswith("calls="):
                pending = (callee, int(line.split()[0][len("calls="):]))
    for want in wanted:
        total_calls = total_ir = 0
        for name, (n, ir) in calls.items():
            base = name.split("(")[0] if not name.startswith("(") else name
            if base == want:
                total_calls += n
                total_ir += ir
        per_call = total_ir / total_calls if total_calls else None
        print(json.dumps({"function": want, "calls": total_calls, "Ir": total_ir, "Ir_per_call": per_call}))


if __name__ == "__main__":
    main()
