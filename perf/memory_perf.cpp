// SPDX-License-Identifier: MIT
// Appends into a container that lives in memory between calls, as in real
// code, against std::vector<std::uint8_t> (the C interface against the same
// code by hand): the loops of memory_loops.hpp, each compiled out of this
// file's sight.
//   memory/ref/K          push_back of 256 KiB through a reference
//   memory/counted/K      the same, storing a std::size_t on each pass
//   memory/adapter/K      a serializer's virtual output adapter: a header byte
//                         and 1 to 23 bytes per item, 256 KiB in all
//   memory/resize/K       1 to 23 bytes per item written after resize
//   memory/c_add_back/K   vec8_inplace_add_back through a Vec8_t*, by hand
//   memory/c_counted/K    the same, storing a size_t on each pass
//   memory/c_append8/K    8-byte vec8_inplace_append through a Vec8_t*
//   memory/c_append_table/K  1 to 64 bytes from a table
// K: std (std::vector), vec8 (vec8::inplace::vector), buffer
// (vec8::inplace::buffer), c (the C interface), hand (the C code by hand).
// The container has room for everything (the growth is not measured); each
// iteration empties it first. Usual run, pinned:
//   taskset -c 2 vec8_memory_perf --benchmark_repetitions=9
//       --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true
#include <cstddef>
#include <cstdint>

#include <benchmark/benchmark.h>

#include <vec8/vec8.h>

#include "memory_loops.hpp"

