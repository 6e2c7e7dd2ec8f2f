// SPDX-License-Identifier: MIT
// What every vec8_perf source needs around its timed loops: the appended
// bytes, the run's N, the barrier that keeps the result observable, and the
// byte count Google Benchmark reports.
#ifndef VEC8_PERF_SUPPORT_HPP
#define VEC8_PERF_SUPPORT_HPP

#include <cstddef>
#include <cstdint>

#include <benchmark/benchmark.h>

#include <vec8/vec8.hpp>

namespace vec8::perf {

// The byte appended at position i: varied, so no loop can become a memset.
constexpr elem_t byte_at(std::size_t i) noexcept {
    return static_cast<elem_t>(i);
}

// The run's N.
inline std::size_t count_of(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

// Makes the bytes behind `arr` observable. Takes the pointer by value: handing
// the benchmark's barrier a field of the record itself would take the record's
// address and push it out of registers, which is the very cost measured here.
// Also the C loop's callback (c_perf.cpp).
inline void keep(const void* arr) {
    benchmark::DoNotOptimize(arr);
    benchmark::ClobberMemory();
}

// N bytes per iteration.
inline void count_bytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

} // namespace vec8::perf

#endif // VEC8_PERF_SUPPORT_HPP
