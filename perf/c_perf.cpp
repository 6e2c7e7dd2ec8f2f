// SPDX-License-Identifier: MIT
// The append loop through the C interface (c_loop.c, compiled as C) next to
// the same loop in C++ (append/inplace and append/copying in vec8_perf.cpp):
//   append_c/<edition>/N   create, N appends, destroy, through <vec8/vec8.h>
// The C loop inlines the same fast path, so the two should run alike.
#include <cstddef>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "c_loop.h"
#include "perf_support.hpp"

namespace {

template <void (*loop)(std::size_t, void (*)(const void*))> void append_c(benchmark::State& state) {
    const std::size_t n = vec8::perf::count_of(state);
    for (auto _ : state) {
        loop(n, vec8::perf::keep);
    }
    vec8::perf::count_bytes(state);
}

void c_sizes(benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
    for (const std::int64_t n : {1'000'000LL, 100'000'000LL, 1'000'000'000LL}) {
        bench->Arg(n);
    }
}

BENCHMARK(append_c<vec8_c_append_inplace>)->Name("append_c/inplace")->Apply(c_sizes);
BENCHMARK(append_c<vec8_c_append_copying>)->Name("append_c/copying")->Apply(c_sizes);

} // namespace
