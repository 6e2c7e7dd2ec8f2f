// SPDX-License-Identifier: MIT
// vec8 in-place edition: the caller's own vector grows by reallocation.
//
// Contents
//   create    new vector: 1024 zero-filled bytes, size 0
//   add_back  append one byte; a full vector doubles its storage in place
//   erase     remove one element, or a range [start, end)
//   clear     zero every held element, size 0
//   append         append n bytes from a buffer (which may lie in the vector)
//   reserve        make room for at least n elements; never shrinks
//   resize         set the size; new elements read 0, vacated slots become 0
//   insert         put n bytes before a position
//   shrink_to_fit  give back the storage the elements do not need
//   and, from <vec8/vec8.hpp>: Vec8_t, destroy, at, empty, get, view (and the
//   other accessors)
//
// Capacity runs 1024, 2048, 4096, ...: after n appends to a new vector it is
// the least 1024 * 2^k not below n. Every operation that grows does so with at
// most one reallocation, to the least capacity of that sequence (doubling from
// the current capacity; 0 starts at 1024) that holds the new size: n single
// appends and one append of n bytes reach the same capacity.
//
// Failure: an operation that cannot allocate changes nothing (storage, size,
// capacity and every byte stay as they were) and says so in its result.
// A count of 0 changes nothing and allocates nothing.
//
// Invalidation: any operation that grows or shrinks the storage may move it,
// so a pointer into `arr`, a view, or a copy of the record taken before it
// must not be used afterwards. The vector passed by address is always up to
// date; `vec = add_back(&vec, x)` and a bare `add_back(&vec, x)` have the same
// effect, and so for the other operations that return a record.
//
// Bring the edition in with `using namespace vec8::inplace;`.
#ifndef VEC8_INPLACE_HPP
#define VEC8_INPLACE_HPP

#include <vec8/vec8.hpp>

// temporary: annotations, until each declaration carries VEC8_API.
#pragma GCC visibility push(default)

