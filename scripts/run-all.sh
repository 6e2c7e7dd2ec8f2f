#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The main job: builds the library and every program (programs preset: no
# tests, so CMake and a C++ compiler are all it needs) and runs them one after
# another, in order, each report going to standard output; then one summary
# line per program with its exit status and wall time. The build runs as many
# compilers at a time as CMAKE_BUILD_PARALLEL_LEVEL says, or one per core.
#   scripts/run-all.sh
set -uo pipefail
cd "$(dirname "$0")/.."
build=build/programs
{ cmake --preset programs && cmake --build --preset programs -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"; } >/dev/null || {
    echo "build failed: run 'cmake --preset programs && cmake --build --preset programs'" >&2
    exit 1
}

# programs/<folder>/<name> of each, in the order of programs/programs.list.
mapfile -t programs < <(sed -n 's|^\([a-z]*\) \([a-z]*\)$|programs/\1/\2|p' programs/programs.list)
summary=()
failed=0
for program in "${programs[@]}"; do
    name=$(basename "$program")
    if [ ! -x "$build/$program" ]; then
        summary+=("$(printf '%-8s  not built' "$name")")
        failed=1
        continue
    fi
    echo "##### $name"
    start=$(date +%s.%N)
    "$build/$program"
    status=$?
    end=$(date +%s.%N)
    [ "$status" -eq 0 ] || failed=1
    summary+=("$(printf '%-8s  exit %3d  %8.2f s' "$name" "$status" "$(awk "BEGIN { print $end - $start }")")")
    echo
done
echo "##### summary"
printf '%s\n' "${summary[@]}"
exit "$failed"
