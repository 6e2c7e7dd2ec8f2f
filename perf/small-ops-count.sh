#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions per small operation (perf/small_ops.cpp) under valgrind's
# callgrind, the C library's allocator included: the count of 11000
# repetitions less that of 1000, over 10000. vec8::inplace::vector against
# std::vector (push, copy, insert, resize at 16, 256 and 4096 bytes), and
# vec8::pmr::vector against std::pmr::vector on the default resource and on
# an arena (push, copy, insert at 16 and 256). Exact where timings are noisy.
#   perf/small-ops-count.sh [build, default build/ci-gcc]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/ci-gcc}/perf/vec8_small_ops
[ -x "$program" ] || { echo "no $program (build the target vec8_small_ops)" >&2; exit 1; }
count() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$program" "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
per_op() {
    local kind=$1 op=$2 n=$3
    shift 3
    local few many
    few=$(count "$kind" "$op" "$n" 1000 "$@")
    many=$(count "$kind" "$op" "$n" 11000 "$@")
    echo $(((many - few) / 10000))
}
echo "| vector | op | N | std | vec8 | vec8/std |"
echo "|---|---|---|---|---|---|"
for op in push copy insert resize; do
    for n in 16 256 4096; do
        s=$(per_op std "$op" "$n")
        v=$(per_op vec8 "$op" "$n")
        printf '| drop-in | %s | %s | %s | %s | %.2f |\n' "$op" "$n" "$s" "$v" "$(echo "$v / $s" | bc -l)"
    done
done
for where in default arena; do
    for op in push copy insert; do
        for n in 16 256; do
            s=$(per_op std_pmr "$op" "$n" "$where")
            v=$(per_op vec8_pmr "$op" "$n" "$where")
            printf '| pmr, %s | %s | %s | %s | %s | %.2f |\n' "$where" "$op" "$n" "$s" "$v" \
                "$(echo "$v / $s" | bc -l)"
        done
    done
done
