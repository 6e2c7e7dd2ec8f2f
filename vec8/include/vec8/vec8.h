/* SPDX-License-Identifier: MIT */
// vec8 for C: growable vectors of signed bytes, in both growth editions.
//
// Contents
//   Vec8_t                      the vector record: storage, size, capacity
//   vec8_inplace_create         new vector: 1024 zero-filled bytes, size 0
//   vec8_inplace_add_back       append one byte; a full vector doubles in place
//   vec8_inplace_erase          remove one element
//   vec8_inplace_erase_range    remove the positions [start, end)
//   vec8_inplace_clear          zero every held element, size 0
//   vec8_inplace_append         append n bytes (which may lie in the vector)
//   vec8_inplace_reserve        make room for at least n elements
//   vec8_inplace_resize         set the size; new elements read 0
//   vec8_inplace_insert         put n bytes before a position
//   vec8_inplace_shrink_to_fit  give back the storage the elements do not need
//   vec8_copying_create         new vector: 4 zero-filled bytes, size 0
//   vec8_copying_add_back       append one byte; a full vector is replaced
//   vec8_copying_append         append n bytes (which may lie in the vector)
//   vec8_copying_reserve        make room for at least n elements
//   vec8_copying_shrink_to_fit  move the elements into the least storage
//   vec8_destroy                release a vector's storage (both editions)
//   vec8_at, vec8_get           element at an index
//   vec8_front, vec8_back       first and last element
//   vec8_begin, vec8_end        first and last position
//   vec8_empty                  1 when the vector holds an element
//
// Every function is the C name of the C++ operation of the same name in
// <vec8/inplace.hpp>, <vec8/copying.hpp> or <vec8/vec8.hpp>, with the same
// behaviour and results; the growth sequences, the failure rules and the
// handling of hand-made records are described there. None of them prints
// (except the reporting form of the copying edition, on a failed growth),
// aborts, or reads or writes outside the `capacity` bytes behind `arr`.
//
// Libraries: vec8_inplace_* and the shared vec8_* functions come with the
// in-place library (CMake vec8::inplace, pkg-config vec8-inplace); the
// vec8_copying_* functions with either form of the copying library
// (vec8::copying, or vec8::copying_reporting, which writes "Malloc failed and
// returned nullptr: Returning old vector" on a growth that cannot allocate).
// Both editions may be used in one program. A C program links them with the C
// compiler alone: the libraries need no C++ runtime.
//
// THE RULE OF THE COPYING EDITION: reassign the vector with the result of
// every vec8_copying_* call that returns a record:
//     vec = vec8_copying_add_back(&vec, x);
// A call that allocates releases the storage the caller's record names and
// returns the record that owns the new storage; the old record must not be
// used or destroyed afterwards. Compilers that can warn when such a result is
// dropped do (g++ and clang: warn_unused_result; C23: [[nodiscard]]); note
// that gcc warns even through a cast to void.
//
// Invalidation (both editions): a call that may allocate, shrink or release
// the storage invalidates pointers into `arr` taken before it. In place, the
// vector passed by address is always up to date and the returned copy may be
// ignored; copies of the record made before the call are stale.
//
// From C++ (C++20, as the rest of the library) this header declares the same
// functions with C linkage, and Vec8_t is vec8::Vec8_t itself: a vector
// passes between the C and the C++ functions as it is.
#ifndef VEC8_VEC8_H
#define VEC8_VEC8_H

#ifdef __cplusplus
#include <vec8/vec8.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#else
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#endif

// temporary: annotations, until each declaration carries VEC8_API.
#pragma GCC visibility push(default)

