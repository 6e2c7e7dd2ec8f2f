// SPDX-License-Identifier: MIT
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

// A growth failed and the old vector is kept: the reporting form says so.
void growth_failed() noexcept {
    if constexpr (VEC8_REPORT_GROWTH_FAILURE) {
        std::puts("Malloc failed and returned nullptr: Returning old vector");
    }
}

// A new zero-filled block of `capacity` bytes holding the elements of `vec`:
// only the bytes its storage really has, since a hand-made record may claim a
// size above its capacity. Null if it cannot be allocated. The old storage is
// left for the caller to release once it has copied what else it needs from
// it: bytes to append may lie there.
elem_t* moved(const Vec8_t& vec, std::size_t capacity) noexcept {
    const std::size_t held = vec.arr == nullptr ? 0 : vec8::detail::readable(vec);
    return growth::copied_block(vec.arr, held < capacity ? held : capacity, capacity);
}

// The growth of every operation: a block for at least `need` elements, with
// the elements of `vec` moved into it, and its capacity in `capacity`. That is
// the record's own capacity when it has no storage yet and that is enough, else
// the least of the sequence, doubling from its capacity, that holds `need`.
// Null when that capacity does not fit in size_t or cannot be allocated: the
// growth failed (and the reporting form says so).
elem_t* grown_block(const Vec8_t& vec, std::size_t need, std::size_t& capacity) noexcept {
    capacity = vec.capacity;
    if (need > vec.capacity && !grown_capacity(vec.capacity, need, capacity)) {
        growth_failed();
        return nullptr;
    }
    elem_t* block = moved(vec, capacity);
    if (block == nullptr) {
        growth_failed();
    }
    return block;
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
    return growth::zeroed_block(capacity);
}

Vec8_t room_for_one(Vec8_t vec) noexcept {
    if (vec.size == SIZE_MAX) {
        growth_failed();
        return vec;
    }
    std::size_t capacity = 0;
    elem_t* block = grown_block(vec, vec.size + 1, capacity);
    if (block == nullptr) {
        return vec;
    }
    std::free(vec.arr);
    return Vec8_t{block, vec.size, capacity};
}

Vec8_t appended(Vec8_t vec, const elem_t* bytes, std::size_t n) noexcept {
    if (n == 0 || bytes == nullptr || !growth::fits(vec.size, n)) {
        return vec;
    }
    const std::size_t need = vec.size + n;
    if (vec.arr != nullptr && need <= vec.capacity) {
        // memmove: a source inside the storage may run into the bytes written.
        std::memmove(vec.arr + vec.size, bytes, n);
        vec.size = need;
        return vec;
    }
    std::size_t capacity = 0;
    elem_t* block = grown_block(vec, need, capacity);
    if (block == nullptr) {
        return vec;
    }
    // The old block is still there: a source inside it is read before it goes.
    std::memcpy(block + vec.size, bytes, n);
    std::free(vec.arr);
    return Vec8_t{block, need, capacity};
}

void reserved(elem_t*& arr, std::size_t& size, std::size_t& capacity, std::size_t n) noexcept {
    const Vec8_t vec{arr, size, capacity};
    if (n == 0 || (vec.arr != nullptr && n <= vec.capacity)) {
        return;
    }
    std::size_t grown = 0;
    elem_t* block = grown_block(vec, n, grown);
    if (block == nullptr) {
        return;
    }
    std::free(vec.arr);
    arr = block;
    capacity = grown;
}

Vec8_t shrunk(Vec8_t vec) noexcept {
    std::size_t capacity = 0;
    if (!growth::shrunk_capacity(vec, initial_capacity, capacity)) {
        return vec;
    }
    // Not a growth: a failure here is silent in both forms.
    elem_t* block = moved(vec, capacity);
    if (block == nullptr) {
        return vec;
    }
    std::free(vec.arr);
    return Vec8_t{block, vec.size, capacity};
}

} // namespace detail

} // namespace vec8::copying
