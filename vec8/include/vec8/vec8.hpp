// SPDX-License-Identifier: MIT
// vec8: growable vectors of signed bytes, for C++.
//
// Contents
//   Vec8_t        the vector record: storage, size, capacity
//   destroy       release a vector's storage (both editions)
//   at            element at an index, or a negative code
//   front/back    first/last element, or a negative code
//   begin/end     first/last position, or -1
//   empty         1 when the vector holds an element, 0 when it holds none
//   get           element at an index, or nothing: no code to mistake for a byte
//   view          the held elements as a std::span (C++20)
//   spare/commit  write into the room after the elements (spare: C++20)
//   adopt/detach  take over a block; hand the storage over
//   bytes         the storage as unsigned char
//   write_fd      write the held bytes to a file descriptor (write_fd_from:
//                 from an offset, which tells the count written on an error)
//   byte_like     the byte types whose spans append and insert take (C++20)
//   set_allocator/get_allocator/save_allocator  where the storage comes from
//   set_thread_allocator  the calling thread's allocator over the process's
//   set_huge_pages/get_huge_pages  when the default allocator asks for huge pages
//
// Two growth editions share this record and these functions:
//   <vec8/inplace.hpp>  starts at 1024 bytes, doubles the caller's storage by
//                       reallocation; also offers erase and clear.
//   <vec8/copying.hpp>  starts at 4 bytes; a full vector is copied into a new
//                       one of twice the capacity, which add_back returns.
//
// Every function here is the C function of <vec8/vec8.h> with the same name
// after `vec8_`, as a thin inline layer: its contract (results, codes, costs,
// what is invalidated) is that function's and the Guarantees at the top of
// that header. A comment here says only what differs: a result type. No
// function here throws.
//
// Needs C++17; view and spare, which return std::span, need C++20 and are
// declared only there. From C++11 on, <vec8/vec8.h> offers every operation.
#ifndef VEC8_VEC8_HPP
#define VEC8_VEC8_HPP

// Below C++17 this header and the C++ headers that include it stop at the
// message, skipping their contents (they test VEC8_HAS_CXX17), so that it is
// not buried under errors from the rest.
#if !defined(__cplusplus) || __cplusplus < 201703L
#error "<vec8/vec8.hpp> needs C++17 or later (-std=c++17); for C and C++11 use <vec8/vec8.h>"
#else
#define VEC8_HAS_CXX17 1

#include <cstddef>
#include <cstdint>
#include <optional>
#if __cplusplus >= 202002L
#include <concepts>
#include <cstddef>
#include <span>
#include <type_traits>
#define VEC8_HAS_SPAN 1
#endif

#include <vec8/vec8.h>

