#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The string buffer on a library's own allocator (perf/strbuf_perf.c's own
# forms), run from a shared library over the static vec8 built with
# VEC8_STATIC_HIDDEN: vec8 with the allocator handed to the _with forms
# (vec8_with) and swapped in around each call (vec8_swap) against the same
# buffer by hand on that allocator (own: first capacity 64; own1024: 1024);
# and vec8 on the default allocator (vec8), which shows what the _with forms
# add to the plain ones.
# Builds the two configurations it needs first, one per compiler.
#   perf/strbuf-own-table.sh [RUNS [LINES]]
set -euo pipefail
cd "$(dirname "$0")/.."
for cc in gcc clang; do
    cxx=g++
    [ "$cc" = clang ] && cxx=clang++
    cmake -S . -B "build/hidden-$cc" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER="$cc" \
        -DCMAKE_CXX_COMPILER="$cxx" -DVEC8_STATIC_HIDDEN=ON -DVEC8_BUILD_PERF=ON \
        -DVEC8_BUILD_TESTS=OFF -DVEC8_BUILD_PROGRAMS=OFF -DVEC8_BUILD_EXAMPLES=OFF >/dev/null
    cmake --build "build/hidden-$cc" --target vec8_strbuf_shared_perf >/dev/null
done
STRBUF_FORMS="vec8_with vec8_swap vec8" STRBUF_BASES="own own1024" STRBUF_BUILDS="hidden-gcc hidden-clang" \
    STRBUF_PROGRAM=vec8_strbuf_shared_perf exec perf/strbuf-table.sh "$@"
