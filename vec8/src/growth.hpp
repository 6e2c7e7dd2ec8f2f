// SPDX-License-Identifier: MIT
// The growth policy both editions share: the capacity sequence, the capacity
// shrink_to_fit returns to, whether a size still fits in size_t, and where a
// source lies in the storage a growth may move. Internal.
#ifndef VEC8_SRC_GROWTH_HPP
#define VEC8_SRC_GROWTH_HPP

#include <cstddef>
#include <cstdint>

#include <vec8/vec8.h>

namespace vec8::growth {

// The capacity a vector grows to. A capacity below `small` starts over at
// `initial`; any other doubles. The result is doubled again until it is at
// least `need`. Returns false, leaving `out` alone, when the next value would
// not fit in size_t: such a growth cannot allocate.
constexpr bool next_capacity(std::size_t capacity, std::size_t small, std::size_t initial,
                             std::size_t need, std::size_t& out) noexcept {
    constexpr std::size_t half_max = SIZE_MAX / 2;
    std::size_t next = initial;
    if (capacity >= small) {
        if (capacity > half_max) {
            return false;
        }
        next = capacity * 2;
    }
    while (next < need) {
        if (next > half_max) {
            return false;
        }
        next *= 2;
    }
    out = next;
    return true;
}

// The capacity shrink_to_fit moves a vector to: the least initial * 2^k that
// holds its size. False when there is nothing to shrink: no storage, or a
// capacity already at or below that.
constexpr bool shrunk_capacity(const Vec8_t& vec, std::size_t initial, std::size_t& out) noexcept {
    return vec.arr != nullptr && next_capacity(0, 1, initial, vec.size, out) && out < vec.capacity;
}

// Where `bytes` lies inside the storage of `vec`, its offset there (so that a
// source that moves with the storage can be found again); none when it lies
// outside. Compared as addresses: the pointers need not name one array.
struct Source {
    bool inside = false;
    std::size_t offset = 0;
};
inline Source locate(const Vec8_t& vec, const void* bytes) noexcept {
    const auto at = reinterpret_cast<std::uintptr_t>(bytes);
    const auto first = reinterpret_cast<std::uintptr_t>(vec.arr);
    if (vec.arr == nullptr || at < first || at - first >= vec.capacity) {
        return {};
    }
    return {true, at - first};
}

// True when `n` more elements fit after `size` in size_t.
constexpr bool fits(std::size_t size, std::size_t n) noexcept {
    return n <= SIZE_MAX - size;
}

} // namespace vec8::growth

#endif // VEC8_SRC_GROWTH_HPP
