// SPDX-License-Identifier: MIT
// Speed of vec8::inplace::vector<std::uint8_t> against std::vector<std::uint8_t>,
// side by side in one run, both meeting the same allocator state (the mmap
// threshold fixed, as in vec8_perf):
//   vector/push_back/<kind>/N  N push_backs into a new, empty vector
//   vector/insert_end/<kind>/N insert(end(), first, last) of N bytes into a
//                              new vector
//   vector/resize/<kind>/N     resize(N) of a new vector, then every byte
//                              overwritten through operator[]
//   vector/copy/<kind>/N       copy construction from a vector of N bytes
//   vector/refill/<kind>/N     clear() and N push_backs into a vector that
//                              already has the storage (reused)
//   vector/resize_within/<kind>/N
//                              resize(N) and resize(N + 2) of a vector that
//                              already has the storage: growths within the
//                              capacity, as a decoder into a reused vector
// kind is std or vec8; every iteration includes the release of what it built
// (except refill's, whose vector lives across iterations). The pmr vectors,
// std::pmr::vector<std::uint8_t> against vec8::pmr::vector<std::uint8_t>,
// for push_back, insert_end and copy up to 10 MiB:
//   pmr/<op>/<kind>/N          on the default resource (operator new)
//   arena/<op>/<kind>/N        on a monotonic arena made for each iteration
//                              over a buffer held by the run
// with kind std_pmr or vec8_pmr. N = 16, 256, 4 KiB,
// 64 KiB, 1 MiB, 10 MiB and 10^8; 10^9 too with --huge (before Google
// Benchmark's flags; 3 GB of memory at its peak).
//
// Usual run (a few minutes):
//   vec8_vector_perf --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//                    --benchmark_enable_random_interleaving=true
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory_resource>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <vec8/vector.hpp>

#include "perf_support.hpp"

namespace {

using vec8::perf::count_bytes;
using vec8::perf::count_of;
using vec8::perf::keep;

using std_kind = std::vector<std::uint8_t>;
using vec8_kind = vec8::inplace::vector<std::uint8_t>;

constexpr std::uint8_t byte_at(std::size_t i) noexcept {
    return static_cast<std::uint8_t>(i);
}

const std::uint8_t* source(benchmark::State& state) {
    return reinterpret_cast<const std::uint8_t*>(vec8::perf::source_for(state));
}

template <class V> void push_back(benchmark::State& state) {
    const std::size_t n = count_of(state);
    for (auto _ : state) {
        V v;
        for (std::size_t i = 0; i < n; ++i) {
            v.push_back(byte_at(i));
        }
        keep(v.data());
    }
    count_bytes(state);
}

template <class V> void insert_end(benchmark::State& state) {
    const std::size_t n = count_of(state);
    const std::uint8_t* const bytes = source(state);
    if (bytes == nullptr) {
        return;
    }
    for (auto _ : state) {
        V v;
        v.insert(v.end(), bytes, bytes + n);
        keep(v.data());
    }
    count_bytes(state);
}

template <class V> void resize(benchmark::State& state) {
    const std::size_t n = count_of(state);
    for (auto _ : state) {
        V v;
        v.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            v[i] = byte_at(i);
        }
        keep(v.data());
    }
    count_bytes(state);
}

template <class V> void copy(benchmark::State& state) {
    const std::size_t n = count_of(state);
    const std::uint8_t* const bytes = source(state);
    if (bytes == nullptr) {
        return;
    }
    const V from(bytes, bytes + n);
    for (auto _ : state) {
        const V v(from);
        keep(v.data());
    }
    count_bytes(state);
}

template <class V> void refill(benchmark::State& state) {
    const std::size_t n = count_of(state);
    V v;
    v.reserve(n);
    for (auto _ : state) {
        v.clear();
        for (std::size_t i = 0; i < n; ++i) {
            v.push_back(byte_at(i));
        }
        keep(v.data());
    }
    count_bytes(state);
}

template <class V> void resize_within(benchmark::State& state) {
    const std::size_t n = count_of(state);
    V v;
    v.reserve(n + 2);
    for (auto _ : state) {
        v.resize(n);
        keep(v.data());
        v.resize(n + 2);
        keep(v.data());
    }
    count_bytes(state);
}

// The pmr runs: each iteration's vectors on `resource()`, which is the
// default resource, or a monotonic arena over one buffer of the run.
using std_pmr_kind = std::pmr::vector<std::uint8_t>;
using vec8_pmr_kind = vec8::pmr::vector<std::uint8_t>;

