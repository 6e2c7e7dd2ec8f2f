#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Compiles the append loops of perf/loops with g++/gcc and clang++/clang as a
# Release build does (-O3) and prints, for each, the innermost loop's
# instructions and branches per appended byte, std::vector::push_back's among
# them. Then the same for the loops of perf/memory_loops.* (the container in
# memory between calls), with each loop's or output adapter member's wide
# loads: loads of 16 bytes or more at a fixed offset from a register other
# than the stack's (a record's fields; an indexed load is a copy of elements),
# which there would span fields that the previous call stored one by one
# (none is the goal; std::vector's has none).
# Usage: scripts/loop-branches.sh [-v]   (-v: the loops themselves)
set -euo pipefail
cd "$(dirname "$0")/.."
verbose=${1:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
inc=vec8/include

# The innermost loop of a function: the shortest backward jump and the
# instructions it spans; every conditional or unconditional jump in it counts.
innermost() { # object function [kind label [whole-function label]]
    objdump -d --no-show-raw-insn -C "$1" | awk -v fn="$2" -v verbose="$verbose" -v memory="${3:-}" -v label="${4:-}" -v whole="${5:-}" '
        function hex(s,    i, v) { v = 0; s = tolower(s)
            for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
            return v }
        /^[0-9a-f]+ <.*>:$/ { full = $0; sub(/^[0-9a-f]+ </, "", full); sub(/>:$/, "", full)
                              name = full; sub(/\(.*$/, "", name)
                              inside = (name == fn || (fn ~ /\(/ && index(full, fn) == 1)) && full !~ /cold/
                              next }
        inside && /^ +[0-9a-f]+:/ {
            sub(/:$/, "", $1); addr = hex($1)
            n++; at[n] = addr; text[n] = $0
            wide[n] = ($2 ~ /^v?mov(dq[au]|[au]p[sd])$/ && $3 ~ /^(0x[0-9a-f]+)?\(%r[a-z0-9]+\),/ && $3 !~ /\(%rsp/)
            if (wide[n]) widest++
            if ($2 ~ /^j/ && hex($3) < addr) {
                span = addr - hex($3)
                if (best == 0 || span < best) { best = span; lo = hex($3); hi = addr }
                jumps++; from[jumps] = addr; to[jumps] = hex($3)
            }
        }
        END {
            # For the loops in memory: the backward jump to the earliest
            # target with no call inside (the compilers lay out the hot loop
            # first; a slow path that jumps back calls its growth).
            if (memory != "") {
                best = 0
                for (j = 1; j <= jumps; j++) {
                    called = 0
                    for (i = 1; i <= n; i++)
                        if (at[i] >= to[j] && at[i] <= from[j] && text[i] ~ /call/) called = 1
                    if (!called && (best == 0 || to[j] < lo)) { best = 1; lo = to[j]; hi = from[j] }
                }
            }
            count = 0; branches = 0; loads = 0
            for (i = 1; i <= n; i++) if (at[i] >= lo && at[i] <= hi) {
                count++; split(text[i], f, " "); if (f[2] ~ /^j/) branches++
                if (wide[i]) loads++
                if (verbose == "-v") print "      " text[i]
            }
            if (memory == "") printf "%-14s %2d instructions, %d branches\n", fn, count, branches
            else if (whole != "") printf "  %-30s %-7s %d wide loads in the function\n", whole, memory, widest
            else printf "  %-30s %-7s %2d instructions, %d branches, %d wide loads\n", label, memory, count, branches, loads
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

# The loops whose container lives in memory (perf/memory_loops.*), each
# against std::vector's or the same C by hand.
for pair in "g++ gcc" "clang++ clang"; do
    set -- $pair
    "$1" -std=c++20 -O3 -DNDEBUG -I"$inc" -c perf/memory_loops.cpp -o "$out/mcpp.o"
    "$2" -std=c11 -O3 -DNDEBUG -I"$inc" -c perf/memory_loops.c -o "$out/mc.o"
    echo "== $1 / $2, the container in memory"
    m=vec8::perf::memory
    for fn in fill_ref fill_counted; do
        innermost "$out/mcpp.o" "$m::$fn(std::vector" std $fn
        innermost "$out/mcpp.o" "$m::$fn(vec8::inplace::vector" vec8 $fn
        innermost "$out/mcpp.o" "$m::$fn(vec8::inplace::buffer" buffer $fn
    done
    for member in put write; do
        a="$m::(anonymous namespace)::adapter"
        b="<unsigned char, std::allocator<unsigned char> > >::$member("
        innermost "$out/mcpp.o" "$a<std::vector$b" std - "adapter::$member"
        innermost "$out/mcpp.o" "$a<vec8::inplace::vector$b" vec8 - "adapter::$member"
        innermost "$out/mcpp.o" "$a<vec8::inplace::buffer>::$member(" buffer - "adapter::$member"
    done
    # resize's loop calls memcpy: its wide loads, in the whole function.
    innermost "$out/mcpp.o" "$m::fill_resized(std::vector" std - fill_resized
    innermost "$out/mcpp.o" "$m::fill_resized(vec8::inplace::vector" vec8 - fill_resized
    for fn in add_back add_back_counted append8 append_table; do
        innermost "$out/mc.o" "vec8_mem_$fn" c "vec8_mem_$fn"
        innermost "$out/mc.o" "vec8_mem_${fn}_hand" hand "vec8_mem_${fn}_hand"
    done
done