#ifdef __cplusplus
// The C record below and vec8::Vec8_t have the same members in the same order;
// the library checks their layouts match. In C++ the name is the C++ record.
typedef vec8::Vec8_t Vec8_t; // NOLINT(modernize-use-using): also read as C
#define VEC8_NOEXCEPT noexcept
#define VEC8_NULL nullptr
extern "C" {
#else
// The vector record. Plain data: copying it copies the three fields, never the
// storage, so a copy names the same bytes as the vector it came from.
typedef struct Vec8_t {
    int8_t* arr;     // storage; null when the vector has none
    size_t size;     // elements held, at positions 0 to size - 1
    size_t capacity; // bytes of storage behind arr
} Vec8_t;
#define VEC8_NOEXCEPT
#define VEC8_NULL NULL
#endif

// VEC8_NODISCARD marks the results the caller must keep (see the rule above).
#if defined(__cplusplus)
#define VEC8_NODISCARD [[nodiscard]]
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ > 201710L && defined(__has_c_attribute)
#if __has_c_attribute(nodiscard)
#define VEC8_NODISCARD [[nodiscard]]
#endif
#endif
#if !defined(VEC8_NODISCARD) && defined(__GNUC__)
#define VEC8_NODISCARD __attribute__((warn_unused_result))
#endif
#ifndef VEC8_NODISCARD
#define VEC8_NODISCARD
#endif

// The hint on each test of add_back's slow path. clang needs it to keep the
// slow path out of the append loop; gcc lays the loop out best without it (with
// it, gcc copies the value into another register on every pass).
#ifdef __clang__
#define VEC8_UNLIKELY(condition) __builtin_expect(!!(condition), 0)
#else
#define VEC8_UNLIKELY(condition) (condition)
#endif

// ---- Out-of-line parts of the inline functions below (not for direct use) ---

// The storage of a new vector; its size and capacity through the pointers.
int8_t* vec8_inplace_create_storage(const Vec8_t* from, size_t* size,
                                    size_t* capacity) VEC8_NOEXCEPT;
int8_t* vec8_copying_create_storage(const Vec8_t* from, size_t* size,
                                    size_t* capacity) VEC8_NOEXCEPT;
// The slow path of add_back: growth, or a record without storage. Returns the
// record with room for one more element, or unchanged when it cannot have it.
// By value in and out, so that the caller's record need not live in memory;
// the byte itself is stored by the caller, so that its loop does not ready the
// value as an argument on every pass.
Vec8_t vec8_inplace_room_for_one(Vec8_t vec) VEC8_NOEXCEPT;
VEC8_NODISCARD Vec8_t vec8_copying_room_for_one(Vec8_t vec) VEC8_NOEXCEPT;

// ---- In-place edition -------------------------------------------------------
// Capacity runs 1024, 2048, 4096, ...; a growth reallocates the caller's own
// storage. An operation that cannot allocate changes nothing.

// A new vector of capacity 1024, zero-filled, size 0. With a non-null `from`
// of size s > 0: size s + 1 (nothing is copied, the bytes read 0), capacity
// doubled from 1024 until it holds that. If the allocation fails, `arr` is
// null. Release with vec8_destroy. Inline, as are vec8_destroy and the
// add_back functions, so that a loop keeps the record in registers.
static inline Vec8_t vec8_inplace_create(const Vec8_t* from) VEC8_NOEXCEPT {
    size_t size = 0;
    size_t capacity = 0;
    int8_t* const arr = vec8_inplace_create_storage(from, &size, &capacity);
    const Vec8_t vec = {arr, size, capacity};
    return vec;
}

// Appends `value`, updates *vec and returns a copy of it. O(1) amortised; a
// full vector reallocates to twice its capacity (invalidating pointers into
// `arr`). If that cannot allocate, nothing changes. A record without storage
// first obtains zero-filled storage of its capacity (1024 if that is 0). A
// null `vec` yields {NULL, 0, 0}.
static inline Vec8_t vec8_inplace_add_back(Vec8_t* vec, int8_t value) VEC8_NOEXCEPT {
    if (vec == VEC8_NULL) {
        const Vec8_t none = {VEC8_NULL, 0, 0};
        return none;
    }
    // A copy: the byte stored through arr could, for all the compiler knows,
    // land in *vec, and fields read back from *vec would be loaded again.
    Vec8_t cur = *vec;
    // One hint per test: a hint on the whole condition makes clang compute
    // the second test into a register on every pass.
    if (VEC8_UNLIKELY(cur.arr == VEC8_NULL) || VEC8_UNLIKELY(cur.size >= cur.capacity)) {
        // The slow path's argument is a record of its own, built from the
        // fields: C compilers otherwise pass `cur` itself to the call, and its
        // address keeps the caller's record in memory on every pass.
        const Vec8_t arg = {cur.arr, cur.size, cur.capacity};
        cur = vec8_inplace_room_for_one(arg);
        *vec = cur;
        if (cur.arr == VEC8_NULL || cur.size >= cur.capacity) {
            return cur;
        }
    }
    cur.arr[cur.size] = value;
    vec->size = ++cur.size;
    return cur;
}

// Removes the element at `index`; the tail moves down and the vacated slot
// becomes 0. Returns `vec`, or NULL, changing nothing, when `vec` or `arr` is
// null, `index` is negative or not below the size, or the size exceeds the
// capacity. O(size - index). Pointers into `arr` stay valid.
Vec8_t* vec8_inplace_erase(Vec8_t* vec, int32_t index) VEC8_NOEXCEPT;

// Removes the positions [start, end); the vacated slots become 0. Returns
// `vec`, or NULL, changing nothing, when `vec` or `arr` is null, start < 0,
// start >= end, end > size, or the size exceeds the capacity. O(size - start).
Vec8_t* vec8_inplace_erase_range(Vec8_t* vec, int32_t start, int32_t end) VEC8_NOEXCEPT;

// Sets every held element to 0 and the size to 0; returns a copy of *vec. A
// capacity of 0 is left alone; with null `arr` only the size is reset. A null
// `vec` yields {NULL, 0, 0}. O(size); never allocates.
Vec8_t vec8_inplace_clear(Vec8_t* vec) VEC8_NOEXCEPT;

// Appends the `n` bytes at `bytes` (which may lie in the vector's own storage)
// and returns a copy of *vec afterwards. O(n), plus at most one reallocation.
// Refused, changing nothing: a null `bytes` with n > 0, a size + n that does
// not fit in size_t, or a growth that cannot allocate; the result's size tells.
// n = 0 changes nothing. A null `vec` yields {NULL, 0, 0}.
Vec8_t vec8_inplace_append(Vec8_t* vec, const int8_t* bytes, size_t n) VEC8_NOEXCEPT;

// Makes the capacity at least `n` (never shrinks) and returns a copy of *vec.
// At most one reallocation; the added bytes are not cleared. If it cannot
// allocate, nothing changes. n = 0 changes nothing. A null `vec` yields
// {NULL, 0, 0}.
Vec8_t vec8_inplace_reserve(Vec8_t* vec, size_t n) VEC8_NOEXCEPT;

// Sets the size to `n` and returns a copy of *vec. New elements read 0; vacated
// slots become 0. O(|n - size|), plus at most one reallocation when growing;
// shrinking never allocates. If a growth cannot allocate, nothing changes. A
// null `vec` yields {NULL, 0, 0}.
Vec8_t vec8_inplace_resize(Vec8_t* vec, size_t n) VEC8_NOEXCEPT;

// Puts the `n` bytes at `bytes` (which may lie in the vector) before position
// `index`, 0 to size, and returns `vec`. O(size - index + n), plus at most one
// reallocation. Returns NULL, changing nothing: a null `vec`, `index` below 0
// or above the size, a null `bytes` with n > 0, a size + n that does not fit
// in size_t, or a growth that cannot allocate. n = 0 with a valid index
// returns `vec` and changes nothing.
Vec8_t* vec8_inplace_insert(Vec8_t* vec, int32_t index, const int8_t* bytes,
                            size_t n) VEC8_NOEXCEPT;

// Reduces the capacity to the least 1024 * 2^k that holds the size, with one
// reallocation, and returns a copy of *vec. Never grows; a record without
// storage, or a failed reallocation, leaves the vector as it is. A null `vec`
// yields {NULL, 0, 0}.
Vec8_t vec8_inplace_shrink_to_fit(Vec8_t* vec) VEC8_NOEXCEPT;

// ---- Copying edition --------------------------------------------------------
// Capacity runs 4, 8, 16, ...; a growth allocates a new zero-filled block,
// copies, releases the old storage and returns the new record: reassign (see
// the rule at the top). An operation that cannot allocate returns a copy of
// *vec, unchanged, which still owns its storage.

// A new vector of capacity 4, zero-filled, size 0. With a non-null `from`: its
// growth step, size from's + 1 (0 if that is 0), capacity twice from's (4 if
// below 4) doubled until it holds the size; the bytes read 0. If the
// allocation fails `arr` is null; if the capacity would not fit in size_t the
// result is {NULL, 0, 0}. Release with vec8_destroy.
static inline Vec8_t vec8_copying_create(const Vec8_t* from) VEC8_NOEXCEPT {
    size_t size = 0;
    size_t capacity = 0;
    int8_t* const arr = vec8_copying_create_storage(from, &size, &capacity);
    const Vec8_t vec = {arr, size, capacity};
    return vec;
}

// Appends `value`; returns the vector to use from now on.
// - Room left: stores in place, updates *vec, returns a copy of it. O(1).
// - Full: a zero-filled block of twice the capacity (4 below 4) gets the
//   elements and `value`; the old storage is released; *vec is not updated.
//   O(size).
// - Growth cannot allocate: a copy of *vec, unchanged.
// A record with null `arr` obtains storage as a growth would. A null `vec`
// yields {NULL, 0, 0}.
VEC8_NODISCARD static inline Vec8_t vec8_copying_add_back(Vec8_t* vec, int8_t value) VEC8_NOEXCEPT {
    if (vec == VEC8_NULL) {
        const Vec8_t none = {VEC8_NULL, 0, 0};
        return none;
    }
    Vec8_t cur = *vec;
    // The size *vec is left with: one more when the byte goes into its own
    // storage; as it was when a growth hands back a new record, so that *vec
    // keeps describing the old storage. One store path for both keeps the
    // caller's loop short.
    size_t kept_size = cur.size + 1;
    if (VEC8_UNLIKELY(cur.arr == VEC8_NULL) || VEC8_UNLIKELY(cur.size >= cur.capacity)) {
        // A separate argument record, as in vec8_inplace_add_back.
        const Vec8_t arg = {cur.arr, cur.size, cur.capacity};
        kept_size = cur.size;
        cur = vec8_copying_room_for_one(arg);
        if (cur.arr == VEC8_NULL || cur.size >= cur.capacity) {
            return cur;
        }
    }
    cur.arr[cur.size] = value;
    ++cur.size;
    vec->size = kept_size;
    return cur;
}

// Appends the `n` bytes at `bytes` (which may lie in the vector: the old block
// is released only after they were copied); returns the vector to use from now
// on. Room left: copies in place and updates *vec. Otherwise one zero-filled
// block of the least capacity of the sequence that holds size + n; *vec is not
// updated. O(n), plus O(size) when it allocates. Refused, returning a copy of
// *vec: a null `bytes` with n > 0, or a size + n that does not fit in size_t.
// n = 0 changes nothing. A null `vec` yields {NULL, 0, 0}.
VEC8_NODISCARD Vec8_t vec8_copying_append(Vec8_t* vec, const int8_t* bytes, size_t n) VEC8_NOEXCEPT;

// Returns the vector to use from now on, with a capacity of at least `n`;
// never shrinks. A capacity below n moves the elements to a new zero-filled
// block (O(size)); *vec is not updated. n = 0 changes nothing. A null `vec`
// yields {NULL, 0, 0}.
VEC8_NODISCARD Vec8_t vec8_copying_reserve(Vec8_t* vec, size_t n) VEC8_NOEXCEPT;

// Returns the vector to use from now on, with the least capacity 4 * 2^k that
// holds the size: when that is below the capacity the elements move to a new
// zero-filled block (O(size)) and *vec is not updated. Never grows; a record
// without storage, or a failed allocation (silent in both forms), gives a copy
// of *vec. A null `vec` yields {NULL, 0, 0}.
VEC8_NODISCARD Vec8_t vec8_copying_shrink_to_fit(Vec8_t* vec) VEC8_NOEXCEPT;

// ---- Both editions ----------------------------------------------------------

// Releases the storage (if any) and sets `arr` to NULL; size and capacity keep
// their values. Destroying twice is harmless; a null `vec` is ignored. O(1).
static inline void vec8_destroy(Vec8_t* vec) VEC8_NOEXCEPT {
    if (vec == VEC8_NULL) {
        return;
    }
    free(vec->arr);
    vec->arr = VEC8_NULL;
}

// The element at `index`, or a code: -2 `vec` null, -3 `arr` null, -4 `index`
// negative or not below the size (nor the capacity). A stored byte 0xFC..0xFF
// reads as -4..-1 and cannot be told from a code: vec8_get cannot be misread.
// O(1).
int8_t vec8_at(const Vec8_t* vec, int32_t index) VEC8_NOEXCEPT;

// 0 with the element at `index` in *out, or -1 with *out untouched when `vec`,
// `arr` or `out` is null or `index` is not below the size (nor the capacity).
// O(1).
int vec8_get(const Vec8_t* vec, size_t index, int8_t* out) VEC8_NOEXCEPT;

// The first element, or -2 (`vec` null), -3 (`arr` null), -4 (size 0). O(1).
int8_t vec8_front(const Vec8_t* vec) VEC8_NOEXCEPT;

// The last element, or -1 (`vec` null: note, not -2), -3 (`arr` null), -4
// (size 0). The last position is the low 32 bits of the size, minus one. O(1).
int8_t vec8_back(const Vec8_t* vec) VEC8_NOEXCEPT;

// 0, or -1 when `vec` or `arr` is null or the vector holds nothing. O(1).
int32_t vec8_begin(const Vec8_t* vec) VEC8_NOEXCEPT;

// The last position (low 32 bits of the size, minus one), or -1 when `vec` or
// `arr` is null or the vector holds nothing. O(1).
int32_t vec8_end(const Vec8_t* vec) VEC8_NOEXCEPT;

// 1 when the vector holds at least one element, 0 when it holds none or `vec`
// is null. Beware: the opposite sense of the usual "empty". O(1).
int32_t vec8_empty(const Vec8_t* vec) VEC8_NOEXCEPT;

#ifdef __cplusplus
} // extern "C"
#endif

#undef VEC8_UNLIKELY
#undef VEC8_NULL
#undef VEC8_NOEXCEPT

#pragma GCC visibility pop
#endif // VEC8_VEC8_H