namespace {

using namespace vec8::perf::memory;

constexpr std::size_t span = 256 * 1024;

// The bytes written, varied.
struct Source {
    std::uint8_t bytes[128];
    Source() {
        for (std::size_t i = 0; i < sizeof bytes; ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
        }
    }
};
const std::uint8_t* source() {
    static const Source made;
    return made.bytes;
}

// 256 counts from 1 to `most`, at random.
struct Lengths {
    std::uint8_t counts[256];
    explicit Lengths(unsigned most) {
        std::uint32_t state = 12345;
        for (std::uint8_t& c : counts) {
            state = state * 1103515245U + 12345U;
            c = static_cast<std::uint8_t>(1 + (state >> 16) % most);
        }
    }
};
const std::uint8_t* payloads() {
    static const Lengths made(23);
    return made.counts;
}
const std::uint8_t* pieces() {
    static const Lengths made(64);
    return made.counts;
}

// Each container emptied, with room for span + 64 bytes.
template <class V> struct room;
template <> struct room<std_vector> {
    std_vector v;
    room() { v.reserve(span + 64); }
    void empty() { v.clear(); }
    std::size_t size() const { return v.size(); }
};
template <> struct room<vec8_vector> {
    vec8_vector v;
    room() { v.reserve(span + 64); }
    void empty() { v.clear(); }
    std::size_t size() const { return v.size(); }
};
template <> struct room<vec8_buffer> {
    vec8_buffer v;
    room() { (void)v.reserve(span + 64); }
    void empty() { v.truncate(0); }
    std::size_t size() const { return v.size(); }
};
struct c_room {
    Vec8_t v = vec8_inplace_create(nullptr);
    c_room() { (void)vec8_inplace_reserve_exact(&v, span + 64); }
    c_room(const c_room&) = delete;
    c_room& operator=(const c_room&) = delete;
    ~c_room() { vec8_destroy(&v); }
    void empty() { (void)vec8_inplace_truncate(&v, 0); }
    std::size_t size() const { return v.size; }
};

// Runs `loop` on the emptied container each iteration; the rate is bytes.
template <class Room, class Loop> void run(benchmark::State& state, Loop loop) {
    Room r;
    std::size_t bytes = 0;
    for (auto _ : state) {
        r.empty();
        loop(r);
        benchmark::ClobberMemory();
        bytes += r.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

template <class V> void ref(benchmark::State& state) {
    run<room<V>>(state, [](room<V>& r) { fill_ref(r.v, span); });
}
template <class V> void counted(benchmark::State& state) {
    std::size_t at = 0;
    run<room<V>>(state, [&at](room<V>& r) { fill_counted(r.v, &at, span); });
    benchmark::DoNotOptimize(at);
}
template <class V> void adapted(benchmark::State& state) {
    run<room<V>>(state, [](room<V>& r) {
        const auto out = adapter_of(r.v);
        serialize(*out, source(), payloads(), span / 24);
    });
}
template <class V> void resized(benchmark::State& state) {
    run<room<V>>(state, [](room<V>& r) { fill_resized(r.v, source(), payloads(), span / 23); });
}

BENCHMARK(ref<std_vector>)->Name("memory/ref/std");
BENCHMARK(ref<vec8_vector>)->Name("memory/ref/vec8");
BENCHMARK(ref<vec8_buffer>)->Name("memory/ref/buffer");
BENCHMARK(counted<std_vector>)->Name("memory/counted/std");
BENCHMARK(counted<vec8_vector>)->Name("memory/counted/vec8");
BENCHMARK(counted<vec8_buffer>)->Name("memory/counted/buffer");
BENCHMARK(adapted<std_vector>)->Name("memory/adapter/std");
BENCHMARK(adapted<vec8_vector>)->Name("memory/adapter/vec8");
BENCHMARK(adapted<vec8_buffer>)->Name("memory/adapter/buffer");
BENCHMARK(resized<std_vector>)->Name("memory/resize/std");
BENCHMARK(resized<vec8_vector>)->Name("memory/resize/vec8");

const char* text() {
    return reinterpret_cast<const char*>(source());
}

void c_add_back(benchmark::State& state) {
    run<c_room>(state, [](c_room& r) { vec8_mem_add_back(&r.v, span); });
}
void c_add_back_hand(benchmark::State& state) {
    run<c_room>(state, [](c_room& r) { vec8_mem_add_back_hand(&r.v, span); });
}
void c_counted(benchmark::State& state) {
    std::size_t at = 0;
    run<c_room>(state, [&at](c_room& r) { vec8_mem_add_back_counted(&r.v, &at, span); });
    benchmark::DoNotOptimize(at);
}
void c_counted_hand(benchmark::State& state) {
    std::size_t at = 0;
    run<c_room>(state, [&at](c_room& r) { vec8_mem_add_back_counted_hand(&r.v, &at, span); });
    benchmark::DoNotOptimize(at);
}
void c_append8(benchmark::State& state) {
    run<c_room>(state, [](c_room& r) { vec8_mem_append8(&r.v, text(), span / 8); });
}
void c_append8_hand(benchmark::State& state) {
    run<c_room>(state, [](c_room& r) { vec8_mem_append8_hand(&r.v, text(), span / 8); });
}
void c_append_table(benchmark::State& state) {
    run<c_room>(state, [](c_room& r) { vec8_mem_append_table(&r.v, text(), pieces(), span / 64); });
}
void c_append_table_hand(benchmark::State& state) {
    run<c_room>(state,
                [](c_room& r) { vec8_mem_append_table_hand(&r.v, text(), pieces(), span / 64); });
}

BENCHMARK(c_add_back)->Name("memory/c_add_back/c");
BENCHMARK(c_add_back_hand)->Name("memory/c_add_back/hand");
BENCHMARK(c_counted)->Name("memory/c_counted/c");
BENCHMARK(c_counted_hand)->Name("memory/c_counted/hand");
BENCHMARK(c_append8)->Name("memory/c_append8/c");
BENCHMARK(c_append8_hand)->Name("memory/c_append8/hand");
BENCHMARK(c_append_table)->Name("memory/c_append_table/c");
BENCHMARK(c_append_table_hand)->Name("memory/c_append_table/hand");

} // namespace

BENCHMARK_MAIN();
