// SPDX-License-Identifier: MIT
// Speed of the operations at a program's boundary against their nearest
// standard equivalents (linked into vec8_perf):
//   boundary/reserve_exact_<edition>/N  reserve_exact(N) on an empty record,
//                                       then one append of N bytes
//   boundary/reserve_exact_inplace_created/N  the same after create(nullptr)
//   boundary/reserve_inplace/N          the same with reserve(N): the
//                                       capacity of the doubling sequence
//   boundary/reserve_std_vector/N       std::vector::reserve(N), then one
//                                       insert of the N bytes
//   boundary/spare_commit/N             reserve_exact(N), N bytes written into
//                                       spare(), commit(N)
//   boundary/resize_overwrite_std_vector/N  resize(N) (zero-filled), then
//                                       the N bytes written over it
//   boundary/<either of those>_reused/N  the same into storage kept from the
//                                       last iteration: the write alone
//   boundary/append_fd_<shape>/N        N bytes of a file in the page cache
//                                       read into an in-place vector:
//                                       `grow` from empty by doubling,
//                                       `sized` after reserve_exact(N)
//   boundary/read_std_vector_<shape>/N  read() into a std::vector: `grow`
//                                       resizes by doubling as a program
//                                       does, `sized` after resize(N)
//
// Every kind but the _reused ones starts each iteration from nothing and
// releases what it built, so allocation and first touch of the pages are in
// the figure. Each pair
// must be compared in the same allocator state (glibc's mmap threshold moves
// after the first release of a large block): run one kind per process, as
// perf/boundary-table.sh does.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <vec8/copying.hpp>
#include <vec8/inplace.hpp>

#include "perf_support.hpp"

namespace {

using vec8::elem_t;
using vec8::Vec8_t;

using vec8::perf::count_bytes;
using vec8::perf::count_of;
using vec8::perf::keep;
using vec8::perf::page_cached_file;
using vec8::perf::released;
using vec8::perf::rewound_file;
using vec8::perf::source_for;

// ---- Reserve, then fill -----------------------------------------------------

// No storage at first: the empty record, whose first storage is zero-filled,
// or create(nullptr)'s 1024 bytes, which the reserve reallocates.
Vec8_t empty_record(const Vec8_t*) noexcept {
    return Vec8_t{nullptr, 0, 0};
}

template <Vec8_t (*reserve)(Vec8_t*, std::size_t) noexcept,
          Vec8_t (*append)(Vec8_t*, const void*, std::size_t) noexcept,
          Vec8_t (*start)(const Vec8_t*) noexcept = empty_record>
void reserve_vec8(benchmark::State& state) {
    const std::size_t n = count_of(state);
    const elem_t* src = source_for(state);
    if (src == nullptr) {
        return;
    }
    for (auto _ : state) {
        Vec8_t vec = start(nullptr);
        vec = reserve(&vec, n);
        vec = append(&vec, src, n);
        if (!released(state, vec, n)) {
            break;
        }
    }
    count_bytes(state);
}

// The copying edition's results replace the vector: reserve_exact is
// [[nodiscard]] there, so it comes in through a function of the same shape.
Vec8_t copying_reserve_exact(Vec8_t* vec, std::size_t n) noexcept {
    return vec8::copying::reserve_exact(vec, n);
}

void reserve_std_vector(benchmark::State& state) {
    const std::size_t n = count_of(state);
    const elem_t* src = source_for(state);
    if (src == nullptr) {
        return;
    }
    for (auto _ : state) {
        std::vector<elem_t> bytes;
        bytes.reserve(n);
        bytes.insert(bytes.end(), src, src + n);
        keep(bytes.data());
    }
    count_bytes(state);
}

// ---- A producer writing N bytes ---------------------------------------------

void spare_commit(benchmark::State& state) {
    const std::size_t n = count_of(state);
    const elem_t* src = source_for(state);
    if (src == nullptr) {
        return;
    }
    for (auto _ : state) {
        Vec8_t vec{nullptr, 0, 0};
        vec = vec8::inplace::reserve_exact(&vec, n);
        const std::span<elem_t> room = vec8::spare(&vec);
        if (room.size() >= n) {
            std::memcpy(room.data(), src, n);
            (void)vec8::commit(&vec, n);
        }
        if (!released(state, vec, n)) {
            break;
        }
    }
    count_bytes(state);
}

void resize_overwrite_std_vector(benchmark::State& state) {
    const std::size_t n = count_of(state);
    const elem_t* src = source_for(state);
    if (src == nullptr) {
        return;
    }
    for (auto _ : state) {
        std::vector<elem_t> out;
        out.resize(n);
        keep(out.data()); // the zero-fill is not optimised into the copy
        std::memcpy(out.data(), src, n);
        keep(out.data());
    }
    count_bytes(state);
}

// The same with the storage kept from one iteration to the next, as a
// producer loop refills one buffer: only the write, and the zero-fill that
// resize adds, are timed. The record is plain data; size 0 empties it without
// the zeroing that clear and resize do.
void spare_commit_reused(benchmark::State& state) {
    const std::size_t n = count_of(state);
    const elem_t* src = source_for(state);
    if (src == nullptr) {
        return;
    }
    Vec8_t vec = vec8::inplace::create(nullptr);
    vec = vec8::inplace::reserve_exact(&vec, n);
    for (auto _ : state) {
        vec.size = 0;
        const std::span<elem_t> room = vec8::spare(&vec);
        if (room.size() < n) {
            state.SkipWithError("a growth failed");
            break;
        }
        std::memcpy(room.data(), src, n);
        (void)vec8::commit(&vec, n);
        keep(vec.arr);
    }
    vec8::destroy(&vec);
    count_bytes(state);
}

void resize_overwrite_std_vector_reused(benchmark::State& state) {
    const std::size_t n = count_of(state);
    const elem_t* src = source_for(state);
    if (src == nullptr) {
        return;
    }
    std::vector<elem_t> out;
    out.reserve(n);
    for (auto _ : state) {
        out.clear();
        out.resize(n);
        keep(out.data());
        // n bytes: g++ sees no bound on n here and would warn that the copy
        // may pass the largest object.
        std::memcpy(out.data(), src, std::min(n, out.max_size()));
        keep(out.data());
    }
    count_bytes(state);
}

// ---- Reading a file descriptor ----------------------------------------------

template <bool sized> void append_fd(benchmark::State& state) {
    const std::size_t n = count_of(state);
    const int fd = page_cached_file();
    for (auto _ : state) {
        state.PauseTiming();
        const bool rewound = rewound_file(state) >= 0;
        state.ResumeTiming();
        if (!rewound) {
            break;
        }
        Vec8_t vec{nullptr, 0, 0};
        if (sized) {
            vec = vec8::inplace::reserve_exact(&vec, n);
        }
        (void)vec8::inplace::append_fd(&vec, fd, n);
        if (!released(state, vec, n)) {
            break;
        }
    }
    count_bytes(state);
}

// read() into a std::vector up to `n` bytes, as rle_std_vector.cpp reads:
// resized to its capacity or doubled when full, and cut to what was read.
template <bool sized> void read_std_vector(benchmark::State& state) {
    const std::size_t n = count_of(state);
    const int fd = page_cached_file();
    for (auto _ : state) {
        state.PauseTiming();
        const bool rewound = rewound_file(state) >= 0;
        state.ResumeTiming();
        if (!rewound) {
            break;
        }
        std::vector<elem_t> bytes;
        if (sized) {
            bytes.resize(n);
        }
        std::size_t size = 0;
        while (size < n) {
            if (size == bytes.size()) {
                bytes.resize(std::min(n, size < 1024 ? std::size_t{1024} : 2 * size));
            }
            const ssize_t got = read(fd, bytes.data() + size, bytes.size() - size);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            size += static_cast<std::size_t>(got);
        }
        bytes.resize(size);
        keep(bytes.data());
        if (size != n) {
            state.SkipWithError("a read failed");
            break;
        }
    }
    count_bytes(state);
}

// 4 KiB, 1 MiB, the 16.8 MB of a large image, 100 MB.
void boundary_sizes(benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kMicrosecond)->UseRealTime();
    for (const std::int64_t n : {4096LL, 1LL << 20, 16'800'000LL, 100'000'000LL}) {
        bench->Arg(n);
    }
}

