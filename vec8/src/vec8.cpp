// The record's release and the element accessors, shared by both editions.
#include <vec8/vec8.hpp>

#include <cstdlib>

#include <sys/mman.h>

#include "growth.hpp"

namespace vec8 {

namespace {

// Number of positions that can be read: the size, bounded by the storage for
// hand-made records whose size claims more than their capacity.
constexpr std::size_t readable(const Vec8_t& vec) noexcept {
    return vec.size < vec.capacity ? vec.size : vec.capacity;
}

// The last position as the accessors define it: the low 32 bits of the size,
// minus one, in 32-bit signed arithmetic (computed unsigned so that a low half
// of 0x80000000 wraps instead of overflowing).
constexpr std::int32_t last_position(std::size_t size) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(size) - 1U);
}

// True when `position` names a held element inside the storage.
constexpr bool readable_at(const Vec8_t& vec, std::int64_t position) noexcept {
    return position >= 0 && static_cast<std::uint64_t>(position) < readable(vec);
}

} // namespace

void destroy(Vec8_t* vec) noexcept {
    if (vec == nullptr) {
        return;
    }
    std::free(vec->arr);
    vec->arr = nullptr;
}

elem_t at(const Vec8_t* vec, std::int32_t index) noexcept {
    if (vec == nullptr) {
        return -2;
    }
    if (vec->arr == nullptr) {
        return -3;
    }
    if (!readable_at(*vec, index)) {
        return -4;
    }
    return vec->arr[index];
}

elem_t front(const Vec8_t* vec) noexcept {
    if (vec == nullptr) {
        return -2;
    }
    if (vec->arr == nullptr) {
        return -3;
    }
    if (!readable_at(*vec, 0)) {
        return -4;
    }
    return vec->arr[0];
}

elem_t back(const Vec8_t* vec) noexcept {
    if (vec == nullptr) {
        return -1;
    }
    if (vec->arr == nullptr) {
        return -3;
    }
    const std::int64_t last = last_position(vec->size);
    if (!readable_at(*vec, last)) {
        return -4;
    }
    return vec->arr[last];
}

std::int32_t begin(const Vec8_t* vec) noexcept {
    if (vec == nullptr || vec->arr == nullptr || vec->size == 0) {
        return -1;
    }
    return 0;
}

std::int32_t end(const Vec8_t* vec) noexcept {
    if (vec == nullptr || vec->arr == nullptr || vec->size == 0) {
        return -1;
    }
    return last_position(vec->size);
}

std::int32_t empty(const Vec8_t* vec) noexcept {
    return vec != nullptr && vec->size > 0 ? 1 : 0;
}

namespace growth {

void advise_huge_pages(void* block, std::size_t bytes) noexcept {
    constexpr std::uintptr_t huge = std::uintptr_t{2} << 20;
    if (block == nullptr || bytes < 2 * huge) {
        return;
    }
    const auto first = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t start = (first + huge - 1) & ~(huge - 1);
    const std::uintptr_t stop = (first + bytes) & ~(huge - 1);
    if (stop > start) {
        (void)madvise(reinterpret_cast<void*>(start), stop - start, MADV_HUGEPAGE);
    }
}

} // namespace growth

} // namespace vec8
