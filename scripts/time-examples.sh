#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times each example filter against its twin on its own vector, whole
# processes, in paired runs (A B A B ...): medians of wall, user and system
# time, and the ratio of the vec8 program's to its twin's.
#   scripts/time-examples.sh INPUT [ROUNDS=5] [BUILD_DIR=build/release]
# INPUT is any large file, e.g.
#   head -c 500000000 /dev/urandom > /tmp/rle-input
set -euo pipefail
input=${1:?usage: scripts/time-examples.sh INPUT [ROUNDS] [BUILD_DIR]}
rounds=${2:-5}
bin=${3:-build/release}/examples
pairs=("vec8_rle rle_own_vector" "vec8_rle_cpp rle_std_vector")
log=$(mktemp)
trap 'rm -f "$log"' EXIT

cat "$input" >/dev/null # into the page cache before the first run
for pair in "${pairs[@]}"; do
    read -r a b <<<"$pair"
    for ((round = 0; round < rounds; ++round)); do
        for program in "$a" "$b"; do
            /usr/bin/time -f "$program %e %U %S" -a -o "$log" "$bin/$program" <"$input" >/dev/null
        done
    done
done

# Median of the given column (2 wall, 3 user, 4 system) for one program.
median() {
    awk -v p="$1" -v c="$2" '$1 == p { print $c }' "$log" | sort -g |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
printf '%-14s %-14s %8s %8s %8s   %s\n' vec8 twin wall user system "(vec8 / twin, medians of $rounds)"
for pair in "${pairs[@]}"; do
    read -r a b <<<"$pair"
    ratios=()
    for column in 2 3 4; do
        ratios+=("$(awk -v x="$(median "$a" $column)" -v y="$(median "$b" $column)" \
            'BEGIN { printf (y > 0 ? "%.3f" : "-"), x / y }')")
    done
    printf '%-14s %-14s %8s %8s %8s\n' "$a" "$b" "${ratios[@]}"
    for program in "$a" "$b"; do
        printf '  %-22s wall %6ss  user %6ss  system %6ss\n' "$program" \
            "$(median "$program" 2)" "$(median "$program" 3)" "$(median "$program" 4)"
    done
done
