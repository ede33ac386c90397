#!/bin/sh
# Online play through a message broker, measured: starts mosquitto on
# 127.0.0.1 (a free port, its files in a scratch folder, killed at the end),
# runs the broker benchmark against it, and adds the bytes the broker keeps
# per command (topics and sealed payloads of the stored turns).
# Usage: bench/broker.sh [BUILD_DIR]
set -eu
BUILD=${1:-build}
SCRATCH=$(mktemp -d /tmp/kessarine-broker-bench-XXXXXX)
PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
printf 'listener %s 127.0.0.1\nallow_anonymous true\npersistence false\nset_tcp_nodelay true\n' "$PORT" > "$SCRATCH/mosquitto.conf"
mosquitto -c "$SCRATCH/mosquitto.conf" > "$SCRATCH/mosquitto.log" 2>&1 &
BROKER=$!
trap 'kill $BROKER 2>/dev/null; wait $BROKER 2>/dev/null; rm -rf "$SCRATCH"' EXIT INT TERM
sleep 0.5
KESSARINE_BROKER="mqtt://127.0.0.1:$PORT" taskset -c 0 "$BUILD/bench/kessarine_bench" \
  --benchmark_filter=BrokerGame | tee "$SCRATCH/bench.txt"
COMMANDS=$(sed -n 's/.*commands=\([0-9.k]*\).*/\1/p' "$SCRATCH/bench.txt" | head -1)
mosquitto_sub -h 127.0.0.1 -p "$PORT" -t 'kessarine/+/t/+' -F '%t %l' -W 2 > "$SCRATCH/stored.txt" || true
python3 - "$SCRATCH/stored.txt" "$COMMANDS" <<'PY'
import sys
rows = [l.split() for l in open(sys.argv[1]) if l.strip()]
n = sys.argv[2]
commands = float(n[:-1]) * 1000 if n.endswith("k") else float(n)
total = sum(len(t) + int(size) for t, size in rows)
print(f"stored turns: {len(rows)}, bytes (topics and payloads): {total}, per command: {total / commands:.0f}")
PY
