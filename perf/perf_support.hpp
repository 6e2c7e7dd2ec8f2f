// SPDX-License-Identifier: MIT
// What every vec8_perf source needs around its timed loops: the appended
// bytes, the run's N, the barrier that keeps the result observable, the byte
// count Google Benchmark reports, the source buffer that bulk kinds copy from,
// the file that the kinds reading a descriptor read, and the end of a vec8
// kind's iteration.
#ifndef VEC8_PERF_SUPPORT_HPP
#define VEC8_PERF_SUPPORT_HPP

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <vec8/vec8.hpp>

#include "huge_pages.hpp"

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

// The bytes every bulk kind copies: at least `n` of them, varied, already
// faulted in. One buffer for the whole process, replaced by a larger one when a
// run needs more, so that at most one is held at a time. Null if it cannot be
// had.
inline const elem_t* source_of(std::size_t n) {
    static elem_t* buffer = nullptr;
    static std::size_t held = 0;
    if (n <= held) {
        return buffer;
    }
    std::free(buffer);
    held = 0;
    buffer = static_cast<elem_t*>(std::malloc(n));
    if (buffer == nullptr) {
        return nullptr;
    }
    vec8::storage::advise_huge_pages(buffer, n);
    for (std::size_t i = 0; i < n; ++i) {
        buffer[i] = static_cast<elem_t>(i * 131);
    }
    held = n;
    return buffer;
}

// The source for this run, or null after marking the run as skipped.
inline const elem_t* source_for(benchmark::State& state) {
    const elem_t* bytes = source_of(count_of(state));
    if (bytes == nullptr) {
        state.SkipWithError("cannot allocate the source");
    }
    return bytes;
}

// A file of 100 MB (the largest N that reads one), written once and read
// through the page cache by every kind; unlinked at once, so it goes when the
// process ends. -1 when it cannot be made.
inline int page_cached_file() {
    static int fd = -2;
    if (fd != -2) {
        return fd;
    }
    char name[] = "/tmp/vec8_perf_XXXXXX";
    fd = mkstemp(name);
    if (fd < 0) {
        return fd = -1;
    }
    unlink(name);
    constexpr std::size_t largest = 100'000'000;
    const elem_t* src = source_of(largest);
    std::size_t written = 0;
    while (src != nullptr && written < largest) {
        const ssize_t now = write(fd, src + written, largest - written);
        if (now <= 0) {
            break;
        }
        written += static_cast<std::size_t>(now);
    }
    if (written < largest) {
        close(fd);
        fd = -1;
    }
    return fd;
}

// The file for this run, positioned at its start; -1 after marking the run
// as skipped.
inline int rewound_file(benchmark::State& state) {
    const int fd = page_cached_file();
    if (fd < 0 || lseek(fd, 0, SEEK_SET) != 0) {
        state.SkipWithError("cannot make the file");
        return -1;
    }
    return fd;
}

// The end of every iteration of a vec8 kind: the result kept, then released.
// False, with the run marked as skipped, when it ended short of `n` bytes: a
// growth failed. The record comes by value, so that its address never leaves
// the timed loop.
inline bool released(benchmark::State& state, Vec8_t vec, std::size_t n) {
    keep(vec.arr);
    vec8::destroy(&vec);
    if (vec.size != n) {
        state.SkipWithError("a growth failed");
        return false;
    }
    return true;
}

// The allocator state every benchmark binary runs in, set at the start of
// main; false if it cannot be set. One allocator state for every container at every size: glibc
// raises its mmap threshold each time a mapped block is released, so a benchmark's blocks would
// come from the heap or from fresh mappings depending on what ran before it (std::vector at 1 MiB:
// 259 us after one order, 944 us after another). Fixing the threshold at its starting value turns
// the adjustment off: blocks of 128 KiB and more are mappings of their own, whatever ran first.
inline bool fix_allocator_state() {
    if (mallopt(M_MMAP_THRESHOLD, 128 * 1024) != 1) {
        return false;
    }
    benchmark::AddCustomContext("mmap_threshold", "fixed at 128 KiB");
    return true;
}

// --thp=off of the benchmark binaries: transparent huge pages disabled for
// the whole process, to measure what they bring; false if that cannot be done.
inline bool disable_huge_pages() {
    if (prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0) {
        return false;
    }
    benchmark::AddCustomContext("transparent_huge_pages", "disabled for this process");
    return true;
}

} // namespace vec8::perf

#endif // VEC8_PERF_SUPPORT_HPP