BENCHMARK(reserve_vec8<vec8::inplace::reserve_exact, vec8::inplace::append>)
    ->Name("boundary/reserve_exact_inplace")
    ->Apply(boundary_sizes);
BENCHMARK(reserve_vec8<vec8::inplace::reserve_exact, vec8::inplace::append, vec8::inplace::create>)
    ->Name("boundary/reserve_exact_inplace_created")
    ->Apply(boundary_sizes);
BENCHMARK(reserve_vec8<copying_reserve_exact, vec8::copying::append>)
    ->Name("boundary/reserve_exact_copying")
    ->Apply(boundary_sizes);
BENCHMARK(reserve_vec8<vec8::inplace::reserve, vec8::inplace::append>)
    ->Name("boundary/reserve_inplace")
    ->Apply(boundary_sizes);
BENCHMARK(reserve_std_vector)->Name("boundary/reserve_std_vector")->Apply(boundary_sizes);
BENCHMARK(spare_commit)->Name("boundary/spare_commit")->Apply(boundary_sizes);
BENCHMARK(resize_overwrite_std_vector)
    ->Name("boundary/resize_overwrite_std_vector")
    ->Apply(boundary_sizes);
BENCHMARK(spare_commit_reused)->Name("boundary/spare_commit_reused")->Apply(boundary_sizes);
BENCHMARK(resize_overwrite_std_vector_reused)
    ->Name("boundary/resize_overwrite_std_vector_reused")
    ->Apply(boundary_sizes);
BENCHMARK(append_fd<false>)->Name("boundary/append_fd_grow")->Apply(boundary_sizes);
BENCHMARK(append_fd<true>)->Name("boundary/append_fd_sized")->Apply(boundary_sizes);
BENCHMARK(read_std_vector<false>)->Name("boundary/read_std_vector_grow")->Apply(boundary_sizes);
BENCHMARK(read_std_vector<true>)->Name("boundary/read_std_vector_sized")->Apply(boundary_sizes);

} // namespace
