#!/usr/bin/env bash
# Runs every end-to-end test against the game folder given as $1.
set -euo pipefail
here=$(dirname "$0")
game=${1:?usage: run.sh GAME_DIR}
passed=0
failed=0
for t in "$here"/menu.sh "$here"/game.sh "$here"/computer.sh "$here"/editor.sh "$here"/keys.sh "$here"/motion.sh "$here"/window.sh "$here"/online.sh "$here"/package.sh; do
  [ -f "$t" ] || continue
  if bash "$t" "$game"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $(basename "$t")"
  fi
done
echo "e2e: $passed passed, $failed failed"
[ "$failed" = 0 ]
