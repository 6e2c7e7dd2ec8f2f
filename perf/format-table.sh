#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# vec8_inplace_appendf against snprintf into a fixed buffer plus
# vec8_inplace_append (perf/format_perf.cpp): ROUNDS processes, each running
# every case with the two ways interleaved at random, on one processor; prints
# the median time of each way over the rounds' medians and the ratio
# appendf / pair of each case (below 1: appendf is faster).
#   perf/format-table.sh [BUILD_DIR=build/release] [ROUNDS=5] [CPU=2]
set -euo pipefail
build=${1:-build/release}
rounds=${2:-5}
cpu=${3:-2}
perf=$build/perf/vec8_format_perf
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for ((r = 0; r < rounds; ++r)); do
    taskset -c "$cpu" "$perf" --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 \
        --benchmark_format=csv 2>/dev/null | grep '_median"' >> "$log"
done
awk -F, '
    { gsub(/"/, "", $1); sub(/_median$/, "", $1); t[$1] = t[$1] " " $3 }
    function median(list,   n, a, i, j, x) {
        n = split(list, a, " ")
        for (i = 2; i <= n; ++i) { x = a[i]; for (j = i - 1; j >= 1 && a[j] > x; --j) a[j + 1] = a[j]; a[j + 1] = x }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    END {
        printf "%-12s %12s %18s %8s\n", "case", "appendf ns", "snprintf+append ns", "ratio"
        for (k in t) {
            if (k !~ /\/appendf$/) continue
            c = k; sub(/^format\//, "", c); sub(/\/appendf$/, "", c)
            p = "format/" c "/snprintf_append"
            a = median(t[k]); b = median(t[p])
            printf "%-12s %12.1f %18.1f %8.3f\n", c, a, b, a / b
        }
    }' "$log" | sort
