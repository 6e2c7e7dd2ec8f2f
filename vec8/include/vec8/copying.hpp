// SPDX-License-Identifier: MIT
// vec8 copying edition: a full vector is replaced by a new, larger one.
//
// Contents
//   create    new vector: 4 zero-filled bytes, size 0; or the growth of `from`
//   add_back  append one byte; a full vector is copied into one twice as large
//   append         append n bytes from a buffer (which may lie in the vector)
//   reserve        make room for at least n elements; never shrinks
//   shrink_to_fit  move the elements into the least storage that holds them
//   and, from <vec8/vec8.hpp>: Vec8_t, destroy, at, begin, end, front, back,
//   get, view
//
// Capacity runs 4, 8, 16, ...: after n appends to a new vector it is the least
// 4 * 2^k not below n. Every operation that grows does so with at most one
// allocation, to the least capacity of that sequence (doubling from the
// current capacity; below 4 starts at 4) that holds the new size: n single
// appends and one append of n bytes reach the same capacity.
//
// THE RULE OF THIS EDITION: vec must be reassigned: vec = add_back(&vec, x),
// and likewise vec = append(&vec, p, n), vec = reserve(&vec, n),
// vec = shrink_to_fit(&vec). When one of them allocates, it releases the
// storage the caller's record names and returns the record that owns the new
// storage; the caller's record is left as it was, naming released storage. Use
// only the returned record from then on, and do not destroy the old one.
// Between growths the storage stays put and the caller's record is updated as
// well, but always reassigning is the only safe habit. The compiler helps:
// these results are [[nodiscard]]; drop one on purpose with a cast to void.
//
// Failure: an operation that cannot allocate returns a copy of the caller's
// vector, unchanged (storage, size, capacity and every byte), which still owns
// its storage. A count of 0 changes nothing and allocates nothing.
//
// Invalidation: pointers into `arr` and views taken before a call that may
// allocate must not be used afterwards.
//
// Bring the edition in with `using namespace vec8::copying;`. Two forms of the
// library exist: vec8_copying is silent; vec8_copying_reporting writes the line
// "Malloc failed and returned nullptr: Returning old vector" to standard output
// whenever a growth cannot allocate. That line is the library's only output.
#ifndef VEC8_COPYING_HPP
#define VEC8_COPYING_HPP

#include <vec8/vec8.hpp>

// temporary: annotations, until each declaration carries VEC8_API.
#pragma GCC visibility push(default)

namespace vec8::copying {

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
// new record, with room for one more element, or the record unchanged when the
// growth failed. By value in and out, so that the caller's record need not
// live in memory; the byte itself is stored by the caller, so that its loop
// does not ready the value as an argument on every pass.
Vec8_t room_for_one(Vec8_t vec) noexcept;

// The work of the bulk operations below, on a copy of the caller's record:
// each returns the record to use from now on. The public functions are
// inline wrappers so that a caller's record never has its address taken: an
// append loop after a reserve keeps it in registers (see
// vec8::detail::made_record).
Vec8_t appended(Vec8_t vec, const elem_t* bytes, std::size_t n) noexcept;
void reserved(elem_t*& arr, std::size_t& size, std::size_t& capacity, std::size_t n) noexcept;
Vec8_t shrunk(Vec8_t vec) noexcept;
} // namespace detail

// With a null `from`: a new vector of capacity 4, zero-filled, size 0.
// With a non-null `from`: its growth step. The size is from's size + 1 (0 if
// that is 0), the capacity twice from's (4 if from's is below 4), doubled again
// until it holds the size; nothing is copied, the bytes read 0.
// If the allocation fails, `arr` is null with size and capacity as above; if
// the capacity would not fit in size_t, the result is {null, 0, 0}.
// Inline, so that the caller's record never has its address taken (see
// vec8::detail::made_record).
inline Vec8_t create(const Vec8_t* from) noexcept {
    return vec8::detail::made_record(detail::create_storage, from);
}

