// SPDX-License-Identifier: MIT
// Copying edition: a full vector is replaced by a new one of twice the
// capacity. The C functions of <vec8/vec8.h> that the C++ layer calls as well.
// This source builds both forms of the edition: with VEC8_REPORT_GROWTH_FAILURE
// defined to 1, a growth that cannot allocate writes one line to standard
// output; otherwise the library is silent.
#include <vec8/vec8.h>

#include <cstddef>
#include <cstdint>

#include <cstdio>
#include <cstring>

#include "blocks.hpp"
#include "growth.hpp"

#ifndef VEC8_REPORT_GROWTH_FAILURE
#define VEC8_REPORT_GROWTH_FAILURE 0
#endif

namespace {

using vec8::storage::elem_t;

constexpr std::size_t initial_capacity = 4;

constexpr vec8_impl_outcome done(const Vec8_t& vec) noexcept {
    return vec8_impl_outcome{vec, 1};
}
constexpr vec8_impl_outcome refused(const Vec8_t& vec) noexcept {
    return vec8_impl_outcome{vec, 0};
}

// A capacity below 4 starts over at 4; every other capacity doubles.
constexpr bool grown_capacity(std::size_t capacity, std::size_t need, std::size_t& out) noexcept {
    return vec8::growth::next_capacity(capacity, initial_capacity, initial_capacity, need, out);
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
elem_t* copy_of_elements(const Vec8_t& vec, std::size_t capacity) noexcept {
    const std::size_t held = vec.arr == nullptr ? 0 : vec8_impl_readable(&vec);
    return vec8::storage::copied_block(vec.arr, held < capacity ? held : capacity, capacity);
}

// The growth of every operation: a block for at least `need` elements, with
// the elements of `vec` copied into it, and its capacity in `capacity`. That is
// the record's own capacity when it has no storage yet and that is enough;
// else `need` itself when `exact` (reserve_exact), or the least of the
// sequence, doubling from its capacity, that holds `need`. Null when that
// capacity does not fit in size_t or cannot be allocated: the growth failed
// (and the reporting form says so).
elem_t* grown_block(const Vec8_t& vec, std::size_t need, std::size_t& capacity,
                    bool exact = false) noexcept {
    capacity = vec.capacity;
    if (need > vec.capacity) {
        if (exact) {
            capacity = need;
        } else if (!grown_capacity(vec.capacity, need, capacity)) {
            growth_failed();
            return nullptr;
        }
    }
    elem_t* block = copy_of_elements(vec, capacity);
    if (block == nullptr) {
        growth_failed();
    }
    return block;
}

// The record that replaces `vec` once its elements (and anything else the
// caller needed from the old storage) are in `block`: the old storage goes.
Vec8_t replaced(const Vec8_t& vec, elem_t* block, std::size_t size, std::size_t capacity) noexcept {
    vec8::storage::release_block(vec.arr, vec.capacity);
    return Vec8_t{block, size, capacity};
}

} // namespace

extern "C" {

std::int8_t* vec8_impl_copying_new_storage(const Vec8_t* from, std::size_t* size,
                                           std::size_t* capacity) noexcept {
    *size = 0;
    *capacity = initial_capacity;
    if (from != nullptr) {
        const std::size_t grown_size = from->size == 0 ? 0 : from->size + 1;
        if (from->size == SIZE_MAX || !grown_capacity(from->capacity, grown_size, *capacity)) {
            *capacity = 0;
            return nullptr;
        }
        *size = grown_size;
    }
    return vec8::storage::zeroed_block(*capacity);
}

vec8_impl_outcome vec8_impl_copying_grow_for_one(Vec8_t vec) noexcept {
    if (vec.size == SIZE_MAX) {
        growth_failed();
        return refused(vec);
    }
    std::size_t capacity = 0;
    elem_t* block = grown_block(vec, vec.size + 1, capacity);
    if (block == nullptr) {
        return refused(vec);
    }
    return done(replaced(vec, block, vec.size, capacity));
}

vec8_impl_outcome vec8_impl_copying_append(Vec8_t vec, const void* bytes, std::size_t n) noexcept {
    if (n == 0 || bytes == nullptr || !vec8::growth::fits(vec.size, n)) {
        return vec8_impl_outcome{vec, n == 0 ? 1 : 0};
    }
    const std::size_t need = vec.size + n;
    if (vec.arr != nullptr && need <= vec.capacity) {
        // memmove: a source inside the storage may run into the bytes written.
        std::memmove(vec.arr + vec.size, bytes, n);
        vec.size = need;
        return done(vec);
    }
    std::size_t capacity = 0;
    elem_t* block = grown_block(vec, need, capacity);
    if (block == nullptr) {
        return refused(vec);
    }
    // The old block is still there: a source inside it is read before it goes.
    std::memcpy(block + vec.size, bytes, n);
    return done(replaced(vec, block, need, capacity));
}

vec8_impl_outcome vec8_impl_copying_reserve(Vec8_t vec, std::size_t n, int exact) noexcept {
    if (n == 0 || (vec.arr != nullptr && n <= vec.capacity)) {
        return done(vec);
    }
    std::size_t capacity = 0;
    elem_t* block = grown_block(vec, n, capacity, exact != 0);
    if (block == nullptr) {
        return refused(vec);
    }
    return done(replaced(vec, block, vec.size, capacity));
}

vec8_impl_outcome vec8_impl_copying_shrink(Vec8_t vec) noexcept {
    std::size_t capacity = 0;
    if (!vec8::growth::shrunk_capacity(vec, initial_capacity, capacity)) {
        return done(vec);
    }
    // Not a growth: a failure here is silent in both forms.
    elem_t* block = copy_of_elements(vec, capacity);
    if (block == nullptr) {
        return refused(vec);
    }
    return done(replaced(vec, block, vec.size, capacity));
}

} // extern "C"
