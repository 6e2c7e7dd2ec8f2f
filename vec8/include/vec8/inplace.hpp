// SPDX-License-Identifier: MIT
// vec8 in-place edition, for C++: the caller's own vector grows by
// reallocation.
//
// Contents
//   create         new vector: 1024 zero-filled bytes, size 0
//   add_back       append one byte; a full vector doubles its storage in place
//   append         append n bytes from a buffer (which may lie in the vector)
//   append_fd      append what a file descriptor reads
//   appendf        append printf-formatted bytes (vappendf: from a va_list)
//   reserve        make room for at least n elements; never shrinks
//   reserve_exact  make the capacity exactly n when it is less
//   resize         set the size; new elements read 0, vacated slots become 0
//   insert         put n bytes before a position
//   shrink_to_fit  give back the storage the elements do not need
//   erase          remove one element, or a range [start, end)
//   clear          zero every held element, size 0
//   try_add_back, try_append, try_reserve, try_reserve_exact, try_resize,
//   try_insert, try_erase
//                  the same, as 0 or -1 with errno
//   and, from <vec8/vec8.hpp>: Vec8_t, destroy, at, empty, get, view, spare,
//   commit, adopt, detach (and the other accessors)
//
// Capacity runs 1024, 2048, 4096, ...: after n appends to a new vector it is
// the least 1024 * 2^k not below n; every growth is one reallocation, to the
// least capacity of the sequence that holds the new size. An operation that
// cannot allocate changes nothing and says so in its result. Any operation
// that grows or shrinks the storage may move it: pointers into `arr`, views
// and copies of the record taken before it must not be used afterwards. The
// vector passed by address is always up to date; `vec = add_back(&vec, x)` and
// a bare `add_back(&vec, x)` have the same effect.
//
// Each function is the C function vec8_inplace_<name> of <vec8/vec8.h>, inline;
// the contracts are written there. Bring the edition in with
// `using namespace vec8::inplace;`.
#ifndef VEC8_INPLACE_HPP
#define VEC8_INPLACE_HPP

#include <cstdarg>

#include <vec8/vec8.hpp>

#ifdef VEC8_HAS_CXX17 // else <vec8/vec8.hpp> has stopped with its message

