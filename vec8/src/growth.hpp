// Growth policy and storage helpers shared by both editions. Internal.
#ifndef VEC8_SRC_GROWTH_HPP
#define VEC8_SRC_GROWTH_HPP

#include <cstddef>
#include <cstdint>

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

// Asks the kernel to back a large block (4 MiB or more) with transparent huge
// pages, which cuts the page faults of filling it by a factor of 512. The
// whole pages the block touches are advised, so that a block the allocator
// mapped on its own stays one mapping, which realloc can grow by remapping.
// Small blocks are left alone. Best effort: failure is harmless and ignored.
void advise_huge_pages(void* block, std::size_t bytes) noexcept;

} // namespace vec8::growth

#endif // VEC8_SRC_GROWTH_HPP
