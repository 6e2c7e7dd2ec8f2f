// SPDX-License-Identifier: MIT
// In-place edition: growth by reallocation of the caller's own storage, and
// removal by index, by range and by clearing.
#include <vec8/inplace.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "growth.hpp"

namespace vec8::inplace {

namespace {

constexpr std::size_t initial_capacity = 1024;

// A capacity of 0 starts over at 1024; every other capacity doubles.
constexpr bool grown_capacity(std::size_t capacity, std::size_t need, std::size_t& out) noexcept {
    return growth::next_capacity(capacity, 1, initial_capacity, need, out);
}

// Records handed in by callers may break the rules the library keeps; the
// removals refuse those whose size claims more bytes than their storage has.
constexpr bool removable(const Vec8_t* vec) noexcept {
    return vec != nullptr && vec->arr != nullptr && vec->size <= vec->capacity;
}

// Gives `vec` storage for at least `need` elements, so that positions below
// `need` can be written. With storage and room enough, nothing happens.
// Without storage (a failed create, a destroyed or hand-made record) it
// obtains zero-filled storage of the record's capacity, or of the grown
// capacity if that is below `need`; nothing is kept, so no reallocation.
// Otherwise it reallocates to the grown capacity: the least of the sequence,
// doubling from the current capacity, that holds `need`. The record changes
// only once the allocation succeeded: false means nothing changed.
bool make_room(Vec8_t& vec, std::size_t need) noexcept {
    if (vec.arr != nullptr && need <= vec.capacity) {
        return true;
    }
    std::size_t capacity = vec.capacity;
    if (need > capacity && !grown_capacity(vec.capacity, need, capacity)) {
        return false;
    }
    if (vec.arr == nullptr) {
        elem_t* block = growth::zeroed_block(capacity);
        if (block == nullptr) {
            return false;
        }
        vec.arr = block;
        vec.capacity = capacity;
        return true;
    }
    auto* block = static_cast<elem_t*>(std::realloc(vec.arr, capacity));
    if (block == nullptr) {
        return false;
    }
    growth::advise_huge_pages(block, capacity);
    // A hand-made record may claim elements beyond its old storage; give them
    // a defined value now that they have storage.
    if (vec.size > vec.capacity) {
        const std::size_t claimed_end = vec.size < capacity ? vec.size : capacity;
        std::memset(block + vec.capacity, 0, claimed_end - vec.capacity);
    }
    vec.arr = block;
    vec.capacity = capacity;
    return true;
}

} // namespace

namespace detail {

elem_t* create_storage(const Vec8_t* from, std::size_t& size, std::size_t& capacity) noexcept {
    size = 0;
    capacity = initial_capacity;
    if (from != nullptr && from->size > 0) {
        if (from->size == SIZE_MAX) {
            capacity = 0;
            return nullptr;
        }
        size = from->size + 1;
        // A size above 1024 gets a capacity that holds it.
        while (capacity < size) {
            if (capacity > SIZE_MAX / 2) {
                size = 0;
                capacity = 0;
                return nullptr;
            }
            capacity *= 2;
        }
    }
    return growth::zeroed_block(capacity);
}

Vec8_t room_for_one(Vec8_t vec) noexcept {
    if (vec.size != SIZE_MAX) {
        (void)make_room(vec, vec.size + 1);
    }
    return vec;
}

} // namespace detail

Vec8_t* erase(Vec8_t* vec, std::int32_t index) noexcept {
    if (!removable(vec) || index < 0 || static_cast<std::size_t>(index) >= vec->size) {
        return nullptr;
    }
    const auto at = static_cast<std::size_t>(index);
    std::memmove(vec->arr + at, vec->arr + at + 1, vec->size - at - 1);
    vec->arr[vec->size - 1] = 0;
    --vec->size;
    return vec;
}

Vec8_t* erase(Vec8_t* vec, std::int32_t start, std::int32_t end) noexcept {
    if (!removable(vec) || start < 0 || start >= end || static_cast<std::size_t>(end) > vec->size) {
        return nullptr;
    }
    const auto first = static_cast<std::size_t>(start);
    const auto last = static_cast<std::size_t>(end);
    const std::size_t count = last - first;
    std::memmove(vec->arr + first, vec->arr + last, vec->size - last);
    std::memset(vec->arr + vec->size - count, 0, count);
    vec->size -= count;
    return vec;
}

Vec8_t clear(Vec8_t* vec) noexcept {
    if (vec == nullptr) {
        return Vec8_t{nullptr, 0, 0};
    }
    if (vec->capacity == 0) {
        return *vec;
    }
    if (vec->arr != nullptr) {
        std::memset(vec->arr, 0, vec->size < vec->capacity ? vec->size : vec->capacity);
    }
    vec->size = 0;
    return *vec;
}

namespace detail {

Vec8_t appended(Vec8_t vec, const elem_t* bytes, std::size_t n) noexcept {
    if (n == 0 || bytes == nullptr || !growth::fits(vec.size, n)) {
        return vec;
    }
    // A source inside the storage moves with it when the growth reallocates.
    const growth::Source source = growth::locate(vec, bytes);
    Vec8_t cur = vec;
    if (!make_room(cur, cur.size + n)) {
        return vec;
    }
    const elem_t* from = source.inside ? cur.arr + source.offset : bytes;
    // memmove: a source inside the storage may run into the bytes written.
    std::memmove(cur.arr + cur.size, from, n);
    cur.size += n;
    return cur;
}

void reserved(elem_t*& arr, std::size_t& size, std::size_t& capacity, std::size_t n) noexcept {
    Vec8_t vec{arr, size, capacity};
    if (n != 0 && make_room(vec, n)) {
        arr = vec.arr;
        capacity = vec.capacity;
    }
}

namespace {

Vec8_t resized_record(Vec8_t vec, std::size_t n) noexcept {
    if (n > vec.size) {
        Vec8_t cur = vec;
        if (!make_room(cur, n)) {
            return vec;
        }
        // make_room zeroed any claimed bytes past the old storage.
        std::memset(cur.arr + cur.size, 0, n - cur.size);
        cur.size = n;
        return cur;
    }
    if (vec.arr != nullptr) {
        const std::size_t held = vec8::detail::readable(vec);
        if (n < held) {
            std::memset(vec.arr + n, 0, held - n);
        }
    }
    vec.size = n;
    return vec;
}

} // namespace

void resized(elem_t*& arr, std::size_t& size, std::size_t& capacity, std::size_t n) noexcept {
    const Vec8_t vec = resized_record(Vec8_t{arr, size, capacity}, n);
    arr = vec.arr;
    size = vec.size;
    capacity = vec.capacity;
}

bool inserted(Vec8_t& vec, std::int32_t index, const elem_t* bytes, std::size_t n) noexcept {
    if (index < 0 || static_cast<std::size_t>(index) > vec.size) {
        return false;
    }
    if (n == 0) {
        return true;
    }
    if (bytes == nullptr || !growth::fits(vec.size, n)) {
        return false;
    }
    Vec8_t cur = vec;
    const growth::Source source = growth::locate(cur, bytes);
    if (!make_room(cur, cur.size + n)) {
        return false;
    }
    const auto at = static_cast<std::size_t>(index);
    elem_t* const gap = cur.arr + at;
    const std::size_t tail = cur.size - at;
    if (!source.inside) {
        std::memmove(gap + n, gap, tail);
        std::memcpy(gap, bytes, n);
    } else {
        // The source is part of the storage, which the move of the tail would
        // change under it: append the bytes as they stand, then rotate them
        // into place. Rare, and it needs no second buffer.
        std::memmove(cur.arr + cur.size, cur.arr + source.offset, n);
        std::rotate(gap, cur.arr + cur.size, cur.arr + cur.size + n);
    }
    cur.size += n;
    vec = cur;
    return true;
}

Vec8_t shrunk(Vec8_t vec) noexcept {
    std::size_t capacity = 0;
    if (!growth::shrunk_capacity(vec, initial_capacity, capacity)) {
        return vec;
    }
    auto* block = static_cast<elem_t*>(std::realloc(vec.arr, capacity));
    if (block != nullptr) {
        vec.arr = block;
        vec.capacity = capacity;
    }
    return vec;
}

} // namespace detail

} // namespace vec8::inplace