// Appends `value` and returns the vector to use from now on.
// - Room left: stores in place, updates *vec and returns a copy of it. O(1).
// - Full: allocates a zero-filled block of twice the capacity (4 if the
//   capacity is below 4), copies the elements over, stores `value` after them,
//   releases the old storage and returns the new record; *vec is not updated.
//   O(size).
// - Growth cannot allocate (or the capacity would not fit in size_t): returns
//   a copy of *vec, unchanged; nothing is appended.
// A record with null `arr` and room left obtains zero-filled storage of its
// capacity first, in a new record, as a growth would. A null `vec` yields a
// record with no storage.
[[nodiscard]] inline Vec8_t add_back(Vec8_t* vec, elem_t value) noexcept {
    if (vec == nullptr) {
        return Vec8_t{nullptr, 0, 0};
    }
    // Work on a copy: the byte stored through arr may, for all the compiler
    // knows, land in *vec, so fields read back from *vec after the store would
    // be loaded again from memory. A caller's record whose address never
    // escapes (create and destroy are inline) then stays in registers.
    Vec8_t cur = *vec;
    // The size *vec is left with: one more when the byte goes into its own
    // storage; as it was when a growth hands back a new record, so that *vec
    // keeps describing the old storage. One store path for both keeps the
    // caller's loop as short as the in-place edition's.
    std::size_t kept_size = cur.size + 1;
    if (!vec8::detail::has_room(cur)) [[unlikely]] {
        kept_size = cur.size;
        cur = detail::room_for_one(cur);
        if (!vec8::detail::has_room(cur)) {
            return cur;
        }
    }
    cur.arr[cur.size] = value;
    ++cur.size;
    vec->size = kept_size;
    return cur;
}

// Appends the `n` bytes at `bytes` and returns the vector to use from now on.
// - Room left: copies them in place, updates *vec and returns a copy of it.
// - Otherwise: allocates one zero-filled block of the least capacity of the
//   sequence that holds size + n, copies the elements and then the new bytes
//   into it, releases the old storage and returns the new record; *vec is not
//   updated.
// `bytes` may point into the vector's own storage: the old block is released
// only after the bytes were copied, so vec = append(&vec, vec.arr, vec.size)
// doubles the contents. O(n), plus O(size) when it allocates.
// Refused, returning a copy of *vec unchanged: a null `bytes` with n > 0, or a
// size + n that does not fit in size_t. A growth that cannot allocate returns
// a copy of *vec unchanged too (the reporting form prints its line). A record
// without storage obtains storage first, as add_back does. A null `vec`
// yields a record with no storage.
[[nodiscard]] inline Vec8_t append(Vec8_t* vec, const elem_t* bytes, std::size_t n) noexcept {
    if (vec == nullptr) {
        return Vec8_t{nullptr, 0, 0};
    }
    const Vec8_t cur = detail::appended(*vec, bytes, n);
    // Same storage: the bytes went in place (or nothing changed), and the
    // caller's record follows; a growth leaves it as it was.
    if (cur.arr == vec->arr) {
        vec->size = cur.size;
    }
    return cur;
}

// Returns the vector to use from now on, with a capacity of at least `n`;
// never shrinks. If the capacity is below n, the elements move to a new
// zero-filled block of the least capacity of the sequence that is at least n
// and the old storage is released (O(size)); *vec is not updated. A record
// without storage obtains zero-filled storage of its capacity, or more if that
// is below n. n = 0 changes nothing. A growth that cannot allocate returns a
// copy of *vec unchanged (the reporting form prints its line).
[[nodiscard]] inline Vec8_t reserve(Vec8_t* vec, std::size_t n) noexcept {
    if (vec == nullptr) {
        return Vec8_t{nullptr, 0, 0};
    }
    return vec8::detail::worked_record(
        *vec, [n](auto&... fields) noexcept { detail::reserved(fields..., n); });
}

// Returns the vector to use from now on, with the least capacity 4 * 2^k that
// holds the size: when that is below the capacity, the elements move to a new
// zero-filled block of that capacity and the old storage is released (O(size));
// *vec is not updated. Never grows: otherwise, and for a record without
// storage, the result is a copy of *vec. If the allocation fails the result is
// a copy of *vec, unchanged.
[[nodiscard]] inline Vec8_t shrink_to_fit(Vec8_t* vec) noexcept {
    if (vec == nullptr) {
        return Vec8_t{nullptr, 0, 0};
    }
    return detail::shrunk(*vec);
}

} // namespace vec8::copying

#pragma GCC visibility pop
#endif // VEC8_COPYING_HPP
