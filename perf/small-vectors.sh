#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Many small vectors (perf/small_vectors.cpp): std::vector<std::uint8_t> and
# vec8::inplace::vector<std::uint8_t>, one process per run, interleaved
# (std vec8 std vec8 ...), pinned to one core when taskset is there; prints
# per case the median build time and peak memory of each and their ratios.
# Usage: perf/small-vectors.sh <vec8_small_vectors binary> [runs, default 7]
set -euo pipefail
bin=${1:?usage: $0 <vec8_small_vectors binary> [runs]}
runs=${2:-7}
pin=()
if command -v taskset >/dev/null; then
    pin=(taskset -c "${VEC8_CORE:-2}")
fi
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf '%-18s %10s %10s %8s %10s %10s %8s\n' case "std ms" "vec8 ms" ratio "std MiB" "vec8 MiB" ratio
for c in "16 1000000" "200 200000"; do
    set -- $c
    out=$(mktemp)
    for _ in $(seq "$runs"); do
        for kind in std vec8; do
            "${pin[@]}" "$bin" "$kind" "$1" "$2" 2>/dev/null >>"$out"
        done
    done
    st=$(awk '$1 == "std" { print $4 }' "$out" | median)
    vt=$(awk '$1 == "vec8" { print $4 }' "$out" | median)
    sm=$(awk '$1 == "std" { print $5 }' "$out" | median)
    vm=$(awk '$1 == "vec8" { print $5 }' "$out" | median)
    rm -f "$out"
    awk -v c="$2 x $1 B" -v st="$st" -v vt="$vt" -v sm="$sm" -v vm="$vm" 'BEGIN {
        printf "%-18s %10.1f %10.1f %7.2fx %10.1f %10.1f %7.2fx\n", c, st, vt, vt / st, sm, vm, vm / sm }'
done
