// SPDX-License-Identifier: MIT
// Short appends into a vector with room (append_loop.c, compiled as C):
//   short_append/vec8/N     vec8_inplace_append of N bytes, `appends` times
//   short_append/memcpy/N   the same by hand: memcpy and a size update
//   short_append/checked/N  by hand with a room test (growth out of line)
//   short_append/*/table    the counts 1 to 64 from a table
// Each iteration appends 64 KiB worth into a vector reserved for it, then
// truncates it to 0; the rate is appended bytes. Loops aligned to 64 bytes
// (perf/CMakeLists.txt). Usual run:
//   vec8_append_perf --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//                    --benchmark_enable_random_interleaving=true
#include <cstddef>
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include <vec8/vec8.h>

#include "append_loop.h"

namespace {

constexpr std::size_t span = 64 * 1024;
constexpr std::size_t table = 256;

// The bytes appended, varied.
struct Source {
    char bytes[128];
    Source() {
        for (std::size_t i = 0; i < sizeof bytes; ++i) {
            bytes[i] = static_cast<char>(i * 7 + 1);
        }
    }
};
const char* source() {
    static const Source made;
    return made.bytes;
}

// The table of counts, 1 to 64 at random.
struct Lengths {
    unsigned char counts[table];
    Lengths() {
        std::uint32_t state = 12345;
        for (unsigned char& c : counts) {
            state = state * 1103515245U + 12345U;
            c = static_cast<unsigned char>(1 + (state >> 16) % 64);
        }
    }
};
const unsigned char* lengths() {
    static const Lengths made;
    return made.counts;
}

// The appends of `loop`, each of `piece` bytes (0: from the table), into a
// vector with room for every one.
template <class Loop> void run(benchmark::State& state, Loop loop, std::size_t piece) {
    Vec8_t vec = vec8_inplace_create(nullptr);
    (void)vec8_inplace_reserve_exact(&vec, span + 64 * table);
    const std::size_t appends = piece != 0 ? span / piece : span / 64;
    std::size_t bytes = 0;
    for (auto _ : state) {
        (void)vec8_inplace_truncate(&vec, 0);
        loop(&vec, appends);
        benchmark::DoNotOptimize(vec.arr);
        benchmark::ClobberMemory();
        bytes += vec.size;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    vec8_destroy(&vec);
}

#define VEC8_APPEND_REGISTER(N)                                                                    \
    BENCHMARK_CAPTURE(                                                                             \
        run, vec8_##N, [](Vec8_t* v, std::size_t n) { vec8_append_loop_##N(v, source(), n); }, N)  \
        ->Name("short_append/vec8/" #N);                                                           \
    BENCHMARK_CAPTURE(                                                                             \
        run, memcpy_##N, [](Vec8_t* v, std::size_t n) { vec8_memcpy_loop_##N(v, source(), n); },   \
        N)                                                                                         \
        ->Name("short_append/memcpy/" #N);                                                         \
    BENCHMARK_CAPTURE(                                                                             \
        run, checked_##N, [](Vec8_t* v, std::size_t n) { vec8_checked_loop_##N(v, source(), n); }, \
        N)                                                                                         \
        ->Name("short_append/checked/" #N);
VEC8_APPEND_PIECES(VEC8_APPEND_REGISTER)

BENCHMARK_CAPTURE(
    run, vec8_table,
    [](Vec8_t* v, std::size_t n) { vec8_append_loop_table(v, source(), lengths(), n); }, 0)
    ->Name("short_append/vec8/table");
BENCHMARK_CAPTURE(
    run, memcpy_table,
    [](Vec8_t* v, std::size_t n) { vec8_memcpy_loop_table(v, source(), lengths(), n); }, 0)
    ->Name("short_append/memcpy/table");
BENCHMARK_CAPTURE(
    run, checked_table,
    [](Vec8_t* v, std::size_t n) { vec8_checked_loop_table(v, source(), lengths(), n); }, 0)
    ->Name("short_append/checked/table");

} // namespace

BENCHMARK_MAIN();
