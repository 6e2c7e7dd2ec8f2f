// SPDX-License-Identifier: MIT
// What the std::vector companions of the benchmarks share: the counterparts of
// the library's create and destroy. A companion appends with push_back where
// its benchmark calls add_back; the rest of each program is written out in its
// own source, phase by phase, so that the two can be read side by side.
//
// The companions exist only to be measured against their benchmarks
// (scripts/compare-std.py). They print the same report lines, with the
// vector's own size and capacity, and they do not survive a failed growth:
// push_back throws std::bad_alloc, which ends the process.
#ifndef VEC8_BENCH_STD_COMPANION_HPP
#define VEC8_BENCH_STD_COMPANION_HPP

#include <cstddef>
#include <cstdint>
#include <vector>

namespace companion {

using bytes = std::vector<std::int8_t>;

// The counterpart of create(nullptr): an empty vector holding the edition's
// first capacity (4 bytes copying, 1024 in place), so that its growths go
// through the same capacities and the report lines read the same.
inline bytes created(std::size_t first_capacity) {
    bytes vec;
    vec.reserve(first_capacity);
    return vec;
}

// The counterpart of destroy: hands the storage back at once.
inline void release(bytes& vec) {
    bytes().swap(vec);
}

// The first capacity of each edition.
constexpr std::size_t copying_first = 4;
constexpr std::size_t inplace_first = 1024;

} // namespace companion

#endif // VEC8_BENCH_STD_COMPANION_HPP
