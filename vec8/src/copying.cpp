// Copying edition: a full vector is replaced by a new one of twice the
// capacity. This source builds both forms of the edition: with
// VEC8_REPORT_GROWTH_FAILURE defined to 1, a growth that cannot allocate writes
// one line to standard output; otherwise the library is silent.
#include <vec8/copying.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "growth.hpp"

#ifndef VEC8_REPORT_GROWTH_FAILURE
#define VEC8_REPORT_GROWTH_FAILURE 0
#endif

namespace vec8::copying {

namespace {

constexpr std::size_t initial_capacity = 4;

// A capacity below 4 starts over at 4; every other capacity doubles.
constexpr bool grown_capacity(std::size_t capacity, std::size_t need, std::size_t& out) noexcept {
    return growth::next_capacity(capacity, initial_capacity, initial_capacity, need, out);
}

elem_t* allocate_zeroed(std::size_t bytes) noexcept {
    auto* block = static_cast<elem_t*>(std::calloc(bytes, 1));
    growth::advise_huge_pages(block, bytes);
    return block;
}

// The old vector is kept when growth fails; the reporting form says so.
Vec8_t growth_failed(const Vec8_t& vec) noexcept {
    if constexpr (VEC8_REPORT_GROWTH_FAILURE) {
        std::puts("Malloc failed and returned nullptr: Returning old vector");
    }
    return vec;
}

} // namespace

namespace detail {

elem_t* create_storage(const Vec8_t* from, std::size_t& size, std::size_t& capacity) noexcept {
    size = 0;
    capacity = initial_capacity;
    if (from != nullptr) {
        const std::size_t grown_size = from->size == 0 ? 0 : from->size + 1;
        if (from->size == SIZE_MAX || !grown_capacity(from->capacity, grown_size, capacity)) {
            capacity = 0;
            return nullptr;
        }
        size = grown_size;
    }
    return allocate_zeroed(capacity);
}

Vec8_t add_back_slow(Vec8_t vec, elem_t value) noexcept {
    // A record with room but no storage (a failed create, a destroyed or
    // hand-made record) gets storage of its own capacity; a full one doubles.
    std::size_t capacity = vec.capacity;
    if (vec.size >= vec.capacity &&
        (vec.size == SIZE_MAX || !grown_capacity(vec.capacity, vec.size + 1, capacity))) {
        return growth_failed(vec);
    }
    elem_t* block = allocate_zeroed(capacity);
    if (block == nullptr) {
        return growth_failed(vec);
    }
    if (vec.arr != nullptr) {
        // Only the bytes the old storage really has are copied: a hand-made
        // record may claim a size above its capacity.
        std::memcpy(block, vec.arr, vec.size < vec.capacity ? vec.size : vec.capacity);
        std::free(vec.arr);
    }
    block[vec.size] = value;
    return Vec8_t{block, vec.size + 1, capacity};
}

} // namespace detail

} // namespace vec8::copying
