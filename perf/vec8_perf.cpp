// SPDX-License-Identifier: MIT
// Speed of the byte vectors against the standard containers, side by side in
// one run:
//   append/<kind>/N   N appends to a new, empty vector, then its release, for
//                     both editions, std::vector<int8_t> and std::string (no
//                     reserve), and the write limit: one memset of N bytes
//                     into a fresh block, huge pages requested as the library
//                     requests them; N = 16, 256, 4 KiB, 64 KiB, 1 MiB,
//                     10 MiB, 10^8 and 10^9
//   erase_front/...   removal at index 0 of a 500000-byte vector
//   clear/...         zeroing 10^6 held bytes
//
// Every timed iteration of an append benchmark includes the release of what it
// built (destroy, the destructor, free), so the page faults and unmapping of
// each kind are counted alike. The allocator's mmap threshold is fixed (see
// main), so every kind meets the same allocator state at every size.
//
// Extra flag, before Google Benchmark's own: --thp=off disables transparent
// huge pages for the whole process (prctl), to measure what they bring.
//
// Usual run: --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include <vec8/copying.hpp>
#include <vec8/inplace.hpp>

#include "huge_pages.hpp"
#include "perf_support.hpp"

namespace {

using vec8::elem_t;
using vec8::Vec8_t;

using vec8::perf::byte_at;
using vec8::perf::count_bytes;
using vec8::perf::count_of;
using vec8::perf::keep;

// ---- Appending -------------------------------------------------------------

// One edition, through its own create and add_back, exactly as a program
// writes the loop: vec = add_back(&vec, x).
template <Vec8_t (*create)(const Vec8_t*) noexcept, Vec8_t (*add_back)(Vec8_t*, elem_t) noexcept>
void append_vec8(benchmark::State& state) {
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

// std::vector<int8_t> and std::string, each grown by push_back alone.
template <typename Container> void append_std(benchmark::State& state) {
    const std::size_t n = count_of(state);
    for (auto _ : state) {
        Container bytes;
        for (std::size_t i = 0; i < n; ++i) {
            bytes.push_back(static_cast<typename Container::value_type>(byte_at(i)));
        }
        keep(bytes.data());
    }
    count_bytes(state);
}

// The write limit: the cost of putting N bytes into fresh memory at all.
void append_memset(benchmark::State& state) {
    const std::size_t n = count_of(state);
    for (auto _ : state) {
        void* block = std::malloc(n);
        if (block == nullptr) {
            state.SkipWithError("malloc failed");
            break;
        }
        vec8::storage::advise_huge_pages(block, n);
        // 1, not 0: malloc followed by memset of 0 may be folded into calloc.
        std::memset(block, 1, n);
        keep(block);
        std::free(block);
    }
    count_bytes(state);
}

// The size sweep: a vector that never grows (16 bytes), sizes the allocator
// serves from its heap, sizes that get mappings of their own (above its mmap
// threshold, which moves between 128 KiB and 32 MiB as blocks are released),
// and the huge-page sizes up to 10^9. Nanoseconds, so that the small sizes
// keep their figures.
void append_sizes(benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kNanosecond)->UseRealTime();
    for (const std::int64_t n : {16LL, 256LL, 4LL << 10, 64LL << 10, 1LL << 20, 10LL << 20,
                                 100'000'000LL, 1'000'000'000LL}) {
        bench->Arg(n);
    }
}

BENCHMARK(append_vec8<vec8::inplace::create, vec8::inplace::add_back>)
    ->Name("append/inplace")
    ->Apply(append_sizes);
BENCHMARK(append_vec8<vec8::copying::create, vec8::copying::add_back>)
    ->Name("append/copying")
    ->Apply(append_sizes);
BENCHMARK(append_std<std::vector<std::int8_t>>)->Name("append/std_vector")->Apply(append_sizes);
BENCHMARK(append_std<std::string>)->Name("append/std_string")->Apply(append_sizes);
BENCHMARK(append_memset)->Name("append/memset_limit")->Apply(append_sizes);

// ---- Removal at the front --------------------------------------------------

constexpr std::int32_t erase_size = 500'000;

// Each iteration removes the first byte and appends one at the back, so every
// removal sees a 500000-byte vector; the append costs a few nanoseconds of the
// tens of microseconds a removal moves.
void erase_front_inplace(benchmark::State& state) {
    Vec8_t vec = vec8::inplace::create(nullptr);
    for (std::int32_t i = 0; i < erase_size; ++i) {
        vec = vec8::inplace::add_back(&vec, byte_at(static_cast<std::size_t>(i)));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(vec8::inplace::erase(&vec, 0));
        vec = vec8::inplace::add_back(&vec, 1);
        benchmark::ClobberMemory();
    }
    vec8::destroy(&vec);
}

void erase_front_std_vector(benchmark::State& state) {
    std::vector<std::int8_t> bytes;
    for (std::int32_t i = 0; i < erase_size; ++i) {
        bytes.push_back(byte_at(static_cast<std::size_t>(i)));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(bytes.erase(bytes.begin()));
        bytes.push_back(1);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(erase_front_inplace)->Name("erase_front/inplace")->Unit(benchmark::kMicrosecond);
BENCHMARK(erase_front_std_vector)->Name("erase_front/std_vector")->Unit(benchmark::kMicrosecond);

// ---- Clearing --------------------------------------------------------------

constexpr std::size_t clear_size = 1'000'000;

// clear leaves size 0; the record's size is set back by hand before each
// clear, so every iteration zeroes all 10^6 bytes again.
void clear_inplace(benchmark::State& state) {
    Vec8_t vec = vec8::inplace::create(nullptr);
    for (std::size_t i = 0; i < clear_size; ++i) {
        vec = vec8::inplace::add_back(&vec, byte_at(i));
    }
    for (auto _ : state) {
        vec.size = clear_size;
        benchmark::DoNotOptimize(vec8::inplace::clear(&vec));
        benchmark::ClobberMemory();
    }
    vec8::destroy(&vec);
}

void clear_std_fill(benchmark::State& state) {
    std::vector<std::int8_t> bytes(clear_size);
    for (std::size_t i = 0; i < clear_size; ++i) {
        bytes[i] = byte_at(i);
    }
    for (auto _ : state) {
        std::fill(bytes.begin(), bytes.end(), std::int8_t{0});
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(clear_inplace)->Name("clear/inplace")->Unit(benchmark::kMicrosecond);
BENCHMARK(clear_std_fill)->Name("clear/std_fill")->Unit(benchmark::kMicrosecond);

// Takes --thp=off out of the arguments; true when it was there.
bool take_thp_off(int& argc, char** argv) {
    bool off = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--thp=off") {
            off = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return off;
}

} // namespace

int main(int argc, char** argv) {
    if (take_thp_off(argc, argv) && !vec8::perf::disable_huge_pages()) {
        return 1;
    }
    if (!vec8::perf::fix_allocator_state()) {
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