namespace vec8::inplace {

using vec8::adopt;
using vec8::at;
using vec8::back;
using vec8::begin;
using vec8::bytes;
using vec8::commit;
using vec8::destroy;
using vec8::detach;
using vec8::empty;
using vec8::end;
using vec8::front;
using vec8::get;
using vec8::Vec8_t;
using vec8::write_fd;
using vec8::write_fd_from;
#ifdef VEC8_HAS_SPAN
using vec8::spare;
using vec8::view;
#endif

// A new vector of capacity 1024, zero-filled, size 0; with a non-null `from`
// of size s > 0, size s + 1 and the capacity that holds it. `arr` is null if
// the allocation failed.
inline Vec8_t create(const Vec8_t* from) noexcept {
    return vec8_inplace_create(from);
}

// Appends `value`; returns a copy of the vector afterwards. O(1) amortised; a
// growth that cannot allocate appends nothing and changes nothing.
inline Vec8_t add_back(Vec8_t* vec, elem_t value) noexcept {
    return vec8_inplace_add_back(vec, value);
}

// Appends the `n` bytes at `bytes` (which may lie in the vector); refused or
// failed, nothing changes and the result's size tells. O(n).
inline Vec8_t append(Vec8_t* vec, const void* bytes, std::size_t n) noexcept {
    return vec8_inplace_append(vec, bytes, n);
}

#ifdef VEC8_HAS_SPAN
// Appends the bytes of a span of any byte type.
template <byte_like B, std::size_t E>
inline Vec8_t append(Vec8_t* vec, std::span<B, E> bytes) noexcept {
    return vec8_inplace_append(vec, bytes.data(), bytes.size());
}
#endif

// Appends what `fd` reads until end of file or `limit` bytes: the number
// appended, or -1 with errno (the size then as before). POSIX only.
inline std::ptrdiff_t append_fd(Vec8_t* vec, int fd, std::size_t limit) noexcept {
    return vec8_inplace_append_fd(vec, fd, limit);
}

// Appends printf-formatted bytes (no NUL), growing at most once: the number
// appended, or -1 with errno (ENOMEM, EOVERFLOW, EILSEQ, EINVAL) and the
// vector unchanged.
VEC8_PRINTF(2, 3)
inline std::ptrdiff_t appendf(Vec8_t* vec, const char* format, ...) noexcept {
    va_list args;
    va_start(args, format);
    const std::ptrdiff_t appended = vec8_inplace_vappendf(vec, format, args);
    va_end(args);
    return appended;
}
VEC8_PRINTF(2, 0)
inline std::ptrdiff_t vappendf(Vec8_t* vec, const char* format, va_list args) noexcept {
    return vec8_inplace_vappendf(vec, format, args);
}

// Makes the capacity at least `n` (on the doubling sequence); never shrinks.
inline Vec8_t reserve(Vec8_t* vec, std::size_t n) noexcept {
    return vec8_inplace_reserve(vec, n);
}

// Makes a capacity below `n` exactly `n`; never shrinks.
inline Vec8_t reserve_exact(Vec8_t* vec, std::size_t n) noexcept {
    return vec8_inplace_reserve_exact(vec, n);
}

// Sets the size to `n`: new elements read 0, vacated slots become 0.
inline Vec8_t resize(Vec8_t* vec, std::size_t n) noexcept {
    return vec8_inplace_resize(vec, n);
}

// Puts the `n` bytes at `bytes` before position `index` (0 to size); `vec`, or
// null when refused or failed (nothing changed). Every position is a size_t.
inline Vec8_t* insert(Vec8_t* vec, std::size_t index, const void* bytes, std::size_t n) noexcept {
    return vec8_inplace_try_insert(vec, index, bytes, n) == 0 ? vec : nullptr;
}

#ifdef VEC8_HAS_SPAN
// Puts the bytes of a span of any byte type before position `index`.
template <byte_like B, std::size_t E>
inline Vec8_t* insert(Vec8_t* vec, std::size_t index, std::span<B, E> bytes) noexcept {
    return insert(vec, index, bytes.data(), bytes.size());
}
#endif

// Reduces the capacity to the least 1024 * 2^k that holds the size; never
// grows.
inline Vec8_t shrink_to_fit(Vec8_t* vec) noexcept {
    return vec8_inplace_shrink_to_fit(vec);
}

// Removes the element at `index`: `vec`, or null, changing nothing.
inline Vec8_t* erase(Vec8_t* vec, std::size_t index) noexcept {
    return vec8_inplace_try_erase(vec, index) == 0 ? vec : nullptr;
}

// Removes the positions [start, end): `vec`, or null, changing nothing.
inline Vec8_t* erase(Vec8_t* vec, std::size_t start, std::size_t end) noexcept {
    return vec8_inplace_try_erase_range(vec, start, end) == 0 ? vec : nullptr;
}

// Sets every held element to 0 and the size to 0; a copy of the vector.
inline Vec8_t clear(Vec8_t* vec) noexcept {
    return vec8_inplace_clear(vec);
}

// The forms to test (vec8_inplace_try_* of <vec8/vec8.h>): 0, or -1 with
// errno (ENOMEM, EOVERFLOW, EINVAL) and the vector unchanged.
inline int try_add_back(Vec8_t* vec, elem_t value) noexcept {
    return vec8_inplace_try_add_back(vec, value);
}
inline int try_append(Vec8_t* vec, const void* bytes, std::size_t n) noexcept {
    return vec8_inplace_try_append(vec, bytes, n);
}
inline int try_reserve(Vec8_t* vec, std::size_t n) noexcept {
    return vec8_inplace_try_reserve(vec, n);
}
inline int try_reserve_exact(Vec8_t* vec, std::size_t n) noexcept {
    return vec8_inplace_try_reserve_exact(vec, n);
}
inline int try_resize(Vec8_t* vec, std::size_t n) noexcept {
    return vec8_inplace_try_resize(vec, n);
}
inline int try_insert(Vec8_t* vec, std::size_t index, const void* bytes, std::size_t n) noexcept {
    return vec8_inplace_try_insert(vec, index, bytes, n);
}
inline int try_erase(Vec8_t* vec, std::size_t index) noexcept {
    return vec8_inplace_try_erase(vec, index);
}
inline int try_erase(Vec8_t* vec, std::size_t start, std::size_t end) noexcept {
    return vec8_inplace_try_erase_range(vec, start, end);
}

} // namespace vec8::inplace

#endif // VEC8_HAS_CXX17
#endif // VEC8_INPLACE_HPP
