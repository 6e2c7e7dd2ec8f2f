// SPDX-License-Identifier: MIT
// vec8: growable vectors of signed bytes.
//
// Contents
//   Vec8_t      the vector record: storage, size, capacity
//   destroy     release a vector's storage (both editions)
//   at          element at an index, or a negative code
//   front/back  first/last element, or a negative code
//   begin/end   first/last position, or -1
//   empty       1 when the vector holds an element, 0 when it holds none
//   get         element at an index, or nothing: no code to mistake for a byte
//   view        the held elements as a std::span, for range-for and <algorithm>
//
// Two growth editions share this record and these functions:
//   <vec8/inplace.hpp>  starts at 1024 bytes, doubles the caller's storage by
//                       reallocation; also offers erase and clear.
//   <vec8/copying.hpp>  starts at 4 bytes; a full vector is copied into a new
//                       one of twice the capacity, which add_back returns.
//
// No function here allocates, prints, throws or aborts. Every function accepts
// any record a caller hands it, including hand-made ones (null storage, a
// capacity of 0, a size above the capacity): none of them reads or writes
// outside the `capacity` bytes behind `arr`.
#ifndef VEC8_VEC8_HPP
#define VEC8_VEC8_HPP

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

// temporary: annotations, until each declaration carries VEC8_API.
#pragma GCC visibility push(default)

namespace vec8 {

// An element is a signed byte on every platform: the accessors fold their
// error codes (-1 to -4) into the element's own range.
using elem_t = std::int8_t;

// The vector record. Plain data: copying it copies the three fields, never the
// storage, so a copy names the same bytes as the vector it came from.
struct Vec8_t {
    elem_t* arr;          // storage; null when the vector has none
    std::size_t size;     // elements held, at positions 0 to size - 1
    std::size_t capacity; // bytes of storage behind arr
};

namespace detail {
// An edition's out-of-line part of create: allocates the storage and hands
// back its size and capacity through the references.
using storage_maker = elem_t* (*)(const Vec8_t* from, std::size_t& size,
                                  std::size_t& capacity) noexcept;

// The record an edition's create returns, built from values. An out-of-line
// function returning the record would write it through the address of the
// caller's variable; a record whose address has escaped is kept in memory by
// every append loop, since a byte stored through `arr` might land in it.
inline Vec8_t made_record(storage_maker make, const Vec8_t* from) noexcept {
    std::size_t size = 0;
    std::size_t capacity = 0;
    elem_t* const arr = make(from, size, capacity);
    return Vec8_t{arr, size, capacity};
}

// The record after `work` has run on its fields, each held in a local that
// the work gets by reference, and built again from values: a record handed to
// an out-of-line function whole, in or out, is one clang keeps in memory
// through the caller's next loop, storing it on every pass. `work` is a
// lambda, so that its call is direct: clang checks the type of every indirect
// call, and that check needs the C++ runtime, which a C program lacks.
template <class Work> inline Vec8_t worked_record(const Vec8_t& vec, Work work) noexcept {
    elem_t* arr = vec.arr;
    std::size_t size = vec.size;
    std::size_t capacity = vec.capacity;
    work(arr, size, capacity);
    return Vec8_t{arr, size, capacity};
}
} // namespace detail

// Releases the storage (if any) and sets `arr` to null. `size` and `capacity`
// keep their values, so a destroyed vector still reports its old size.
// Destroying twice is harmless; a null `vec` is ignored. O(1).
// Inline, so that the record's address does not escape into the library: a
// record whose address escaped cannot be kept in registers by an append loop.
inline void destroy(Vec8_t* vec) noexcept {
    if (vec == nullptr) {
        return;
    }
    std::free(vec->arr);
    vec->arr = nullptr;
}

// The element at `index`, or a code:
//   -2  `vec` is null
//   -3  `arr` is null
//   -4  `index` is negative or not below `size` (or not below `capacity`, for
//       a hand-made record whose size claims more than its storage holds)
// A stored byte 0xFC..0xFF reads as -4..-1 and cannot be told from a code.
elem_t at(const Vec8_t* vec, std::int32_t index) noexcept;

// The first element, or -2 (`vec` null), -3 (`arr` null), -4 (size 0).
elem_t front(const Vec8_t* vec) noexcept;

// The last element, or -1 (`vec` null: note, not -2), -3 (`arr` null),
// -4 (size 0). The last position is the low 32 bits of `size`, minus one.
elem_t back(const Vec8_t* vec) noexcept;

// 0, or -1 when `vec` or `arr` is null or the vector holds nothing.
std::int32_t begin(const Vec8_t* vec) noexcept;

// The last position (low 32 bits of `size`, minus one), or -1 when `vec` or
// `arr` is null or the vector holds nothing.
std::int32_t end(const Vec8_t* vec) noexcept;

// 1 when the vector holds at least one element, 0 when it holds none (or when
// `vec` is null). Beware: the sense is the opposite of std::vector::empty.
std::int32_t empty(const Vec8_t* vec) noexcept;

namespace detail {
// The positions that can be read: the size, bounded by the storage for
// hand-made records whose size claims more than their capacity.
constexpr std::size_t readable(const Vec8_t& vec) noexcept {
    return vec.size < vec.capacity ? vec.size : vec.capacity;
}

// True when one more element can be stored at position `size`: the fast path
// of every add_back.
constexpr bool has_room(const Vec8_t& vec) noexcept {
    return vec.arr != nullptr && vec.size < vec.capacity;
}
} // namespace detail

// The element at `index`, or nothing when `vec` or `arr` is null or `index` is
// not below the size (nor the capacity). Unlike at(), every byte value is a
// valid answer: a stored 0xFF reads as -1 and cannot be taken for an error.
// O(1).
inline std::optional<elem_t> get(const Vec8_t* vec, std::size_t index) noexcept {
    if (vec == nullptr || vec->arr == nullptr || index >= detail::readable(*vec)) {
        return std::nullopt;
    }
    return vec->arr[index];
}

// The held elements, the first min(size, capacity) bytes of the storage; empty
// for a null `vec` or `arr`. Range-for and the algorithms work on the result:
//   for (const vec8::elem_t b : vec8::view(&vec)) { ... }
// The span names the vector's storage: any operation that grows, shrinks or
// releases the storage (and, copying, any that replaces the record)
// invalidates it. O(1).
inline std::span<const elem_t> view(const Vec8_t* vec) noexcept {
    if (vec == nullptr || vec->arr == nullptr) {
        return {};
    }
    return {vec->arr, detail::readable(*vec)};
}

// The held elements, writable; as the read-only view above.
inline std::span<elem_t> view(Vec8_t* vec) noexcept {
    if (vec == nullptr || vec->arr == nullptr) {
        return {};
    }
    return {vec->arr, detail::readable(*vec)};
}

} // namespace vec8

#pragma GCC visibility pop
#endif // VEC8_VEC8_HPP