namespace vec8 {

// An element is a signed byte on every platform: the accessors fold their
// error codes (-1 to -4) into the element's own range.
using elem_t = std::int8_t;

#ifdef VEC8_HAS_SPAN
// The byte types whose spans the operations that take bytes accept: char,
// signed char, unsigned char, char8_t and std::byte, const or not.
template <class T>
concept byte_like = std::same_as < std::remove_cv_t<T>,
char > || std::same_as<std::remove_cv_t<T>, signed char> ||
    std::same_as<std::remove_cv_t<T>, unsigned char> ||
    std::same_as<std::remove_cv_t<T>, char8_t> || std::same_as<std::remove_cv_t<T>, std::byte>;
#endif

// The allocator hook of <vec8/vec8.h>: one per process, and one per thread
// over it.
using allocator = vec8_allocator;

inline void set_allocator(const allocator* a) noexcept {
    vec8_set_allocator(a);
}

inline void set_thread_allocator(const allocator* a) noexcept {
    vec8_set_thread_allocator(a);
}

// vec8_swap_thread_allocator: `a` by address; the one before comes back.
inline const allocator* swap_thread_allocator(const allocator* a) noexcept {
    return vec8_swap_thread_allocator(a);
}

inline const allocator* get_allocator() noexcept {
    return vec8_get_allocator();
}

// vec8_save_allocator, returning the copy:
//   const vec8::allocator saved = vec8::save_allocator();
//   vec8::set_allocator(&mine); ...; vec8::set_allocator(&saved);
inline allocator save_allocator() noexcept {
    allocator saved{};
    vec8_save_allocator(&saved);
    return saved;
}

// The huge-page policy of <vec8/vec8.h>'s default allocator, one per process.
using huge_pages = vec8_huge_pages;

inline huge_pages set_huge_pages(huge_pages policy) noexcept {
    return vec8_set_huge_pages(policy);
}

inline huge_pages get_huge_pages() noexcept {
    return vec8_get_huge_pages();
}

inline void destroy(Vec8_t* vec) noexcept {
    vec8_destroy(vec);
}

inline elem_t at(const Vec8_t* vec, std::int32_t index) noexcept {
    return vec8_at(vec, index);
}

inline elem_t front(const Vec8_t* vec) noexcept {
    return vec8_front(vec);
}

inline elem_t back(const Vec8_t* vec) noexcept {
    return vec8_back(vec);
}

inline std::int32_t begin(const Vec8_t* vec) noexcept {
    return vec8_begin(vec);
}

inline std::int32_t end(const Vec8_t* vec) noexcept {
    return vec8_end(vec);
}

// Beware: the sense is the opposite of std::vector::empty (vec8_empty).
inline std::int32_t empty(const Vec8_t* vec) noexcept {
    return vec8_empty(vec);
}

// vec8_get, with the element as the result: nothing where that one gives -1.
inline std::optional<elem_t> get(const Vec8_t* vec, std::size_t index) noexcept {
    elem_t element = 0;
    if (vec8_get(vec, index, &element) != 0) {
        return std::nullopt;
    }
    return element;
}

inline Vec8_t adopt(void* block, std::size_t size, std::size_t capacity) noexcept {
    return vec8_adopt(block, size, capacity);
}

inline void* detach(Vec8_t* vec) noexcept {
    return vec8_detach(vec);
}

inline unsigned char* bytes(const Vec8_t* vec) noexcept {
    return vec8_bytes(vec);
}

inline std::ptrdiff_t write_fd(const Vec8_t* vec, int fd) noexcept {
    return vec8_write_fd(vec, fd);
}
inline std::ptrdiff_t write_fd_from(const Vec8_t* vec, int fd, std::size_t* offset) noexcept {
    return vec8_write_fd_from(vec, fd, offset);
}

// vec8_commit, as bool: true where that one gives 0.
inline bool commit(Vec8_t* vec, std::size_t count) noexcept {
    return vec8_commit(vec, count) == 0;
}

#ifdef VEC8_HAS_SPAN
// The held elements, the first min(size, capacity) bytes of the storage; empty
// for a null `vec` or `arr`. Range-for and the algorithms work on the result:
//   for (const vec8::elem_t b : vec8::view(&vec)) { ... }
// Any operation that grows, shrinks or releases the storage (and, copying, any
// that replaces the record) invalidates it. O(1).
inline std::span<const elem_t> view(const Vec8_t* vec) noexcept {
    if (vec == nullptr || vec->arr == nullptr) {
        return {};
    }
    return {vec->arr, vec8_impl_readable(vec)};
}

// The held elements, writable; as the read-only view above.
inline std::span<elem_t> view(Vec8_t* vec) noexcept {
    if (vec == nullptr || vec->arr == nullptr) {
        return {};
    }
    return {vec->arr, vec8_impl_readable(vec)};
}

// vec8_spare, as a span: empty where that one gives NULL.
inline std::span<elem_t> spare(Vec8_t* vec) noexcept {
    std::size_t count = 0;
    elem_t* const first = vec8_spare(vec, &count);
    if (first == nullptr) {
        return {};
    }
    return {first, count};
}
#endif

} // namespace vec8

#endif // the language level
#endif // VEC8_VEC8_HPP
