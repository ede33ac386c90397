#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each for
# SECONDS (default 60) on its seed corpus. Exits non-zero when a target
# crashes or breaks an invariant; the input that did it is kept in
# build-fuzz/artifacts/.
#
#   fuzz/run.sh [SECONDS]
# Environment: KESSARINE_GAME_DIR (game folder, default build/game; built when
# missing), FUZZ_TARGETS (default "level input saved_game settings levels_ini net_message"), FUZZ_JOBS (build jobs),
# FUZZ_FAST=1 (UBSan alone, optimised, in build-fuzz-fast/: several times the inputs a second for long
# runs; replay its corpus under AddressSanitizer afterwards, see docs/reliability.md).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
targets=${FUZZ_TARGETS:-level input saved_game settings levels_ini net_message}
jobs=${FUZZ_JOBS:-2}
out="$root/build-fuzz"
sanitizers=address,undefined
if [ -n "${FUZZ_FAST:-}" ]; then
  out="$root/build-fuzz-fast"
  sanitizers=undefined
fi
game=${KESSARINE_GAME_DIR:-$root/build/game}

cxx=$(command -v clang++-14 || command -v clang++ || true)
[ -n "$cxx" ] || { echo "fuzz: clang++ is needed" >&2; exit 2; }

# The targets run in a game folder: pictures, font and levels.
if [ ! -f "$game/Grafik/Pfeil.bmp" ] || [ ! -f "$game/Level/Level0.gjl" ]; then
  echo "fuzz: making the game folder $game"
  build=$(dirname "$game")
  cmake -S "$root" -B "$build" >/dev/null
  cmake --build "$build" -j "$jobs" --target kessarine_assets kessarine_levels_data
fi
game=$(cd "$game" && pwd)

cmake -S "$root/fuzz" -B "$out" -DCMAKE_CXX_COMPILER="$cxx" -DKESSARINE_GAME_DIR="$game" \
  -DKESSARINE_FUZZ_SANITIZERS="$sanitizers" >/dev/null
cmake --build "$out" -j "$jobs"

# The targets run on a scratch copy of the game folder: the folder itself must
# come out of every run byte for byte as it went in.
fingerprint() { (cd "$game" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
before=$(fingerprint)

mkdir -p "$out/artifacts"
passed=0
failed=0
for t in $targets; do
  # New inputs go to the build's corpus, which long runs grow and replay; a short
  # run (the test suite's) starts from the repo's seeds alone, since replaying a
  # grown corpus alone can take longer than the run. The seeds are only read.
  corpus="$out/corpus/$t"
  if [ "$seconds" -lt 60 ]; then
    corpus="$out/corpus-short/$t"
    rm -rf "$corpus"
  fi
  mkdir -p "$corpus"
  # The window targets keep one window across inputs, whose caches grow: an input that allocates
  # more than it frees is the rule there, and libFuzzer would run it again under the leak checker
  # (60 % of the inputs, most of the time). Their leaks are looked for once, at exit.
  leaks=1
  case $t in level | input) leaks=0 ;; esac
  echo "fuzz: $t for ${seconds}s"
  if KESSARINE_GAME_DIR="$game" "$out/${t}_fuzzer" "$corpus" "$root/fuzz/corpus/$t" \
      -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -print_final_stats=1 -detect_leaks=$leaks \
      -artifact_prefix="$out/artifacts/$t-" >"$out/$t.log" 2>&1; then
    passed=$((passed + 1))
    grep -E '^stat::number_of_executed_units|^Done [0-9]+ runs' "$out/$t.log" | sed "s/^/fuzz: $t: /" || true
  else
    failed=$((failed + 1))
    echo "fuzz: $t FAILED; the end of its log ($out/$t.log):" >&2
    tail -n 60 "$out/$t.log" >&2
  fi
done
if [ "$(fingerprint)" != "$before" ]; then
  failed=$((failed + 1))
  echo "fuzz: the game folder $game changed during the runs" >&2
fi
echo "fuzz: $passed passed, $failed failed"
[ "$failed" = 0 ]
