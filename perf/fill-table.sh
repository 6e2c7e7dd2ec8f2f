#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The growths without zeroing against the std::vector forms that zero first:
# vector/overwrite/* and vector/read/* of vec8_vector_perf
# (perf/vector_perf.cpp). Each kind and size runs in a process of its own,
# the kinds of a size in turn (A B A B ...), ROUNDS times; each process
# reports the median of three repetitions, and the table gives the median
# of those, vec8 time over std time, with the two medians in microseconds.
# Further arguments go to vec8_vector_perf, after the script's own (--thp=off:
# no transparent huge pages, so that the library's advice on large blocks
# makes no difference). Cold memory, the first fill of a process:
# --benchmark_min_time=0 --benchmark_repetitions=1 (one iteration), with
# PAUSE=3 in the environment (seconds between processes, for the host to take
# freed memory back) and SIZES to pick the sizes ("100000000").
#   perf/fill-table.sh [BUILD_DIR=build/release] [ROUNDS=5] [vec8_vector_perf options...]
set -euo pipefail
build=${1:-build/release}
rounds=${2:-5}
shift $(($# < 2 ? $# : 2))
perf=$build/perf/vec8_vector_perf
read -r -a sizes <<<"${SIZES:-1048576 10485760 100000000}"
# vec8 kind, the std kind it is measured against
pairs=("overwrite/vec8 overwrite/std" "read/vec8 read/std" "read/vec8_sized read/std")
kinds=(overwrite/std overwrite/vec8 read/std read/vec8 read/vec8_sized)
log=$(mktemp)
trap 'rm -f "$log"' EXIT

for n in "${sizes[@]}"; do
    for ((round = 0; round < rounds; round++)); do
        for kind in "${kinds[@]}"; do
            "$perf" --benchmark_filter="^vector/$kind/$n/" --benchmark_repetitions=3 \
                --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 \
                --benchmark_format=csv "$@" 2>/dev/null |
                awk -F, -v kind="$kind" -v n="$n" '$1 ~ /(_median|real_time)"?$/ { print kind, n, $3 }' >>"$log"
            sleep "${PAUSE:-0}"
        done
    done
done

# The median over the rounds of a kind at a size (us).
median_of() {
    awk -v k="$1" -v n="$2" '$1 == k && $2 == n { print $3 }' "$log" | sort -g |
        awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
printf '%-16s %-14s' "vec8 kind" "std kind"
printf ' %24s' "${sizes[@]}"
printf '\n'
for pair in "${pairs[@]}"; do
    read -r a b <<<"$pair"
    printf '%-16s %-14s' "$a" "$b"
    for n in "${sizes[@]}"; do
        printf ' %24s' "$(awk -v x="$(median_of "$a" "$n")" -v y="$(median_of "$b" "$n")" \
            'BEGIN { if (x == "" || y == "" || y == 0) print "-"; else printf "%.2f (%.0f/%.0f)", x / y, x, y }')"
    done
    printf '\n'
done
