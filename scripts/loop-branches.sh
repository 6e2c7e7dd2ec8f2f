#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Compiles the append loops of perf/loops with g++/gcc and clang++/clang as a
# Release build does (-O3) and prints, for each, the innermost loop's
# instructions and branches per appended byte, std::vector::push_back's among
# them. Usage: scripts/loop-branches.sh [-v]   (-v: the loops themselves)
set -euo pipefail
cd "$(dirname "$0")/.."
verbose=${1:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
inc=vec8/include

# The innermost loop of a function: the shortest backward jump and the
# instructions it spans; every conditional or unconditional jump in it counts.
innermost() { # object function
    objdump -d --no-show-raw-insn -C "$1" | awk -v fn="$2" -v verbose="$verbose" '
        function hex(s,    i, v) { v = 0; s = tolower(s)
            for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
            return v }
        /^[0-9a-f]+ <.*>:$/ { name = $2; sub(/^</, "", name); sub(/\(.*$/, "", name); sub(/>:$/, "", name)
                              inside = (name == fn && $0 !~ /cold/); next }
        inside && /^ +[0-9a-f]+:/ {
            sub(/:$/, "", $1); addr = hex($1)
            n++; at[n] = addr; text[n] = $0
            if ($2 ~ /^j/ && hex($3) < addr) {
                span = addr - hex($3)
                if (best == 0 || span < best) { best = span; lo = hex($3); hi = addr }
            }
        }
        END {
            count = 0; branches = 0
            for (i = 1; i <= n; i++) if (at[i] >= lo && at[i] <= hi) {
                count++; split(text[i], f, " "); if (f[2] ~ /^j/) branches++
                if (verbose == "-v") print "      " text[i]
            }
            printf "%-14s %2d instructions, %d branches\n", fn, count, branches
        }'
}

for pair in "g++ gcc" "clang++ clang"; do
    set -- $pair
    "$1" -std=c++20 -O3 -DNDEBUG -I"$inc" -c perf/loops/loops.cpp -o "$out/cpp.o"
    "$2" -std=c11 -O3 -DNDEBUG -I"$inc" -c perf/loops/loops.c -o "$out/c.o"
    echo "== $1 / $2 ($("$1" --version | head -n 1))"
    for fn in fill_std fill_vector fill_inplace fill_copying fill_buffer fill_cbuffer; do innermost "$out/cpp.o" $fn; done
    for fn in c_fill_inplace c_fill_copying c_append16_inplace c_append16_memcpy; do
        innermost "$out/c.o" $fn
    done
done
