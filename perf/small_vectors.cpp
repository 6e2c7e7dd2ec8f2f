// SPDX-License-Identifier: MIT
// Many small vectors, as a program holds them: `count` byte strings of
// `length` bytes, each pushed byte by byte, and a copy of every one, all
// alive at once. One container per process, so that each meets a fresh
// allocator and its own peak memory:
//   vec8_small_vectors std|vec8 <length> <count>
// prints one line: the container, the length, the count, the time to build
// them all (ms, monotonic clock, the release afterwards not included) and the
// process's peak resident memory (MiB, getrusage). perf/small-vectors.sh runs
// both containers interleaved and prints medians and ratios.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/resource.h>

#include <vec8/vector.hpp>

namespace {

template <class V> double build(std::size_t length, std::size_t count) {
    std::vector<V> originals;
    std::vector<V> copies;
    originals.reserve(count);
    copies.reserve(count);
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < count; ++i) {
        V v;
        for (std::size_t j = 0; j < length; ++j) {
            v.push_back(static_cast<std::uint8_t>(i + j));
        }
        copies.push_back(v);
        originals.push_back(std::move(v));
    }
    const auto stop = std::chrono::steady_clock::now();
    // Every string is read once, so that nothing of the build is left out.
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += originals[i].back() + copies[i].front();
    }
    std::fprintf(stderr, "checksum %llu\n", static_cast<unsigned long long>(sum));
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s std|vec8 <length> <count>\n", argv[0]);
        return 2;
    }
    const bool is_std = std::strcmp(argv[1], "std") == 0;
    if (!is_std && std::strcmp(argv[1], "vec8") != 0) {
        std::fprintf(stderr, "%s: container std or vec8, not %s\n", argv[0], argv[1]);
        return 2;
    }
    const auto length = static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10));
    const auto count = static_cast<std::size_t>(std::strtoull(argv[3], nullptr, 10));
    const double ms = is_std ? build<std::vector<std::uint8_t>>(length, count)
                             : build<vec8::inplace::vector<std::uint8_t>>(length, count);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s %zu %zu %.1f %.1f\n", argv[1], length, count, ms,
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
