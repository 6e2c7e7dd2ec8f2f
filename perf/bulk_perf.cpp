// SPDX-License-Identifier: MIT
// Speed of the bulk operations, side by side in one run (linked into
// vec8_perf, whose main() runs them with the others):
//   bulk/<edition>_one/N      one append of N bytes into a new vector
//   bulk/<edition>_chunks/N   the same N bytes appended 4096 at a time, the
//                             shape of reading a file into a vector
//   bulk/std_vector_chunks/N  std::vector<int8_t>::insert(end, first, last)
//                             with the same chunks, no reserve
//   bulk/memcpy_limit/N       the write limit: malloc of N bytes and one
//                             memcpy from the same source, huge pages
//                             requested as the library requests them
//   bulk/memcpy_chunks/N      the same block filled by one memcpy per chunk:
//                             the limit of the chunked shape, without growth
//   bulk/reserve_<kind>/N     reserve(N), then N single appends (both
//                             editions: vec = add_back(&vec, x); std::vector:
//                             reserve and push_back)
//
// Every kind reads the same source, one buffer allocated and filled before
// any timing, and every timed iteration includes the release of what it
// built, as the append benchmarks do. The chunks are consecutive slices of the
// source, so every kind reads the same bytes from the same memory.
//
// Memory at its peak (N = 10^9): the 1 GB source plus the vector's growth,
// about 2.6 GB for std::vector and the copying edition, which hold the old and
// the new block at once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include <vec8/copying.hpp>
#include <vec8/inplace.hpp>

#include "huge_pages.hpp"
#include "perf_support.hpp"

