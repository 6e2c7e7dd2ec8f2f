#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A C library's string buffer on vec8 against the same on malloc and realloc
# (perf/strbuf_perf.c): each form in a process of its own, the two in turn,
# RUNS times (default 9) for each compiler's build, with a pause between
# processes; prints the medians of the time and of the peak resident memory,
# and vec8's ratios to malloc's (the buffer's own first capacity, 64 bytes)
# and to malloc1024's (the same buffer starting at vec8's 1024).
#   perf/strbuf-table.sh [RUNS [LINES]]   (builds: build/ci-gcc, build/ci-clang)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
lines=${2:-1000000}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf '%-20s %10s %10s %10s %10s %6s %6s\n' "build, against" "vec8 ms" "plain ms" "vec8 KiB" \
    "plain KiB" time memory
for build in ci-gcc ci-clang; do
    program=build/$build/perf/vec8_strbuf_perf
    [ -x "$program" ] || { echo "$build: no $program (build it first)"; continue; }
    out=$(mktemp)
    for _ in $(seq "$runs"); do
        for form in vec8 malloc malloc1024; do
            "$program" "$form" "$lines" >> "$out"
            sleep 0.5
        done
    done
    if [ "$(awk '{ print $4 }' "$out" | sort -u | wc -l)" -ne 1 ]; then
        echo "$build: the forms' checksums differ" >&2
        exit 1
    fi
    vt=$(awk '$1 == "vec8" { print $2 }' "$out" | median)
    vm=$(awk '$1 == "vec8" { print $3 }' "$out" | median)
    for plain in malloc malloc1024; do
        pt=$(awk -v f=$plain '$1 == f { print $2 }' "$out" | median)
        pm=$(awk -v f=$plain '$1 == f { print $3 }' "$out" | median)
        printf '%-20s %10s %10s %10s %10s %6.3f %6.3f\n' "$build, $plain" "$vt" "$pt" "$vm" "$pm" \
            "$(echo "$vt / $pt" | bc -l)" "$(echo "$vm / $pm" | bc -l)"
    done
    rm -f "$out"
done
