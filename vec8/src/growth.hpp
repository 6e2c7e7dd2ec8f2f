// SPDX-License-Identifier: MIT
// Growth policy and storage helpers shared by both editions. Internal.
#ifndef VEC8_SRC_GROWTH_HPP
#define VEC8_SRC_GROWTH_HPP

#include <cstddef>
#include <cstdint>

#include <vec8/vec8.h>

namespace vec8::growth {

using elem_t = std::int8_t;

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

// Every block below comes from the process's allocator (vec8_set_allocator)
// and goes back to it; sizes are capacities. Null means the allocation failed.

// A new block of `bytes` bytes, all zero, huge pages requested as below; null
// when it cannot be allocated.
elem_t* zeroed_block(std::size_t bytes) noexcept;

// A new block of `bytes` bytes whose contents are whatever the allocator
// gives (huge pages requested as below); null when it cannot be allocated.
elem_t* new_block(std::size_t bytes) noexcept;

// A new block of `bytes` bytes that starts with the `held` bytes at `from`
// (held <= bytes; `from` may be null when held is 0) and is zero after them;
// null when it cannot be allocated. Only the part that is not copied is
// zeroed.
elem_t* copied_block(const elem_t* from, std::size_t held, std::size_t bytes) noexcept;

// The block `block` of `old_bytes` bytes moved or grown to `new_bytes` bytes,
// its first min(old_bytes, new_bytes) bytes kept; null, with the old block
// untouched, when it cannot be allocated.
elem_t* resized_block(elem_t* block, std::size_t old_bytes, std::size_t new_bytes) noexcept;

// Gives `block` (of `bytes` bytes; null is ignored) back to the allocator.
void release_block(elem_t* block, std::size_t bytes) noexcept;

// Asks the kernel to back a large block (4 MiB to 1 GiB) with transparent huge
// pages, which cuts the page faults of filling it by a factor of 512; the C
// library's allocator (allocator.cpp) advises every block it hands out. The
// whole pages the block touches are advised, so that a block the allocator
// mapped on its own stays one mapping, which realloc can grow by remapping.
// Small blocks are left alone, and so are blocks above 1 GiB, which mostly
// land on memory the kernel must fetch anew, where huge pages fault in slower
// than small ones. Best effort: failure is harmless and ignored.
void advise_huge_pages(void* block, std::size_t bytes) noexcept;

} // namespace vec8::growth

#endif // VEC8_SRC_GROWTH_HPP
