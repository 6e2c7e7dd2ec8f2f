// SPDX-License-Identifier: MIT
// Speed of the owning types against the free functions they wrap, registered
// into vec8_perf:
//   owner/<edition>_free/N     N calls of vec = add_back(&vec, x) on a new
//                              vector, then destroy: the loop of append/<edition>
//   owner/<edition>_buffer/N   N calls of buf.push_back(x) on a new, empty
//                              buffer, then its destructor
//
// Both loops of a pair must compile to the same code, the record in registers
// (objdump -d shows the compare, store and increments). The free-function
// loop is compiled again here, beside the buffer's and with the same flags: a
// loop of a few instructions runs measurably slower when it happens to straddle
// a 64-byte boundary, so this source aligns its loops (perf/CMakeLists.txt)
// and each pair is compared as equals. Usual run:
//   vec8_perf --benchmark_filter='owner/' --benchmark_repetitions=5
//             --benchmark_report_aggregates_only=true
//             --benchmark_enable_random_interleaving=true
#include <cstddef>
#include <cstdint>

#include <benchmark/benchmark.h>

#include <vec8/buffer.hpp>

#include "perf_support.hpp"

namespace {

using vec8::elem_t;
using vec8::Vec8_t;

using vec8::perf::byte_at;
using vec8::perf::count_bytes;
using vec8::perf::count_of;
using vec8::perf::keep;

template <Vec8_t (*create)(const Vec8_t*) noexcept, Vec8_t (*add_back)(Vec8_t*, elem_t) noexcept>
void append_free(benchmark::State& state) {
    const std::size_t n = count_of(state);
    for (auto _ : state) {
        Vec8_t vec = create(nullptr);
        for (std::size_t i = 0; i < n; ++i) {
            vec = add_back(&vec, byte_at(i));
        }
        keep(vec.arr);
        vec8::destroy(&vec);
    }
    count_bytes(state);
}

// A default-constructed buffer has no storage: its first push_back obtains
// the edition's first block, as create does.
template <class Buffer> void append_buffer(benchmark::State& state) {
    const std::size_t n = count_of(state);
    for (auto _ : state) {
        Buffer buf;
        for (std::size_t i = 0; i < n; ++i) {
            buf.push_back(byte_at(i));
        }
        keep(buf.record().arr);
    }
    count_bytes(state);
}

void owner_sizes(benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
    for (const std::int64_t n : {1'000'000LL, 100'000'000LL}) {
        bench->Arg(n);
    }
}

BENCHMARK(append_free<vec8::inplace::create, vec8::inplace::add_back>)
    ->Name("owner/inplace_free")
    ->Apply(owner_sizes);
BENCHMARK(append_buffer<vec8::inplace::buffer>)->Name("owner/inplace_buffer")->Apply(owner_sizes);
BENCHMARK(append_free<vec8::copying::create, vec8::copying::add_back>)
    ->Name("owner/copying_free")
    ->Apply(owner_sizes);
BENCHMARK(append_buffer<vec8::copying::buffer>)->Name("owner/copying_buffer")->Apply(owner_sizes);

} // namespace