namespace vec8::inplace {

using vec8::at;
using vec8::back;
using vec8::begin;
using vec8::destroy;
using vec8::empty;
using vec8::end;
using vec8::front;
using vec8::get;
using vec8::Vec8_t;
using vec8::view;

namespace detail {
// The work of create (see vec8::detail::storage_maker).
elem_t* create_storage(const Vec8_t* from, std::size_t& size, std::size_t& capacity) noexcept;

// The slow path of add_back: growth, or a record without storage. Returns the
// record with room for one more element, or unchanged when it cannot have it.
// Takes and returns the record by value so that the caller's record need not
// live in memory; the byte itself is stored by the caller, so that its loop
// does not ready the value as an argument on every pass. Out of line on
// purpose: it is rare, and inlining it would bloat every append loop.
Vec8_t room_for_one(Vec8_t vec) noexcept;

// The work of the bulk operations below, on a copy of the caller's record:
// each returns the record afterwards (unchanged when refused or when the
// allocation failed); inserted reports success and updates `vec` only then.
// The public functions are inline wrappers so that a caller's record never
// has its address taken: an append loop after a reserve keeps it in
// registers (see vec8::detail::made_record).
Vec8_t appended(Vec8_t vec, const elem_t* bytes, std::size_t n) noexcept;
void reserved(elem_t*& arr, std::size_t& size, std::size_t& capacity, std::size_t n) noexcept;
void resized(elem_t*& arr, std::size_t& size, std::size_t& capacity, std::size_t n) noexcept;
bool inserted(Vec8_t& vec, std::int32_t index, const elem_t* bytes, std::size_t n) noexcept;
Vec8_t shrunk(Vec8_t vec) noexcept;
} // namespace detail

// A new vector of capacity 1024, zero-filled, size 0. With a non-null `from`
// of size s > 0 the new vector's size is s + 1 (nothing is copied; the bytes
// read 0) and its capacity is doubled from 1024 until it holds that size.
// If the allocation fails, `arr` is null and size and capacity are as above.
// Inline, so that the caller's record never has its address taken (see
// vec8::detail::made_record).
inline Vec8_t create(const Vec8_t* from) noexcept {
    return vec8::detail::made_record(detail::create_storage, from);
}

// Appends `value` and returns a copy of the vector afterwards. O(1) amortised;
// a growth reallocates to twice the capacity (a capacity of 0 grows to 1024).
// If growth cannot allocate, or the doubled capacity would not fit in size_t,
// nothing is appended and the vector keeps its storage, size and capacity.
// A record with null `arr` first obtains zero-filled storage of its capacity
// (1024 if that is 0); if that fails `arr` stays null. A null `vec` yields a
// record with no storage.
inline Vec8_t add_back(Vec8_t* vec, elem_t value) noexcept {
    if (vec == nullptr) {
        return Vec8_t{nullptr, 0, 0};
    }
    // Work on a copy: the byte stored through arr may, for all the compiler
    // knows, land in *vec, so fields read back from *vec after the store would
    // be loaded again from memory. A caller's record whose address never
    // escapes (create and destroy are inline) then stays in registers.
    Vec8_t cur = *vec;
    if (!vec8::detail::has_room(cur)) [[unlikely]] {
        cur = detail::room_for_one(cur);
        *vec = cur;
        if (!vec8::detail::has_room(cur)) {
            return cur;
        }
    }
    cur.arr[cur.size] = value;
    vec->size = ++cur.size;
    return cur;
}

// Removes the element at `index`: the tail moves down one place and the slot
// it vacated is set to 0. Returns `vec`, or null, changing nothing, when `vec`
// or `arr` is null, `index` is negative or not below `size`, or the record's
// size exceeds its capacity. O(size - index).
Vec8_t* erase(Vec8_t* vec, std::int32_t index) noexcept;

// Removes the positions [start, end): the tail moves down and the end - start
// slots it vacated are set to 0. Returns `vec`, or null, changing nothing, when
// `vec` or `arr` is null, start < 0, start >= end, end > size, or the record's
// size exceeds its capacity. An end equal to size removes through the end.
Vec8_t* erase(Vec8_t* vec, std::int32_t start, std::int32_t end) noexcept;

// Sets every held element to 0 and the size to 0, then returns a copy of the
// vector. A record of capacity 0 is left unchanged; with null `arr` (and a
// capacity above 0) only the size is reset. A null `vec` yields a record with
// no storage. O(size).
Vec8_t clear(Vec8_t* vec) noexcept;

// Appends the `n` bytes at `bytes` and returns a copy of the vector afterwards.
// `bytes` may point into the vector's own storage, even when the growth moves
// it: append(&v, v.arr, v.size) doubles the contents. O(n) plus at most one
// reallocation.
// Refused, changing nothing (the result is a copy of the vector as it was):
// a null `bytes` with n > 0, or a size + n that does not fit in size_t. A
// growth that cannot allocate changes nothing either; the result's size tells
// which happened. A record without storage obtains zero-filled storage first,
// and a hand-made size above the capacity is grown past, the claimed bytes
// reading 0, as add_back does. A null `vec` yields a record with no storage.
inline Vec8_t append(Vec8_t* vec, const elem_t* bytes, std::size_t n) noexcept {
    if (vec == nullptr) {
        return Vec8_t{nullptr, 0, 0};
    }
    *vec = detail::appended(*vec, bytes, n);
    return *vec;
}

// Makes the capacity at least `n` and returns a copy of the vector afterwards;
// never shrinks. O(1) plus at most one reallocation (to the least capacity of
// the sequence, doubling from the current one, that is at least n). The added
// bytes are not cleared. A record without storage obtains zero-filled storage
// of its capacity, or more if that is below n. n = 0 changes nothing. If the
// allocation fails the vector is unchanged. A null `vec` yields a record with
// no storage.
inline Vec8_t reserve(Vec8_t* vec, std::size_t n) noexcept {
    if (vec == nullptr) {
        return Vec8_t{nullptr, 0, 0};
    }
    *vec = vec8::detail::worked_record(
        *vec, [n](auto&... fields) noexcept { detail::reserved(fields..., n); });
    return *vec;
}

// Sets the size to `n` and returns a copy of the vector afterwards. Growing,
// the new elements read 0 (they are zeroed: bytes that came from a
// reallocation are not clear); shrinking, the vacated slots are set to 0, as
// erase does. O(|n - size|) plus at most one reallocation. Shrinking never
// allocates; on a record without storage it only sets the size. If a growth
// cannot allocate the vector is unchanged. A null `vec` yields a record with
// no storage.
inline Vec8_t resize(Vec8_t* vec, std::size_t n) noexcept {
    if (vec == nullptr) {
        return Vec8_t{nullptr, 0, 0};
    }
    *vec = vec8::detail::worked_record(
        *vec, [n](auto&... fields) noexcept { detail::resized(fields..., n); });
    return *vec;
}

// Puts the `n` bytes at `bytes` before position `index` (0 to size; the size
// appends at the end) and returns `vec`. The elements from `index` on move up
// by n. `bytes` may point into the vector's own storage. O(size - index + n)
// plus at most one reallocation.
// Returns null, changing nothing: a null `vec`, `index` below 0 or above the
// size, a null `bytes` with n > 0, a size + n that does not fit in size_t, or
// a growth that cannot allocate. n = 0 with a valid index returns `vec` and
// changes nothing.
inline Vec8_t* insert(Vec8_t* vec, std::int32_t index, const elem_t* bytes,
                      std::size_t n) noexcept {
    if (vec == nullptr) {
        return nullptr;
    }
    Vec8_t cur = *vec;
    if (!detail::inserted(cur, index, bytes, n)) {
        return nullptr;
    }
    *vec = cur;
    return vec;
}

// Reduces the capacity to the least 1024 * 2^k that holds the size, with one
// reallocation, and returns a copy of the vector afterwards. The bytes up to
// the new capacity keep their values. Never grows: a capacity already at or
// below that value, or a record without storage, is left as it is; so is the
// vector if the reallocation fails. O(1) to O(size). A null `vec` yields a
// record with no storage.
inline Vec8_t shrink_to_fit(Vec8_t* vec) noexcept {
    if (vec == nullptr) {
        return Vec8_t{nullptr, 0, 0};
    }
    *vec = detail::shrunk(*vec);
    return *vec;
}

} // namespace vec8::inplace

#pragma GCC visibility pop
#endif // VEC8_INPLACE_HPP
