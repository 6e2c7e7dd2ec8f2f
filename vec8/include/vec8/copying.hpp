// vec8 copying edition: a full vector is replaced by a new, larger one.
//
// Contents
//   create    new vector: 4 zero-filled bytes, size 0; or the growth of `from`
//   add_back  append one byte; a full vector is copied into one twice as large
//   and, from <vec8/vec8.hpp>: Vec8_t, destroy, at, begin, end, front, back
//
// Capacity runs 4, 8, 16, ...: after n appends to a new vector it is the least
// 4 * 2^k not below n.
//
// THE RULE OF THIS EDITION: vec must be reassigned: vec = add_back(&vec, x).
// When add_back grows, it releases the storage the caller's record names and
// returns the record that owns the new storage; the caller's record is left as
// it was, naming released storage. Use only the returned record from then on,
// and do not destroy the old one. Between growths the storage stays put and the
// caller's record is updated as well, but always reassigning is the only safe
// habit.
//
// Bring the edition in with `using namespace vec8::copying;`. Two forms of the
// library exist: vec8_copying is silent; vec8_copying_reporting writes the line
// "Malloc failed and returned nullptr: Returning old vector" to standard output
// whenever a growth cannot allocate. That line is the library's only output.
#ifndef VEC8_COPYING_HPP
#define VEC8_COPYING_HPP

#include <vec8/vec8.hpp>

namespace vec8::copying {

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

// The slow path of add_back: growth, or a record without storage. By value in
// and out, so that the caller's record need not live in memory.
Vec8_t add_back_slow(Vec8_t vec, elem_t value) noexcept;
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
    // Through cur, not returned directly: g++ 12 otherwise stages the slow
    // path's argument in memory on every pass of the caller's loop.
    cur = detail::add_back_slow(cur, value);
    return cur;
}

} // namespace vec8::copying

#endif // VEC8_COPYING_HPP