namespace {

using vec8::elem_t;
using vec8::Vec8_t;

constexpr std::size_t chunk_size = 4096;

using vec8::perf::byte_at;
using vec8::perf::count_bytes;
using vec8::perf::count_of;
using vec8::perf::keep;
using vec8::perf::released;
using vec8::perf::source_for;

// ---- Appending a buffer ----------------------------------------------------

template <Vec8_t (*create)(const Vec8_t*) noexcept,
          Vec8_t (*append)(Vec8_t*, const void*, std::size_t) noexcept>
void one_vec8(benchmark::State& state) {
    const std::size_t n = count_of(state);
    const elem_t* src = source_for(state);
    if (src == nullptr) {
        return;
    }
    for (auto _ : state) {
        Vec8_t vec = create(nullptr);
        vec = append(&vec, src, n);
        if (!released(state, vec, n)) {
            break;
        }
    }
    count_bytes(state);
}

template <Vec8_t (*create)(const Vec8_t*) noexcept,
          Vec8_t (*append)(Vec8_t*, const void*, std::size_t) noexcept>
void chunks_vec8(benchmark::State& state) {
    const std::size_t n = count_of(state);
    const elem_t* src = source_for(state);
    if (src == nullptr) {
        return;
    }
    for (auto _ : state) {
        Vec8_t vec = create(nullptr);
        for (std::size_t at = 0; at < n; at += chunk_size) {
            vec = append(&vec, src + at, std::min(chunk_size, n - at));
        }
        if (!released(state, vec, n)) {
            break;
        }
    }
    count_bytes(state);
}

void chunks_std_vector(benchmark::State& state) {
    const std::size_t n = count_of(state);
    const elem_t* src = source_for(state);
    if (src == nullptr) {
        return;
    }
    for (auto _ : state) {
        std::vector<std::int8_t> bytes;
        for (std::size_t at = 0; at < n; at += chunk_size) {
            const elem_t* first = src + at;
            bytes.insert(bytes.end(), first, first + std::min(chunk_size, n - at));
        }
        keep(bytes.data());
    }
    count_bytes(state);
}

// The write limit: the cost of copying N bytes into fresh memory at all.
void memcpy_limit(benchmark::State& state) {
    const std::size_t n = count_of(state);
    const elem_t* src = source_for(state);
    if (src == nullptr) {
        return;
    }
    for (auto _ : state) {
        void* block = std::malloc(n);
        if (block == nullptr) {
            state.SkipWithError("malloc failed");
            break;
        }
        vec8::storage::advise_huge_pages(block, n);
        std::memcpy(block, src, n);
        keep(block);
        std::free(block);
    }
    count_bytes(state);
}

// The write limit in the chunks' shape: what the chunked appends would cost
// if the vector never had to grow.
void memcpy_chunks(benchmark::State& state) {
    const std::size_t n = count_of(state);
    const elem_t* src = source_for(state);
    if (src == nullptr) {
        return;
    }
    for (auto _ : state) {
        auto* block = static_cast<elem_t*>(std::malloc(n));
        if (block == nullptr) {
            state.SkipWithError("malloc failed");
            break;
        }
        vec8::storage::advise_huge_pages(block, n);
        for (std::size_t at = 0; at < n; at += chunk_size) {
            std::memcpy(block + at, src + at, std::min(chunk_size, n - at));
        }
        keep(block);
        std::free(block);
    }
    count_bytes(state);
}

void buffer_sizes(benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
    for (std::int64_t n = 10'000; n <= 1'000'000'000; n *= 10) {
        bench->Arg(n);
    }
}

BENCHMARK(one_vec8<vec8::inplace::create, vec8::inplace::append>)
    ->Name("bulk/inplace_one")
    ->Apply(buffer_sizes);
BENCHMARK(one_vec8<vec8::copying::create, vec8::copying::append>)
    ->Name("bulk/copying_one")
    ->Apply(buffer_sizes);
BENCHMARK(chunks_vec8<vec8::inplace::create, vec8::inplace::append>)
    ->Name("bulk/inplace_chunks")
    ->Apply(buffer_sizes);
BENCHMARK(chunks_vec8<vec8::copying::create, vec8::copying::append>)
    ->Name("bulk/copying_chunks")
    ->Apply(buffer_sizes);
BENCHMARK(chunks_std_vector)->Name("bulk/std_vector_chunks")->Apply(buffer_sizes);
BENCHMARK(memcpy_limit)->Name("bulk/memcpy_limit")->Apply(buffer_sizes);
BENCHMARK(memcpy_chunks)->Name("bulk/memcpy_chunks")->Apply(buffer_sizes);

// ---- Reserve, then single appends ------------------------------------------

// reserve and the loop exactly as a program writes them.
template <Vec8_t (*create)(const Vec8_t*) noexcept,
          Vec8_t (*reserve)(Vec8_t*, std::size_t) noexcept,
          Vec8_t (*add_back)(Vec8_t*, elem_t) noexcept>
void reserve_vec8(benchmark::State& state) {
    const std::size_t n = count_of(state);
    for (auto _ : state) {
        Vec8_t vec = create(nullptr);
        vec = reserve(&vec, n);
        for (std::size_t i = 0; i < n; ++i) {
            vec = add_back(&vec, byte_at(i));
        }
        if (!released(state, vec, n)) {
            break;
        }
    }
    count_bytes(state);
}

void reserve_std_vector(benchmark::State& state) {
    const std::size_t n = count_of(state);
    for (auto _ : state) {
        std::vector<std::int8_t> bytes;
        bytes.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            bytes.push_back(byte_at(i));
        }
        keep(bytes.data());
    }
    count_bytes(state);
}

void reserve_sizes(benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
    for (const std::int64_t n : {1'000'000LL, 100'000'000LL, 1'000'000'000LL}) {
        bench->Arg(n);
    }
}

BENCHMARK(reserve_vec8<vec8::inplace::create, vec8::inplace::reserve, vec8::inplace::add_back>)
    ->Name("bulk/reserve_inplace")
    ->Apply(reserve_sizes);
BENCHMARK(reserve_vec8<vec8::copying::create, vec8::copying::reserve, vec8::copying::add_back>)
    ->Name("bulk/reserve_copying")
    ->Apply(reserve_sizes);
BENCHMARK(reserve_std_vector)->Name("bulk/reserve_std_vector")->Apply(reserve_sizes);

} // namespace
