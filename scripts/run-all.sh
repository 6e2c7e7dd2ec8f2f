#!/usr/bin/env bash
# Builds every program and runs them one after another, in order, each report
# going to standard output.
#   scripts/run-all.sh [BUILD_DIR]
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
cmake --build "$build" -j "$(nproc)" >/dev/null || exit 1

programs=(suites/velmar suites/quorrin suites/brondel suites/dunvik
          bench/skarrow bench/plinnet bench/mordask bench/gaverin)
failed=0
for program in "${programs[@]}"; do
    [ -x "$build/$program" ] || continue
    echo "##### $(basename "$program")"
    "$build/$program" || failed=1
done
exit "$failed"
