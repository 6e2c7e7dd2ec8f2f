// The append loop through the C interface (c_loop.c, compiled as C) next to
// the same loop in C++ (append/inplace and append/copying in vec8_perf.cpp):
//   append_c/<edition>/N   create, N appends, destroy, through <vec8/vec8.h>
// The C loop inlines the same fast path, so the two should run alike.
#include <cstddef>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "c_loop.h"

namespace {

// Makes the bytes behind `arr` observable, as the C++ loop's keep() does.
void keep_storage(const void* arr) {
    benchmark::DoNotOptimize(arr);
    benchmark::ClobberMemory();
}

template <void (*loop)(std::size_t, void (*)(const void*))> void append_c(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        loop(n, keep_storage);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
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
