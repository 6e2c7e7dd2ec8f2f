// vec8 in-place edition: the caller's own vector grows by reallocation.
//
// Contents
//   create    new vector: 1024 zero-filled bytes, size 0
//   add_back  append one byte; a full vector doubles its storage in place
//   erase     remove one element, or a range [start, end)
//   clear     zero every held element, size 0
//   and, from <vec8/vec8.hpp>: Vec8_t, destroy, at, empty (and the other
//   accessors)
//
// Capacity runs 1024, 2048, 4096, ...: after n appends to a new vector it is
// the least 1024 * 2^k not below n.
//
// Invalidation: a growing add_back may move the storage, so a pointer into
// `arr` or a copy of the record taken before it must not be used afterwards.
// The vector passed by address is always up to date; `vec = add_back(&vec, x)`
// and a bare `add_back(&vec, x)` have the same effect.
//
// Bring the edition in with `using namespace vec8::inplace;`.
#ifndef VEC8_INPLACE_HPP
#define VEC8_INPLACE_HPP

#include <vec8/vec8.hpp>

namespace vec8::inplace {

using vec8::at;
using vec8::back;
using vec8::begin;
using vec8::destroy;
using vec8::empty;
using vec8::end;
using vec8::front;
using vec8::Vec8_t;

namespace detail {
// The work of create (see vec8::detail::storage_maker).
elem_t* create_storage(const Vec8_t* from, std::size_t& size, std::size_t& capacity) noexcept;

// The slow path of add_back: growth, or a record without storage. Takes and
// returns the record by value so that the caller's record need not live in
// memory. Out of line on purpose: it is rare, and inlining it would bloat every
// append loop.
Vec8_t add_back_slow(Vec8_t vec, elem_t value) noexcept;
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
    if (cur.size < cur.capacity && cur.arr != nullptr) [[likely]] {
        cur.arr[cur.size] = value;
        vec->size = ++cur.size;
        return cur;
    }
    cur = detail::add_back_slow(cur, value);
    *vec = cur;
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

} // namespace vec8::inplace

#endif // VEC8_INPLACE_HPP
