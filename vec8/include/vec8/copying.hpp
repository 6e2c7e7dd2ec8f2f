// SPDX-License-Identifier: MIT
// vec8 copying edition, for C++: a full vector is replaced by a new, larger
// one.
//
// Contents
//   create         new vector: 4 zero-filled bytes, size 0; or the growth of `from`
//   add_back       append one byte; a full vector is copied into one twice as large
//   append         append n bytes from a buffer (which may lie in the vector)
//   reserve        make room for at least n elements
//   reserve_exact  make the capacity exactly n when it is less
//   shrink_to_fit  move the elements into the least storage that holds them
//   try_add_back, try_append, try_reserve, try_reserve_exact
//                  the same, as 0 or -1 with errno, applying the rule themselves
//   and, from <vec8/vec8.hpp>: Vec8_t, destroy, at, begin, end, front, back,
//   get, view, spare, commit, adopt, detach
//
// Each function is the C function vec8_copying_<name> of <vec8/vec8.h>,
// inline: its contract is that function's and the Guarantees at the top of
// that header, THE RULE OF THE COPYING EDITION among them: vec = add_back(&vec,
// x), and likewise for append, reserve, reserve_exact and shrink_to_fit. Here
// those results are always [[nodiscard]] (drop one on purpose with a cast to
// void), and the span form of append takes bytes of any byte type. Bring the
// edition in with `using namespace vec8::copying;`.
#ifndef VEC8_COPYING_HPP
#define VEC8_COPYING_HPP

#include <vec8/vec8.hpp>

#ifdef VEC8_HAS_CXX17 // else <vec8/vec8.hpp> has stopped with its message

namespace vec8::copying {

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
    return vec8_copying_create(from);
}

[[nodiscard]] inline Vec8_t add_back(Vec8_t* vec, elem_t value) noexcept {
    return vec8_copying_add_back(vec, value);
}

[[nodiscard]] inline Vec8_t append(Vec8_t* vec, const void* bytes, std::size_t n) noexcept {
    return vec8_copying_append(vec, bytes, n);
}

#ifdef VEC8_HAS_SPAN
// Appends the bytes of a span of any byte type.
template <byte_like B, std::size_t E>
[[nodiscard]] inline Vec8_t append(Vec8_t* vec, std::span<B, E> bytes) noexcept {
    return vec8_copying_append(vec, bytes.data(), bytes.size());
}
#endif

[[nodiscard]] inline Vec8_t reserve(Vec8_t* vec, std::size_t n) noexcept {
    return vec8_copying_reserve(vec, n);
}

[[nodiscard]] inline Vec8_t reserve_exact(Vec8_t* vec, std::size_t n) noexcept {
    return vec8_copying_reserve_exact(vec, n);
}

[[nodiscard]] inline Vec8_t shrink_to_fit(Vec8_t* vec) noexcept {
    return vec8_copying_shrink_to_fit(vec);
}

// The forms to test: vec8_copying_try_*, which apply the rule themselves.
inline int try_add_back(Vec8_t* vec, elem_t value) noexcept {
    return vec8_copying_try_add_back(vec, value);
}
inline int try_append(Vec8_t* vec, const void* bytes, std::size_t n) noexcept {
    return vec8_copying_try_append(vec, bytes, n);
}
inline int try_reserve(Vec8_t* vec, std::size_t n) noexcept {
    return vec8_copying_try_reserve(vec, n);
}
inline int try_reserve_exact(Vec8_t* vec, std::size_t n) noexcept {
    return vec8_copying_try_reserve_exact(vec, n);
}

} // namespace vec8::copying

#endif // VEC8_HAS_CXX17
#endif // VEC8_COPYING_HPP
