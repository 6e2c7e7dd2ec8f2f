// SPDX-License-Identifier: MIT
// The formatted append against what a C program writes without it: snprintf
// into a fixed buffer, then vec8_inplace_append of the bytes it made.
//   format/fits/<way>        a log line into a vector with room for it
//   format/grows_empty/<way> the line into a vector without storage (the
//                            growth allocates), released after each line
//   format/grows_full/<way>  the line into a vector of 64 bytes with 4 left
//                            (the growth reallocates to 128), released after
// <way> is appendf (vec8_inplace_appendf) or snprintf_append. The vectors go
// through the C interface, as a C program's do.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <benchmark/benchmark.h>
#include <vec8/vec8.h>

namespace {

// A line of the kind a log or a report appends: about 50 bytes.
#define LINE_FORMAT "%s: request %d took %zu us (%s)\n"
constexpr std::size_t room_for_lines = std::size_t{1} << 20;

// The pair: format into a fixed buffer, append what it made.
void snprintf_append(Vec8_t* vec, int i, std::size_t took) {
    char line[256];
    const int n = std::snprintf(line, sizeof line, LINE_FORMAT, "worker", i, took, "ok");
    if (n > 0 && static_cast<std::size_t>(n) < sizeof line) {
        (void)vec8_inplace_append(vec, line, static_cast<std::size_t>(n));
    }
}

void appendf(Vec8_t* vec, int i, std::size_t took) {
    (void)vec8_inplace_appendf(vec, LINE_FORMAT, "worker", i, took, "ok");
}

template <void (*way)(Vec8_t*, int, std::size_t)> void fits(benchmark::State& state) {
    Vec8_t vec = {nullptr, 0, 0};
    (void)vec8_inplace_reserve(&vec, room_for_lines);
    int i = 0;
    for (auto _ : state) {
        // Emptied before the room runs out: every line fits.
        if (vec.capacity - vec.size < 256) {
            vec.size = 0;
        }
        way(&vec, i, static_cast<std::size_t>(i) * 7);
        benchmark::DoNotOptimize(vec.size);
        ++i;
    }
    vec8_destroy(&vec);
}

template <void (*way)(Vec8_t*, int, std::size_t)> void grows_empty(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        Vec8_t vec = {nullptr, 0, 0};
        way(&vec, i, static_cast<std::size_t>(i) * 7);
        benchmark::DoNotOptimize(vec.arr);
        vec8_destroy(&vec);
        ++i;
    }
}

template <void (*way)(Vec8_t*, int, std::size_t)> void grows_full(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        void* block = std::malloc(64);
        benchmark::DoNotOptimize(block);
        Vec8_t vec = vec8_adopt(block, 60, 64);
        way(&vec, i, static_cast<std::size_t>(i) * 7);
        benchmark::DoNotOptimize(vec.arr);
        vec8_destroy(&vec);
        ++i;
    }
}

BENCHMARK(fits<appendf>)->Name("format/fits/appendf");
BENCHMARK(fits<snprintf_append>)->Name("format/fits/snprintf_append");
BENCHMARK(grows_empty<appendf>)->Name("format/grows_empty/appendf");
BENCHMARK(grows_empty<snprintf_append>)->Name("format/grows_empty/snprintf_append");
BENCHMARK(grows_full<appendf>)->Name("format/grows_full/appendf");
BENCHMARK(grows_full<snprintf_append>)->Name("format/grows_full/snprintf_append");

} // namespace

BENCHMARK_MAIN();