template <class V, bool arena, class Op> void on_resource(benchmark::State& state, Op op) {
    const std::size_t n = count_of(state);
    std::vector<unsigned char> buffer(arena ? 4 * n + 4096 : 0);
    for (auto _ : state) {
        std::pmr::monotonic_buffer_resource pool(buffer.data(), buffer.size());
        std::pmr::memory_resource* const r = arena ? static_cast<std::pmr::memory_resource*>(&pool)
                                                   : std::pmr::get_default_resource();
        op(n, r);
    }
    count_bytes(state);
}

template <class V, bool arena> void pmr_push_back(benchmark::State& state) {
    on_resource<V, arena>(state, [](std::size_t n, std::pmr::memory_resource* r) {
        V v(r);
        for (std::size_t i = 0; i < n; ++i) {
            v.push_back(byte_at(i));
        }
        keep(v.data());
    });
}

template <class V, bool arena> void pmr_insert_end(benchmark::State& state) {
    const std::uint8_t* const bytes = source(state);
    if (bytes == nullptr) {
        return;
    }
    on_resource<V, arena>(state, [bytes](std::size_t n, std::pmr::memory_resource* r) {
        V v(r);
        v.insert(v.end(), bytes, bytes + n);
        keep(v.data());
    });
}

template <class V, bool arena> void pmr_copy(benchmark::State& state) {
    const std::uint8_t* const bytes = source(state);
    if (bytes == nullptr) {
        return;
    }
    const V from(bytes, bytes + count_of(state));
    on_resource<V, arena>(state, [&from](std::size_t /*n*/, std::pmr::memory_resource* r) {
        const V v(from, r);
        keep(v.data());
    });
}

void pmr_sizes(benchmark::internal::Benchmark* bench) {
    bench->UseRealTime();
    for (const std::int64_t n : {16LL, 256LL, 4096LL, 65536LL, 1LL << 20, 10LL << 20}) {
        bench->Arg(n);
    }
}

template <class V> void register_pmr_kind(const char* kind) {
    const std::string k(kind);
    for (const bool arena : {false, true}) {
        const std::string where = arena ? "arena/" : "pmr/";
        benchmark::RegisterBenchmark((where + "push_back/" + k).c_str(),
                                     arena ? pmr_push_back<V, true> : pmr_push_back<V, false>)
            ->Apply(pmr_sizes);
        benchmark::RegisterBenchmark((where + "insert_end/" + k).c_str(),
                                     arena ? pmr_insert_end<V, true> : pmr_insert_end<V, false>)
            ->Apply(pmr_sizes);
        benchmark::RegisterBenchmark((where + "copy/" + k).c_str(),
                                     arena ? pmr_copy<V, true> : pmr_copy<V, false>)
            ->Apply(pmr_sizes);
    }
}

bool huge = false;

void sizes(benchmark::internal::Benchmark* bench) {
    bench->UseRealTime();
    for (const std::int64_t n :
         {16LL, 256LL, 4096LL, 65536LL, 1LL << 20, 10LL << 20, 100'000'000LL}) {
        bench->Arg(n);
    }
    if (huge) {
        bench->Arg(1'000'000'000LL);
    }
}

template <class V> void register_kind(const char* kind) {
    const std::string k(kind);
    benchmark::RegisterBenchmark(("vector/push_back/" + k).c_str(), push_back<V>)->Apply(sizes);
    benchmark::RegisterBenchmark(("vector/insert_end/" + k).c_str(), insert_end<V>)->Apply(sizes);
    benchmark::RegisterBenchmark(("vector/resize/" + k).c_str(), resize<V>)->Apply(sizes);
    benchmark::RegisterBenchmark(("vector/copy/" + k).c_str(), copy<V>)->Apply(sizes);
    benchmark::RegisterBenchmark(("vector/refill/" + k).c_str(), refill<V>)->Apply(sizes);
    benchmark::RegisterBenchmark(("vector/resize_within/" + k).c_str(), resize_within<V>)
        ->Apply(sizes);
}

} // namespace

int main(int argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--huge") == 0) {
            huge = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (!vec8::perf::fix_allocator_state()) {
        return 1;
    }
    register_kind<std_kind>("std");
    register_kind<vec8_kind>("vec8");
    register_pmr_kind<std_pmr_kind>("std_pmr");
    register_pmr_kind<vec8_pmr_kind>("vec8_pmr");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
