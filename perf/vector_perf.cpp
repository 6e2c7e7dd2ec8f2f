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
// and the growths without zeroing against the std::vector forms that zero
// first (N = 1 MiB, 10 MiB and 10^8, each kind in a process of its own:
// perf/fill-table.sh):
//   vector/overwrite/std/N       resize(N), then the N bytes copied over it
//   vector/overwrite/vec8/N      resize_and_overwrite(N, op), op copying them
//   vector/read/std/N            resize(N), then read() of N bytes of a file
//                                in the page cache into it
//   vector/read/vec8/N           append_fd(fd, N) into an empty vector: it
//                                grows by doubling as the reads need room
//   vector/read/vec8_sized/N     reserve(N), then append_fd(fd, N)
// kind is std or vec8; every iteration includes the release of what it built
// (except refill's, whose vector lives across iterations). The pmr vectors,
// std::pmr::vector<std::uint8_t> against vec8::pmr::vector<std::uint8_t>,
// for push_back, insert_end and copy up to 10 MiB:
//   pmr/<op>/<kind>/N          on the default resource (operator new)
//   arena/<op>/<kind>/N        on a monotonic arena made for each iteration
//                              over a buffer held by the run
// with kind std_pmr or vec8_pmr. N = 16, 256, 4 KiB,
// 64 KiB, 1 MiB, 10 MiB and 10^8; 10^9 too with --huge (before Google
// Benchmark's flags; 3 GB of memory at its peak). --thp=off, likewise:
// transparent huge pages disabled for the process.
//
// Usual run (a few minutes):
//   vec8_vector_perf --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//                    --benchmark_enable_random_interleaving=true
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory_resource>
#include <string>
#include <vector>

#include <unistd.h>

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

// ---- Growth without zeroing against resize ----------------------------------

void overwrite_std(benchmark::State& state) {
    const std::size_t n = count_of(state);
    const std::uint8_t* const bytes = source(state);
    if (bytes == nullptr) {
        return;
    }
    for (auto _ : state) {
        std_kind v;
        v.resize(n);
        keep(v.data()); // the zero-fill stays, as in code that fills later
        std::memcpy(v.data(), bytes, std::min(n, v.max_size()));
        keep(v.data());
    }
    count_bytes(state);
}

void overwrite_vec8(benchmark::State& state) {
    const std::size_t n = count_of(state);
    const std::uint8_t* const bytes = source(state);
    if (bytes == nullptr) {
        return;
    }
    for (auto _ : state) {
        vec8_kind v;
        v.resize_and_overwrite(n, [bytes](std::uint8_t* p, std::size_t m) {
            std::memcpy(p, bytes, m);
            return m;
        });
        keep(v.data());
    }
    count_bytes(state);
}

// N bytes of the file into vector `V` by `fill(v, fd, n)`, which returns the
// count read; the file rewound outside the timing.
template <class V, class Fill> void read_file(benchmark::State& state, Fill fill) {
    const std::size_t n = count_of(state);
    for (auto _ : state) {
        state.PauseTiming();
        const int fd = vec8::perf::rewound_file(state);
        state.ResumeTiming();
        if (fd < 0) {
            break;
        }
        V v;
        const std::size_t got = fill(v, fd, n);
        keep(v.data());
        if (got != n) {
            state.SkipWithError("a read failed");
            break;
        }
    }
    count_bytes(state);
}

// resize, then read() until n bytes came, as std::vector code reads a file
// of known size.
std::size_t resize_and_read(std_kind& v, int fd, std::size_t n) {
    v.resize(n);
    std::size_t size = 0;
    while (size < n) {
        const ssize_t got = read(fd, v.data() + size, n - size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        size += static_cast<std::size_t>(got);
    }
    return size;
}

std::size_t append_fd(vec8_kind& v, int fd, std::size_t n) {
    return static_cast<std::size_t>(v.append_fd(fd, n));
}

std::size_t reserve_and_append_fd(vec8_kind& v, int fd, std::size_t n) {
    v.reserve(n);
    return static_cast<std::size_t>(v.append_fd(fd, n));
}

void fill_sizes(benchmark::internal::Benchmark* bench) {
    bench->UseRealTime()->Unit(benchmark::kMicrosecond);
    for (const std::int64_t n : {1LL << 20, 10LL << 20, 100'000'000LL}) {
        bench->Arg(n);
    }
}

void register_fills() {
    benchmark::RegisterBenchmark("vector/overwrite/std", overwrite_std)->Apply(fill_sizes);
    benchmark::RegisterBenchmark("vector/overwrite/vec8", overwrite_vec8)->Apply(fill_sizes);
    benchmark::RegisterBenchmark("vector/read/std", [](benchmark::State& state) {
        read_file<std_kind>(state, resize_and_read);
    })->Apply(fill_sizes);
    benchmark::RegisterBenchmark("vector/read/vec8", [](benchmark::State& state) {
        read_file<vec8_kind>(state, append_fd);
    })->Apply(fill_sizes);
    benchmark::RegisterBenchmark("vector/read/vec8_sized", [](benchmark::State& state) {
        read_file<vec8_kind>(state, reserve_and_append_fd);
    })->Apply(fill_sizes);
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
        } else if (std::strcmp(argv[i], "--thp=off") == 0) {
            if (!vec8::perf::disable_huge_pages()) {
                return 1;
            }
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
    register_fills();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
