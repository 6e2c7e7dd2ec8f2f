// SPDX-License-Identifier: MIT
// vec8 in-place edition, for C++: the caller's own vector grows by
// reallocation.
//
// Contents
//   create         new vector: 1024 zero-filled bytes, size 0
//   add_back       append one byte; a full vector doubles its storage in place
//   append         append n bytes from a buffer (which may lie in the vector)
//   append_terminated  append n bytes and keep a NUL after them
//   cstr           a NUL after the elements; the storage as char*
//   append_fd      append what a file descriptor reads
//   appendf        append printf-formatted bytes (vappendf: from a va_list)
//   reserve        make room for at least n elements
//   reserve_exact  make the capacity exactly n when it is less
//   resize         set the size; new elements read 0, vacated slots become 0
//   insert         put n bytes before a position
//   shrink_to_fit  give back the storage the elements do not need
//   shrink_to      make the capacity exactly max(size, n) when it is less
//   detach_cstr    hand the bytes over in a block of size + 1, NUL-ended
//   erase          remove one element, or a range [start, end)
//   clear          zero every held element, size 0
//   truncate       shorten to at most n elements, O(1), nothing written
//   try_add_back, try_append, try_append_terminated, try_reserve,
//   try_reserve_exact, try_resize, try_insert, try_erase
//                  the same, as 0 or -1 with errno
//   and, from <vec8/vec8.hpp>: Vec8_t, destroy, at, empty, get, view, spare,
//   commit, adopt, detach (and the other accessors)
//
// Each function is the C function vec8_inplace_<name> of <vec8/vec8.h>,
// inline: its contract is that function's and the Guarantees at the top of
// that header (growth, failure, invalidation). What differs is said where it
// does: insert and erase take size_t positions (through the try_ forms), and
// the span forms take bytes of any byte type. Bring the edition in with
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

inline Vec8_t create(const Vec8_t* from) noexcept {
    return vec8_inplace_create(from);
}

inline Vec8_t add_back(Vec8_t* vec, elem_t value) noexcept {
    return vec8_inplace_add_back(vec, value);
}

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

inline Vec8_t append_terminated(Vec8_t* vec, const void* bytes, std::size_t n) noexcept {
    return vec8_inplace_append_terminated(vec, bytes, n);
}

inline char* cstr(Vec8_t* vec) noexcept {
    return vec8_inplace_cstr(vec);
}

inline std::ptrdiff_t append_fd(Vec8_t* vec, int fd, std::size_t limit) noexcept {
    return vec8_inplace_append_fd(vec, fd, limit);
}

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

inline Vec8_t reserve(Vec8_t* vec, std::size_t n) noexcept {
    return vec8_inplace_reserve(vec, n);
}

inline Vec8_t reserve_exact(Vec8_t* vec, std::size_t n) noexcept {
    return vec8_inplace_reserve_exact(vec, n);
}

inline Vec8_t resize(Vec8_t* vec, std::size_t n) noexcept {
    return vec8_inplace_resize(vec, n);
}

// vec8_inplace_insert at a size_t position (vec8_inplace_try_insert): `vec`,
// or null where that one gives -1.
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

inline Vec8_t shrink_to_fit(Vec8_t* vec) noexcept {
    return vec8_inplace_shrink_to_fit(vec);
}

inline Vec8_t shrink_to(Vec8_t* vec, std::size_t min_capacity) noexcept {
    return vec8_inplace_shrink_to(vec, min_capacity);
}

inline char* detach_cstr(Vec8_t* vec, std::size_t* size) noexcept {
    return vec8_inplace_detach_cstr(vec, size);
}

inline Vec8_t truncate(Vec8_t* vec, std::size_t n) noexcept {
    return vec8_inplace_truncate(vec, n);
}

// vec8_inplace_erase and _erase_range at size_t positions (through their
// try_ forms): `vec`, or null where those give -1.
inline Vec8_t* erase(Vec8_t* vec, std::size_t index) noexcept {
    return vec8_inplace_try_erase(vec, index) == 0 ? vec : nullptr;
}

inline Vec8_t* erase(Vec8_t* vec, std::size_t start, std::size_t end) noexcept {
    return vec8_inplace_try_erase_range(vec, start, end) == 0 ? vec : nullptr;
}

inline Vec8_t clear(Vec8_t* vec) noexcept {
    return vec8_inplace_clear(vec);
}

// The forms to test: vec8_inplace_try_*.
inline int try_add_back(Vec8_t* vec, elem_t value) noexcept {
    return vec8_inplace_try_add_back(vec, value);
}
inline int try_append(Vec8_t* vec, const void* bytes, std::size_t n) noexcept {
    return vec8_inplace_try_append(vec, bytes, n);
}
inline int try_append_terminated(Vec8_t* vec, const void* bytes, std::size_t n) noexcept {
    return vec8_inplace_try_append_terminated(vec, bytes, n);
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
