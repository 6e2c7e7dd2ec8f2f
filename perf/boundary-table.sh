#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The cost of each boundary operation against its nearest standard
# equivalent: boundary/* of vec8_perf (perf/boundary_perf.cpp), one kind and
# size per process, so that every kind meets the allocator in the same state,
# medians of ROUNDS repetitions; prints the vec8 / std ratio of each pair.
# Further arguments go to vec8_perf (--thp=off: no transparent huge pages, so
# that the library's advice on large blocks makes no difference).
#   perf/boundary-table.sh [BUILD_DIR=build/release] [ROUNDS=5] [vec8_perf options...]
set -euo pipefail
build=${1:-build/release}
rounds=${2:-5}
shift $(($# < 2 ? $# : 2))
perf=$build/perf/vec8_perf
sizes=(4096 1048576 16800000 100000000)
# vec8 kind, its standard equivalent
pairs=("reserve_exact_inplace reserve_std_vector"
       "reserve_exact_inplace_created reserve_std_vector"
       "reserve_exact_copying reserve_std_vector"
       "reserve_inplace reserve_std_vector"
       "spare_commit resize_overwrite_std_vector"
       "spare_commit_reused resize_overwrite_std_vector_reused"
       "append_fd_grow read_std_vector_grow"
       "append_fd_sized read_std_vector_sized")
log=$(mktemp)
trap 'rm -f "$log"' EXIT

kinds=$(printf '%s\n' "${pairs[@]}" | tr ' ' '\n' | awk '!seen[$0]++')
for n in "${sizes[@]}"; do
    for kind in $kinds; do
        "$perf" --benchmark_filter="^boundary/$kind/$n/" --benchmark_repetitions="$rounds" \
            --benchmark_report_aggregates_only=true --benchmark_format=csv "$@" 2>/dev/null |
            awk -F, -v kind="$kind" -v n="$n" '$1 ~ /_median"?$/ { print kind, n, $3 }' >>"$log"
    done
done

# The median real time of a kind at a size, in the unit of the benchmark (us).
time_of() { awk -v k="$1" -v n="$2" '$1 == k && $2 == n { print $3 }' "$log"; }
printf '%-30s %-36s' "vec8 kind" "std kind"
printf ' %12s' "${sizes[@]}"
printf '\n'
for pair in "${pairs[@]}"; do
    read -r a b <<<"$pair"
    printf '%-30s %-36s' "$a" "$b"
    for n in "${sizes[@]}"; do
        printf ' %12s' "$(awk -v x="$(time_of "$a" "$n")" -v y="$(time_of "$b" "$n")" \
            'BEGIN { if (x == "" || y == "" || y == 0) print "-"; else printf "%.2f", x / y }')"
    done
    printf '\n'
done
echo
echo "median real times (us):"
for kind in $kinds; do
    printf '  %-36s' "$kind"
    for n in "${sizes[@]}"; do printf ' %12s' "$(time_of "$kind" "$n")"; done
    printf '\n'
done
