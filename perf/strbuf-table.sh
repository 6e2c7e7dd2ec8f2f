#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A C library's string buffer on vec8 against the same on malloc and realloc
# (perf/strbuf_perf.c): each form in a process of its own, the forms in turn,
# RUNS times (default 9) for each compiler's build, with a pause between
# processes; prints the medians of the time and of the peak resident memory,
# and vec8's ratios to malloc's (the buffer's own first capacity, 64 bytes)
# and to malloc1024's (the same buffer starting at vec8's 1024).
#   perf/strbuf-table.sh [RUNS [LINES]]   (builds: build/ci-gcc, build/ci-clang)
# The environment chooses other forms and builds (perf/strbuf-own-table.sh):
# STRBUF_FORMS (vec8's forms, default "vec8"), STRBUF_BASES (the forms by
# hand, default "malloc malloc1024"), STRBUF_BUILDS (default "ci-gcc
# ci-clang") and STRBUF_PROGRAM (under each build's perf/, default
# vec8_strbuf_perf); VEC8_CORE pins each process to that core.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
lines=${2:-1000000}
forms=${STRBUF_FORMS:-vec8}
bases=${STRBUF_BASES:-malloc malloc1024}
builds=${STRBUF_BUILDS:-ci-gcc ci-clang}
name=${STRBUF_PROGRAM:-vec8_strbuf_perf}
pin=()
if [ -n "${VEC8_CORE:-}" ] && command -v taskset >/dev/null; then
    pin=(taskset -c "$VEC8_CORE")
fi
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf '%-30s %10s %10s %10s %10s %6s %6s\n' "build, form, against" "vec8 ms" "plain ms" "vec8 KiB" \
    "plain KiB" time memory
for build in $builds; do
    program=build/$build/perf/$name
    [ -x "$program" ] || { echo "$build: no $program (build it first)"; continue; }
    out=$(mktemp)
    for _ in $(seq "$runs"); do
        for form in $forms $bases; do
            "${pin[@]}" "$program" "$form" "$lines" >> "$out"
            sleep 0.5
        done
    done
    if [ "$(awk '{ print $4 }' "$out" | sort -u | wc -l)" -ne 1 ]; then
        echo "$build: the forms' checksums differ" >&2
        exit 1
    fi
    for form in $forms; do
        vt=$(awk -v f="$form" '$1 == f { print $2 }' "$out" | median)
        vm=$(awk -v f="$form" '$1 == f { print $3 }' "$out" | median)
        for plain in $bases; do
            pt=$(awk -v f="$plain" '$1 == f { print $2 }' "$out" | median)
            pm=$(awk -v f="$plain" '$1 == f { print $3 }' "$out" | median)
            label="$build, $plain"
            [ "$forms" = vec8 ] || label="$build, $form, $plain"
            printf '%-30s %10s %10s %10s %10s %6.3f %6.3f\n' "$label" "$vt" "$pt" "$vm" "$pm" \
                "$(echo "$vt / $pt" | bc -l)" "$(echo "$vm / $pm" | bc -l)"
        done
    done
    rm -f "$out"
done
