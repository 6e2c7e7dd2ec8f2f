/* SPDX-License-Identifier: MIT */
/* vec8: growable vectors of signed bytes, in two growth editions.
 *
 * This header is the library's one definition of the record, of every inline
 * fast path and of every contract. It is C (C99 or later) and C++ (C++11 or
 * later) alike; the C++ headers <vec8/vec8.hpp>, <vec8/inplace.hpp>,
 * <vec8/copying.hpp> and <vec8/buffer.hpp> are thin layers over it.
 *
 * Contents
 *   Vec8_t                       the vector record: storage, size, capacity
 *   vec8_allocator               where the storage comes from (one per process):
 *                                vec8_set_allocator, vec8_save_allocator
 *   vec8_set_thread_allocator    the calling thread's allocator over the process's
 *                                (vec8_swap_thread_allocator: by address, and
 *                                the one before back, for an exact restore)
 *   vec8_set_huge_pages          when the default allocator asks for huge pages
 *                                (VEC8_HUGE_PAGES=on|off|auto; vec8_get_huge_pages)
 *   In place (capacity 1024, 2048, ...; the caller's storage is reallocated):
 *   vec8_inplace_create          new vector: 1024 zero-filled bytes, size 0
 *   vec8_inplace_add_back        append one byte
 *   vec8_inplace_append          append n bytes (which may lie in the vector)
 *   vec8_inplace_append_terminated  append n bytes and keep a NUL after them
 *   vec8_inplace_cstr            a NUL after the elements; the storage as char*
 *   vec8_inplace_append_fd       append what a file descriptor reads
 *   vec8_inplace_appendf         append printf-formatted bytes (vappendf: va_list)
 *   vec8_inplace_reserve         make room for at least n elements
 *   vec8_inplace_reserve_exact   make the capacity exactly n when it is less
 *   vec8_inplace_resize          set the size; new elements read 0
 *   vec8_inplace_insert          put n bytes before a position
 *   vec8_inplace_shrink_to_fit   give back the storage the elements do not need
 *   vec8_inplace_shrink_to       make the capacity exactly max(size, n) when it is less
 *   vec8_inplace_detach_cstr     hand the bytes over in a block of size + 1, NUL-ended
 *   vec8_inplace_erase           remove one element
 *   vec8_inplace_erase_range     remove the positions [start, end)
 *   vec8_inplace_clear           zero every held element, size 0
 *   vec8_inplace_truncate        shorten to at most n elements, O(1), nothing written
 *   vec8_inplace_try_*           the growing operations and erase as 0 or -1
 *                                with errno (add_back, append, append_terminated,
 *                                reserve,
 *                                reserve_exact, resize, insert, erase,
 *                                erase_range), size_t positions
 *   vec8_inplace_*_with          through an allocator handed in, the thread's
 *                                untouched (a library's own: try_append,
 *                                try_append_terminated, try_add_back,
 *                                try_reserve, shrink_to, detach_cstr)
 *   Copying (capacity 4, 8, ...; a full vector is replaced by a new one):
 *   vec8_copying_create          new vector: 4 zero-filled bytes, size 0
 *   vec8_copying_add_back        append one byte
 *   vec8_copying_append          append n bytes (which may lie in the vector)
 *   vec8_copying_reserve         make room for at least n elements
 *   vec8_copying_reserve_exact   make the capacity exactly n when it is less
 *   vec8_copying_shrink_to_fit   move the elements into the least storage
 *   vec8_copying_try_*           add_back, append, reserve, reserve_exact as 0
 *                                or -1 with errno, reassigning *vec themselves
 *   Both editions:
 *   vec8_destroy                 release a vector's storage (vec8_destroy_with:
 *                                to an allocator handed in)
 *   vec8_adopt, vec8_detach      take over a block; hand the storage over
 *   vec8_spare, vec8_commit      write into the room after the elements
 *   vec8_bytes                   the storage as unsigned char
 *   vec8_write_fd                write the held bytes to a file descriptor
 *                                (vec8_write_fd_from: from an offset)
 *   vec8_at, vec8_get            element at an index
 *   vec8_front, vec8_back        first and last element
 *   vec8_begin, vec8_end         first and last position
 *   vec8_empty                   1 when the vector holds an element
 *
 * Guarantees. What follows holds for every function of this header; each
 * function's own comment says only what is its own, and the C++ headers, the
 * buffers and the drop-in vector name the function whose contract they keep.
 *
 * Growth: every operation that grows does so with at most one allocation, to
 * the least capacity of its edition's doubling sequence (doubling from the
 * current capacity; in place 0 starts at 1024, copying below 4 starts at 4)
 * that holds the new size, so n single appends and one append of n bytes reach
 * the same capacity. reserve_exact and shrink_to alone set a capacity off the
 * sequence; later growths double from it. reserve and reserve_exact never
 * shrink; shrink_to_fit and shrink_to never grow, and are requests: when they
 * cannot allocate, the vector stays as it is (silently: they are not growths). A record without
 * storage (a null `arr`) obtains zero-filled storage from the operation that
 * stores into it or reserves room (append_fd: storage its reads fill): of
 * its capacity (the edition's first when that is 0), or of what the
 * operation needs when that is more.
 *
 * Failure: an operation that cannot allocate changes nothing: storage, size,
 * capacity and every byte stay as they were, and the result says so. So does
 * a refused one: a null `bytes` with n > 0, or a size + n that does not fit
 * in size_t. A count of 0 changes nothing and allocates nothing. A null `vec`
 * changes nothing and yields {NULL, 0, 0} (NULL where the result is an
 * address, -1 with EINVAL where it is a count or a try_ result). No function
 * prints (except the reporting form of the copying edition, which writes
 * "Malloc failed and returned nullptr: Returning old vector" on a growth that
 * cannot allocate), aborts, or reads or writes outside the `capacity` bytes
 * behind `arr`, whatever record it is handed: a null address, null storage, a
 * capacity of 0, a size above the capacity. A size of SIZE_MAX, or a doubling
 * that would not fit in size_t, is a growth that cannot allocate. The one
 * thing the library cannot check is whether `capacity` tells the truth.
 *
 * Results to test (the try_ forms of both editions): each does what the
 * function of the same name without try_ does, with the same growth, and
 * answers 0, or -1 with errno set and *vec unchanged (every field and every
 * held byte as before):
 *   ENOMEM     a growth that cannot allocate, or whose capacity would not fit
 *              in size_t;
 *   EOVERFLOW  a size (size + n) that does not fit in size_t;
 *   EINVAL     a null `vec`, null `bytes` with n > 0, a position out of range.
 * Their positions are size_t and reach every element.
 *
 * THE RULE OF THE COPYING EDITION: reassign the vector with the result of
 * every vec8_copying_* call that returns a record:
 *     vec = vec8_copying_add_back(&vec, x);
 * A call that allocates releases the storage the caller's record names and
 * returns the record that owns the new storage; the caller's record is left
 * naming released storage and must not be used or destroyed afterwards.
 * Compilers that can warn when such a result is dropped do (C++17 and C23:
 * [[nodiscard]]; otherwise g++ and clang's warn_unused_result, through which
 * gcc warns even with a cast to void). The copying try_ forms apply the rule
 * themselves.
 *
 * Invalidation (both editions): a call that may allocate, shrink or release
 * the storage invalidates pointers into `arr`, spans and copies of the record
 * taken before it. In place, the vector passed by address is always up to
 * date and the returned copy may be ignored.
 *
 * Allocators: every block goes back to the allocator it came from. The
 * library releases and reallocates a vector's storage through the allocator
 * current when it does so (the calling thread's, vec8_set_thread_allocator,
 * else the process's): keep one allocator current, on the threads that use
 * a vector, from its first storage to its release; a block a caller takes
 * over (vec8_detach, vec8_inplace_detach_cstr) goes back to the allocator
 * that was current when it was handed over. The _with forms take the
 * allocator as an argument instead and touch no allocator setting: a
 * vector kept under one allocator that way is grown, shrunk, handed over
 * and released through _with forms alone, all given that allocator.
 *
 * A library's own allocator: a library that routes the storage of its own
 * vectors to its own allocator, inside a program that may set allocators
 * of its own, does so with the _with forms (the section "In place: through
 * an allocator handed in"). They involve no thread-local state: an append
 * that fits costs one room test more than vec8_inplace_try_append, one that
 * grows calls the allocator directly, and the thread's allocator setting is
 * left exactly as it was found:
 *     if (vec8_inplace_try_append_terminated_with(&buf, s, n, &my_allocator) != 0) ...
 *     text = vec8_inplace_detach_cstr_with(&buf, &length, &my_allocator);
 *     vec8_destroy_with(&buf, &my_allocator);
 * For the operations without a _with form, it makes its allocator the
 * thread's for the call and then gives the thread back the one before:
 *     const vec8_allocator* before = vec8_swap_thread_allocator(&my_allocator);
 *     vec8_inplace_appendf(&buf, "%d", x);
 *     (void)vec8_swap_thread_allocator(before);
 * which restores exactly what was there: the thread's own allocator, or
 * none (the process's then serving it, a later vec8_set_allocator too). A
 * copy saved with vec8_save_allocator and set back with
 * vec8_set_thread_allocator does not: it makes the process's allocator the
 * thread's own.
 *
 * Threads: the library keeps no state of its own but the allocators, so
 * distinct vectors may be used at once from any threads, in any interface
 * (the functions of both editions, the buffers, the drop-in vector), and any
 * number of threads may read one vector at once (every function that takes
 * a const record or object, and copying from it) while none changes it. A
 * vector that one thread changes (grows, writes, erases, releases: copies of
 * its record included) must not be used by another meanwhile: the caller
 * locks, as for the standard containers. The allocator is called from every
 * thread that grows or releases a vector, that thread's current one. Each
 * thread may set its own (vec8_set_thread_allocator); the process's
 * (vec8_set_allocator) serves every thread that sets none, so it, and any
 * allocator set on several threads, must be safe to call concurrently (the
 * default is). vec8_set_allocator must not run while any thread uses a
 * vector. A vector handed between threads keeps the rule above: each block
 * goes back to the allocator it came from.
 *
 * Libraries: vec8_inplace_* and the shared vec8_* functions come with the
 * in-place library (CMake vec8::inplace, pkg-config vec8-inplace); the
 * vec8_copying_* functions with either form of the copying library
 * (vec8::copying, or the reporting vec8::copying_reporting). Both editions
 * may be used in one program. A C program links them with the C compiler
 * alone: the libraries need no C++ runtime.
 *
 * From C++ the functions have C linkage, and Vec8_t is vec8::Vec8_t itself: a
 * vector passes between the C and the C++ functions as it is. */
#ifndef VEC8_VEC8_H
#define VEC8_VEC8_H

/* Below the minimum language level the header stops at its message: the rest
 * is skipped, so that the message is not buried under errors from the rest. */
#if defined(__cplusplus) && __cplusplus < 201103L
#error "<vec8/vec8.h> needs C++11 or later (-std=c++11); in C it needs C99 (-std=c99)"
#elif !defined(__cplusplus) && (!defined(__STDC_VERSION__) || __STDC_VERSION__ < 199901L)
#error "<vec8/vec8.h> needs C99 or later (-std=c99); in C++ it needs C++11 (-std=c++11)"
#else

// The rest of this header is C as much as C++: the checks of C++ style (using
// for typedef, <cstddef> for <stddef.h>, bool for int) do not apply to it.
// NOLINTBEGIN(modernize-use-using,modernize-deprecated-headers,readability-implicit-bool-conversion)
#include <errno.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vec8/export.h>

// ---- The record -------------------------------------------------------------

#ifdef __cplusplus
namespace vec8 {
#endif

// The vector record. Plain data: copying it copies the three fields, never the
// storage, so a copy names the same bytes as the vector it came from. Records
// the library makes keep size <= capacity and a null `arr` only without
// storage; a destroyed vector keeps its size and capacity with a null `arr`.
typedef struct Vec8_t {
    int8_t* arr;     // storage; null when the vector has none
    size_t size;     // elements held, at positions 0 to size - 1
    size_t capacity; // bytes of storage behind arr
} Vec8_t;

#ifdef __cplusplus
} // namespace vec8
// In C++ the C name is the C++ record.
typedef vec8::Vec8_t Vec8_t;
#define VEC8_NOEXCEPT noexcept
#define VEC8_NULL nullptr
// The casts of the inline functions: C++'s named casts in C++, so that a C++
// program built with -Wold-style-cast gets no warning from this header.
#define VEC8_STATIC_CAST(type, value) static_cast<type>(value)
#define VEC8_REINTERPRET_CAST(type, value) reinterpret_cast<type>(value)
// VEC8_INLINE_API: hidden with VEC8_STATIC_HIDDEN (<vec8/export.h>), so that
// an out-of-line copy of an inline function is no symbol of a shared library.
#define VEC8_INLINE inline VEC8_INLINE_API
extern "C" {
#else
#define VEC8_NOEXCEPT
#define VEC8_NULL NULL
#define VEC8_STATIC_CAST(type, value) ((type)(value))
#define VEC8_REINTERPRET_CAST(type, value) ((type)(value))
#define VEC8_INLINE static inline
#endif

// VEC8_NODISCARD marks the results the caller must keep (see the rule above).
#if defined(__cplusplus) && __cplusplus >= 201703L
#define VEC8_NODISCARD [[nodiscard]]
#elif !defined(__cplusplus) && __STDC_VERSION__ > 201710L && defined(__has_c_attribute)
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

// VEC8_PRINTF(f, a) marks a function whose argument f is a printf format
// and whose arguments from a on are its values (0 for a va_list), so that
// -Wformat checks the callers.
#if defined(__GNUC__)
#define VEC8_PRINTF(format_index, first_value)                                                     \
    __attribute__((format(printf, format_index, first_value)))
#else
#define VEC8_PRINTF(format_index, first_value)
#endif

#if defined(__GNUC__)
#define VEC8_UNLIKELY(condition) __builtin_expect(!!(condition), 0)
#else
#define VEC8_UNLIKELY(condition) (condition)
#endif

// VEC8_OPAQUE(x): x as the compiler cannot see where it came from (an empty
// asm statement, no instruction). The records the inline functions hand to
// their out-of-line slow paths pass each field through it: without it g++
// reads the fields that the fast path tests and the slow path's argument
// needs with one 16-byte load, which cannot be forwarded from the previous
// call's separate 8-byte stores when the record lives in memory
// (vec8_impl_copy_record). Clang reads the fields one by one by itself, and
// counts the statement against inlining the fast path, so it does without.
#if defined(__GNUC__) && !defined(__clang__)
#define VEC8_OPAQUE(value) __asm__("" : "+r"(value))
#else
#define VEC8_OPAQUE(value) (void)0
#endif

// ---- The allocator ----------------------------------------------------------

// Where vector storage comes from. Every allocation, reallocation and release
// of storage goes through the current allocator, with capacities as sizes:
// `allocate` and `allocate_zeroed` get the new capacity, `reallocate` the old
// and the new, `release` the capacity of the record it releases. A null result
// is a failed allocation, with the rules every growth has (nothing changes).
// `allocate_zeroed` and `reallocate` may be null: the library then allocates,
// zeroes or copies, and releases itself. `context` is passed to every call.
typedef struct vec8_allocator {
    void* (*allocate)(size_t size, void* context);
    void* (*allocate_zeroed)(size_t size, void* context);
    void* (*reallocate)(void* block, size_t old_size, size_t new_size, void* context);
    void (*release)(void* block, size_t size, void* context);
    void* context;
} vec8_allocator;

// Makes a copy of *allocator the current allocator of the process; NULL
// restores the default, the C library's malloc, calloc, realloc and free (with
// large blocks advised to use transparent huge pages). An allocator without
// `allocate` or `release` is ignored. One per process, without locking: set it
// before any vector exists, or once every vector has been released, since
// each block must go back to the allocator it came from.
VEC8_API void vec8_set_allocator(const vec8_allocator* allocator) VEC8_NOEXCEPT;

// Makes a copy of *allocator the calling thread's allocator, over the
// process's: the library's calls on this thread allocate, reallocate and
// release through it until the thread sets another or NULL, which makes the
// process's allocator current on it again. An allocator without `allocate` or
// `release` is ignored. The setting is the thread's only: other threads keep
// theirs. A library that routes its own vectors to its own allocator uses
// the _with forms or vec8_swap_thread_allocator instead ("A library's own
// allocator" at the top), which give the thread back exactly the setting it
// had. O(1); no allocation, no lock.
VEC8_API void vec8_set_thread_allocator(const vec8_allocator* allocator) VEC8_NOEXCEPT;

// Makes *allocator itself, by address, the calling thread's allocator, as
// vec8_set_thread_allocator does with a copy (NULL: none, the process's
// current on the thread again), and returns the thread's allocator before
// the call: NULL when it had none of its own, else the address that was
// current (vec8_set_thread_allocator's copy, or what an earlier swap put
// there). Handing that result back restores the thread's setting exactly:
//     const vec8_allocator* before = vec8_swap_thread_allocator(&mine);
//     ... (calls through mine)
//     (void)vec8_swap_thread_allocator(before);
// *allocator is not copied: it must stay valid and unchanged while it is
// current. An allocator without `allocate` or `release` is ignored (nothing
// changes; the result is still the current one). The thread's only, as
// vec8_set_thread_allocator. O(1), no allocation, no lock; a thread-local
// store at a fixed offset, no call into the C library.
VEC8_API const vec8_allocator*
vec8_swap_thread_allocator(const vec8_allocator* allocator) VEC8_NOEXCEPT;

// The current allocator of the calling thread: its own when one is set
// (vec8_set_thread_allocator), else the process's (the default one when none
// was set). Never NULL. The pointer names the library's own copy, which the
// next vec8_set_allocator or vec8_set_thread_allocator overwrites (or the
// allocator vec8_swap_thread_allocator made current): to save an allocator
// and restore it later, use vec8_save_allocator, not this pointer.
VEC8_API const vec8_allocator* vec8_get_allocator(void) VEC8_NOEXCEPT;

// Copies the calling thread's current allocator (vec8_get_allocator) into
// *saved (a null `saved` is ignored), for vec8_set_allocator or
// vec8_set_thread_allocator to make current again later:
//     vec8_allocator saved;
//     vec8_save_allocator(&saved);
//     vec8_set_allocator(&mine);
//     ...
//     vec8_set_allocator(&saved); /* the one before, the default included */
VEC8_API void vec8_save_allocator(vec8_allocator* saved) VEC8_NOEXCEPT;

// When the default allocator advises a block of 4 MiB to 1 GiB to use
// transparent huge pages (on Linux with them set to `madvise` or `always`).
// Where a virtual machine's host takes back the memory a guest leaves free,
// huge pages fault in ten times faster than small ones on huge pages the
// process released a moment ago, and five times slower otherwise, which is
// what the first advised block of every process meets.
//   VEC8_HUGE_PAGES_AUTO  (the default) a block is advised once the process has
//                         released large blocks of four times the bytes the
//                         block adds (a growth by realloc: the bytes it grows
//                         by), and as many just before (releases less than two
//                         seconds apart, the last less than two seconds ago):
//                         a program that rebuilds large buffers, never the
//                         first large block. A block it declines is advised
//                         to use small pages.
//   VEC8_HUGE_PAGES_ON    every such block is advised.
//   VEC8_HUGE_PAGES_OFF   no advice.
// Chosen by measurement (vec8::inplace::vector and add_back against
// std::vector at 10 MiB, 10^8 and 10^9 bytes; docs/perf.md, "The huge-page
// policy"): the first large block of a process took 0.5x to 1.07x
// std::vector's time under AUTO and OFF, up to 5x under ON; rebuilt in the
// same process, 0.15x to 0.41x from 10^8 on under AUTO and ON (push_back
// 0.18x to 0.37x from 10 MiB on), 0.49x to 1.04x under OFF.
// Only which pages back a block changes, never a byte, size or capacity; an
// allocator set with vec8_set_allocator gets no advice.
typedef enum vec8_huge_pages {
    VEC8_HUGE_PAGES_AUTO = 0,
    VEC8_HUGE_PAGES_ON = 1,
    VEC8_HUGE_PAGES_OFF = 2
} vec8_huge_pages;

// Makes `policy` the process's huge-page policy and returns the one before; a
// value not listed above changes nothing. Until it is called, the policy is
// read once, at the first large block or the first call here, from the
// environment variable VEC8_HUGE_PAGES: "on", "off" or "auto" (unset or any
// other value: auto). Blocks already handed out keep the advice they had.
VEC8_API vec8_huge_pages vec8_set_huge_pages(vec8_huge_pages policy) VEC8_NOEXCEPT;

// The process's huge-page policy (read from the environment as above when
// vec8_set_huge_pages has not been called).
VEC8_API vec8_huge_pages vec8_get_huge_pages(void) VEC8_NOEXCEPT;

// ---- Internals --------------------------------------------------------------
// The out-of-line parts of the inline functions below and the helpers they
// share, all named vec8_impl_*, live in <vec8/internal/core.h>: not for
// users, and with no stability promise.
#define VEC8_VEC8_H_INTERNALS
#include <vec8/internal/core.h>
#undef VEC8_VEC8_H_INTERNALS

// ---- In-place edition -------------------------------------------------------
// Capacity runs 1024, 2048, 4096, ...: after n appends to a new vector it is
// the least 1024 * 2^k not below n. A growth reallocates the caller's own
// storage. The vector passed by address is always up to date: `vec =
// vec8_inplace_add_back(&vec, x)` and a bare call have the same effect, and
// so for every function here that returns a record.

// A new vector of capacity 1024, zero-filled, size 0. With a non-null `from`
// of size s > 0: size s + 1 (nothing is copied, the bytes read 0), capacity
// doubled from 1024 until it holds that. If the allocation fails, `arr` is
// null with size and capacity as above. Release with vec8_destroy. O(1).
VEC8_INLINE Vec8_t vec8_inplace_create(const Vec8_t* from) VEC8_NOEXCEPT {
    size_t size = 0;
    size_t capacity = 0;
    int8_t* const arr = vec8_impl_inplace_new_storage(from, &size, &capacity);
    const Vec8_t vec = {arr, size, capacity};
    return vec;
}

// Appends `value`, updates *vec and returns a copy of it. O(1) amortised; a
// full vector reallocates to twice its capacity. A record without storage
// keeps a null `arr` when its storage cannot be allocated; a size above the
// capacity is grown past, the claimed bytes reading 0.
VEC8_INLINE Vec8_t vec8_inplace_add_back(Vec8_t* vec, int8_t value) VEC8_NOEXCEPT {
    if (vec == VEC8_NULL) {
        return vec8_impl_none();
    }
    (void)vec8_impl_push(vec, value, vec8_impl_inplace_grow_for_one);
    return *vec;
}

// Appends the `n` bytes at `bytes`, which may lie in the vector's own storage
// even when the growth moves it (vec8_inplace_append(&v, v.arr, v.size)
// doubles the contents), and returns a copy of *vec, whose size tells
// whether the bytes went in. O(n), plus the growth. Inline when the bytes fit
// (a room test and a copy, no call); the growth is out of line. A size above
// the capacity as add_back.
VEC8_INLINE Vec8_t vec8_inplace_append(Vec8_t* vec, const void* bytes, size_t n) VEC8_NOEXCEPT {
    if (vec == VEC8_NULL) {
        return vec8_impl_none();
    }
    (void)vec8_impl_inplace_put(vec, bytes, n, 0);
    return *vec;
}

// As vec8_inplace_append, and keeps a NUL after the bytes: afterwards
// arr[size] is 0, inside the capacity, so the storage reads as a C string of
// the held bytes (when they hold no NUL of their own). A growth makes room
// for the size + n bytes and the NUL, on the doubling sequence; with room,
// inline as append. n = 0 (with any `bytes`) only writes the NUL, growing
// when the vector is full (vec8_inplace_cstr). Appending through this form
// alone keeps the terminator from one call to the next with no reserve
// before each; any other operation that changes the size may leave arr[size]
// as it finds it. Failure as append: nothing changes, the NUL included.
VEC8_INLINE Vec8_t vec8_inplace_append_terminated(Vec8_t* vec, const void* bytes,
                                                  size_t n) VEC8_NOEXCEPT {
    if (vec == VEC8_NULL) {
        return vec8_impl_none();
    }
    (void)vec8_impl_inplace_put(vec, bytes, n, 1);
    return *vec;
}

// Makes arr[size] a NUL inside the capacity, growing on the doubling sequence
// when the vector is full (a record without storage gets its first storage),
// and returns the storage as char*: a C string of the held bytes when they
// hold no NUL of their own. NULL, changing nothing, when it cannot grow or
// `vec` is null. The size stays as it is; the pointer is invalidated as
// pointers into `arr` are. O(1), plus the growth.
VEC8_INLINE char* vec8_inplace_cstr(Vec8_t* vec) VEC8_NOEXCEPT {
    Vec8_t cur;
    if (vec == VEC8_NULL) {
        return VEC8_NULL;
    }
    if (vec8_impl_has_room(vec)) {
        vec->arr[vec->size] = 0;
        return VEC8_REINTERPRET_CAST(char*, vec->arr);
    }
    cur = *vec;
    if (!vec8_impl_inplace_put(&cur, VEC8_NULL, 0, 1)) {
        return VEC8_NULL;
    }
    *vec = cur;
    return VEC8_REINTERPRET_CAST(char*, cur.arr);
}

// Appends what `fd` reads, until end of file or `limit` bytes, growing on the
// doubling sequence as the reads need room and retrying reads that a signal
// interrupted (EINTR). A vector without room grows only once a read brought
// bytes, so a source that ends as the vector fills (or at once) costs no
// allocation. Returns the number of bytes appended, or -1 with errno set on a
// read error or a growth that cannot allocate (ENOMEM): the size is then as
// before (the bytes read are dropped, left in the storage past the size) and
// the capacity may have grown (unlike the other operations). A record
// without storage obtains storage that is not zero-filled (the reads fill
// it; only elements the record claims read 0), so that no byte is written
// twice: the bytes past the size are as the allocator gave them, as after
// any growth by reallocation. A limit of 0 reads nothing. POSIX only.
// O(bytes read), plus one reallocation per doubling and, at each, one read
// of at most 256 bytes into the stack.
VEC8_API ptrdiff_t vec8_inplace_append_fd(Vec8_t* vec, int fd, size_t limit) VEC8_NOEXCEPT;

// Appends the bytes printf formatting of `format` and its values makes,
// without the terminating NUL, and returns their number. At most one growth:
// the bytes are formatted into the spare room (a room below 256 bytes: into
// 256 bytes of stack, then copied); when they do not fit there, the vector
// grows once, on the doubling sequence, to hold the count vsnprintf reported
// plus the NUL, which lands past the size, and the bytes are formatted again
// (or, from the stack, copied). -1, with the vector as it was (size,
// capacity, storage and every held byte; the spare room may have been
// written): ENOMEM, a growth that cannot allocate; EOVERFLOW or EILSEQ, as
// vsnprintf reports them (more than INT_MAX bytes, a character the locale
// cannot convert); EINVAL, a null `vec` or `format`. No allocation but the
// growth. O(bytes formatted), plus the reallocation.
VEC8_PRINTF(2, 3)
VEC8_API ptrdiff_t vec8_inplace_appendf(Vec8_t* vec, const char* format, ...) VEC8_NOEXCEPT;

// vec8_inplace_appendf with the values in a va_list, which it reads once or,
// after a growth, twice through a copy (va_copy); the caller ends `args`.
VEC8_PRINTF(2, 0)
VEC8_API ptrdiff_t vec8_inplace_vappendf(Vec8_t* vec, const char* format,
                                         va_list args) VEC8_NOEXCEPT;

// Makes the capacity at least `n` and returns a copy of *vec. The bytes the
// reallocation adds are not cleared. O(1) plus the reallocation.
VEC8_INLINE Vec8_t vec8_inplace_reserve(Vec8_t* vec, size_t n) VEC8_NOEXCEPT {
    vec8_impl_outcome out;
    if (vec == VEC8_NULL) {
        return vec8_impl_none();
    }
    out = vec8_impl_inplace_reserve(vec8_impl_copy_record(vec), n, 0);
    *vec = vec8_impl_copy_record(&out.vec);
    return *vec;
}

// As vec8_inplace_reserve, but a capacity below `n` becomes exactly `n`, off
// the doubling sequence: for a size known in advance, with no storage to
// spare. O(1) plus the reallocation.
VEC8_INLINE Vec8_t vec8_inplace_reserve_exact(Vec8_t* vec, size_t n) VEC8_NOEXCEPT {
    vec8_impl_outcome out;
    if (vec == VEC8_NULL) {
        return vec8_impl_none();
    }
    out = vec8_impl_inplace_reserve(vec8_impl_copy_record(vec), n, 1);
    *vec = vec8_impl_copy_record(&out.vec);
    return *vec;
}

// Sets the size to `n` and returns a copy of *vec. Growing, the new elements
// read 0; shrinking, the vacated slots become 0 (and no allocation is made: a
// record without storage only gets the size). O(|n - size|), plus the
// growth.
VEC8_INLINE Vec8_t vec8_inplace_resize(Vec8_t* vec, size_t n) VEC8_NOEXCEPT {
    vec8_impl_outcome out;
    if (vec == VEC8_NULL) {
        return vec8_impl_none();
    }
    out = vec8_impl_inplace_resize(vec8_impl_copy_record(vec), n);
    *vec = vec8_impl_copy_record(&out.vec);
    return *vec;
}

// Puts the `n` bytes at `bytes` (which may lie in the vector) before position
// `index`, 0 to size, and returns `vec`; the elements from `index` on move up
// by n. O(size - index + n), plus the growth. NULL, changing nothing, where
// an operation is refused or fails, and for `index` below 0 or above the
// size; n = 0 with a valid index returns `vec`.
VEC8_INLINE Vec8_t* vec8_inplace_insert(Vec8_t* vec, int32_t index, const void* bytes,
                                        size_t n) VEC8_NOEXCEPT {
    vec8_impl_outcome out;
    if (vec == VEC8_NULL || index < 0) {
        return VEC8_NULL;
    }
    out = vec8_impl_inplace_insert(vec8_impl_copy_record(vec), VEC8_STATIC_CAST(size_t, index),
                                   bytes, n);
    if (!out.done) {
        return VEC8_NULL;
    }
    *vec = vec8_impl_copy_record(&out.vec);
    return vec;
}

// Reduces the capacity to the least 1024 * 2^k that holds the size, with one
// reallocation, and returns a copy of *vec; the bytes up to the new capacity
// keep their values. A record without storage is left as it is. O(1) to
// O(size).
VEC8_INLINE Vec8_t vec8_inplace_shrink_to_fit(Vec8_t* vec) VEC8_NOEXCEPT {
    vec8_impl_outcome out;
    if (vec == VEC8_NULL) {
        return vec8_impl_none();
    }
    out = vec8_impl_inplace_shrink(vec8_impl_copy_record(vec));
    *vec = vec8_impl_copy_record(&out.vec);
    return *vec;
}

// Makes the capacity exactly the larger of the size and `min_capacity` when
// that is less than the capacity, with one reallocation (off the doubling
// sequence: later growths double from it), and returns a copy of *vec; the
// bytes up to the new capacity keep their values. A request, as
// shrink_to_fit: when it cannot allocate, the vector stays as it is. An
// empty vector shrunk to 0 releases its storage and becomes {NULL, 0, 0}. A
// record without storage, or with a size above its capacity, is left as it
// is. O(1) to O(size).
VEC8_API Vec8_t vec8_inplace_shrink_to(Vec8_t* vec, size_t min_capacity) VEC8_NOEXCEPT;

// Hands the held bytes over in a block of exactly size + 1 bytes that ends in
// a NUL, stores the size in *size (when `size` is not NULL), and leaves *vec
// {NULL, 0, 0}. The caller releases the block with the allocator's `release`
// and size + 1 as its size (free, by default), the allocator current when it
// was handed over. The storage itself is resized to that block (one
// reallocation when the capacity is not size + 1 already), so pointers into
// `arr` are invalidated. A record without storage hands over a new block of
// size + 1 zero bytes. NULL, with *vec and *size unchanged, when it cannot
// allocate, for a size of SIZE_MAX and for a null `vec`. O(1) plus the
// reallocation.
VEC8_API char* vec8_inplace_detach_cstr(Vec8_t* vec, size_t* size) VEC8_NOEXCEPT;

// Sets the size to the smaller of the size and `n` and returns a copy of *vec.
// No byte is written: the elements past the new size keep their values (the
// other shortening operations zero what they give up). Never allocates. O(1).
VEC8_INLINE Vec8_t vec8_inplace_truncate(Vec8_t* vec, size_t n) VEC8_NOEXCEPT {
    if (vec == VEC8_NULL) {
        return vec8_impl_none();
    }
    if (n < vec->size) {
        vec->size = n;
    }
    return *vec;
}

// Removes the element at `index`; the tail moves down one place and the
// vacated slot becomes 0. Returns `vec`, or NULL, changing nothing, when `vec`
// or `arr` is null, `index` is negative or not below the size, or the size
// exceeds the capacity. O(size - index). Pointers into `arr` stay valid. An
// int32_t reaches positions up to INT32_MAX only; vec8_inplace_try_erase
// takes a size_t.
VEC8_API Vec8_t* vec8_inplace_erase(Vec8_t* vec, int32_t index) VEC8_NOEXCEPT;

// Removes the positions [start, end); the vacated slots become 0. Returns
// `vec`, or NULL, changing nothing, when `vec` or `arr` is null, start < 0,
// start >= end, end > size, or the size exceeds the capacity; an end equal to
// the size removes through the end. O(size - start). Positions up to
// INT32_MAX only; vec8_inplace_try_erase_range takes size_t positions.
VEC8_API Vec8_t* vec8_inplace_erase_range(Vec8_t* vec, int32_t start, int32_t end) VEC8_NOEXCEPT;

// Sets every held element to 0 and the size to 0; returns a copy of *vec. A
// capacity of 0 is left alone; with null `arr` only the size is reset.
// O(size); never allocates.
VEC8_API Vec8_t vec8_inplace_clear(Vec8_t* vec) VEC8_NOEXCEPT;

// ---- In place: results to test ---------------------------------------------
// The operations above as forms that say whether they did what was asked
// ("Results to test" at the top). The record-returning forms keep their
// results, for the callers that have them; these are for a caller that tests:
//     if (vec8_inplace_try_reserve(&v, n) != 0) { perror("reserve"); ... }

// vec8_inplace_add_back, tested. ENOMEM, or EOVERFLOW at a size of SIZE_MAX.
VEC8_INLINE int vec8_inplace_try_add_back(Vec8_t* vec, int8_t value) VEC8_NOEXCEPT {
    if (vec == VEC8_NULL) {
        return vec8_impl_refused(EINVAL);
    }
    if (vec8_impl_push(vec, value, vec8_impl_inplace_grow_for_one) == 0) {
        return vec8_impl_refused(vec8_impl_growth_code(vec, 1));
    }
    return 0;
}

// vec8_inplace_append, tested.
VEC8_INLINE int vec8_inplace_try_append(Vec8_t* vec, const void* bytes, size_t n) VEC8_NOEXCEPT {
    if (vec == VEC8_NULL || (bytes == VEC8_NULL && n > 0)) {
        return vec8_impl_refused(EINVAL);
    }
    if (!vec8_impl_inplace_put(vec, bytes, n, 0)) {
        return vec8_impl_refused(vec8_impl_growth_code(vec, n));
    }
    return 0;
}

// vec8_inplace_append_terminated, tested: ENOMEM also when size + n fits in
// size_t but the NUL does not.
VEC8_INLINE int vec8_inplace_try_append_terminated(Vec8_t* vec, const void* bytes,
                                                   size_t n) VEC8_NOEXCEPT {
    if (vec == VEC8_NULL || (bytes == VEC8_NULL && n > 0)) {
        return vec8_impl_refused(EINVAL);
    }
    if (!vec8_impl_inplace_put(vec, bytes, n, 1)) {
        return vec8_impl_refused(vec8_impl_growth_code(vec, n));
    }
    return 0;
}

// vec8_inplace_reserve, tested. ENOMEM.
VEC8_INLINE int vec8_inplace_try_reserve(Vec8_t* vec, size_t n) VEC8_NOEXCEPT {
    vec8_impl_outcome out;
    if (vec == VEC8_NULL) {
        return vec8_impl_refused(EINVAL);
    }
    out = vec8_impl_inplace_reserve(vec8_impl_copy_record(vec), n, 0);
    return vec8_impl_finish_try(vec, &out, ENOMEM);
}

// vec8_inplace_reserve_exact, tested. ENOMEM.
VEC8_INLINE int vec8_inplace_try_reserve_exact(Vec8_t* vec, size_t n) VEC8_NOEXCEPT {
    vec8_impl_outcome out;
    if (vec == VEC8_NULL) {
        return vec8_impl_refused(EINVAL);
    }
    out = vec8_impl_inplace_reserve(vec8_impl_copy_record(vec), n, 1);
    return vec8_impl_finish_try(vec, &out, ENOMEM);
}

// vec8_inplace_resize, tested. ENOMEM; shrinking never fails.
VEC8_INLINE int vec8_inplace_try_resize(Vec8_t* vec, size_t n) VEC8_NOEXCEPT {
    vec8_impl_outcome out;
    if (vec == VEC8_NULL) {
        return vec8_impl_refused(EINVAL);
    }
    out = vec8_impl_inplace_resize(vec8_impl_copy_record(vec), n);
    return vec8_impl_finish_try(vec, &out, ENOMEM);
}

// vec8_inplace_insert at a size_t position, tested: EINVAL also for `index`
// above the size (even with n = 0).
VEC8_INLINE int vec8_inplace_try_insert(Vec8_t* vec, size_t index, const void* bytes,
                                        size_t n) VEC8_NOEXCEPT {
    vec8_impl_outcome out;
    if (vec == VEC8_NULL || index > vec->size || (bytes == VEC8_NULL && n > 0)) {
        return vec8_impl_refused(EINVAL);
    }
    out = vec8_impl_inplace_insert(vec8_impl_copy_record(vec), index, bytes, n);
    return vec8_impl_finish_try(vec, &out, vec8_impl_growth_code(vec, n));
}

// vec8_inplace_erase at a size_t position, tested: EINVAL where that one
// returns NULL. Never allocates.
VEC8_API int vec8_inplace_try_erase(Vec8_t* vec, size_t index) VEC8_NOEXCEPT;

// vec8_inplace_erase_range over size_t positions, tested: EINVAL where that
// one returns NULL. Never allocates.
VEC8_API int vec8_inplace_try_erase_range(Vec8_t* vec, size_t start, size_t end) VEC8_NOEXCEPT;

// ---- In place: through an allocator handed in -------------------------------
// The operations a library's string buffer grows, hands over and shrinks
// with, each as the function of the same name without _with (the same
// results, growth and contract), with every allocation, reallocation and
// release through `with` instead of the current allocator; the thread's and
// the process's settings are neither read nor changed. `with` must have
// `allocate` and `release` (as vec8_set_allocator requires) and stay valid
// while it is used; NULL is the current allocator. A vector grown through
// one allocator is released through it: keep it under _with forms given
// that allocator (and the functions that never allocate), from its first
// storage to its release ("A library's own allocator" at the top).

// vec8_inplace_try_append through `with`. Inline: with room for the bytes it
// is vec8_inplace_try_append (which then never allocates) after one test.
VEC8_INLINE int vec8_inplace_try_append_with(Vec8_t* vec, const void* bytes, size_t n,
                                             const vec8_allocator* with) VEC8_NOEXCEPT {
    vec8_impl_outcome out;
    if (vec == VEC8_NULL || (bytes == VEC8_NULL && n > 0) || vec8_impl_fits(vec, n, 0)) {
        return vec8_inplace_try_append(vec, bytes, n);
    }
    out = vec8_impl_inplace_append_with(vec8_impl_copy_record(vec), bytes, n, 0, with);
    return vec8_impl_finish_try(vec, &out, vec8_impl_growth_code(vec, n));
}

// vec8_inplace_try_append_terminated through `with`, inline as above.
VEC8_INLINE int vec8_inplace_try_append_terminated_with(Vec8_t* vec, const void* bytes, size_t n,
                                                        const vec8_allocator* with) VEC8_NOEXCEPT {
    vec8_impl_outcome out;
    if (vec == VEC8_NULL || (bytes == VEC8_NULL && n > 0) || vec8_impl_fits(vec, n, 1)) {
        return vec8_inplace_try_append_terminated(vec, bytes, n);
    }
    out = vec8_impl_inplace_append_with(vec8_impl_copy_record(vec), bytes, n, 1, with);
    return vec8_impl_finish_try(vec, &out, vec8_impl_growth_code(vec, n));
}

// vec8_inplace_try_add_back through `with`, inline as above.
VEC8_INLINE int vec8_inplace_try_add_back_with(Vec8_t* vec, int8_t value,
                                               const vec8_allocator* with) VEC8_NOEXCEPT {
    vec8_impl_outcome out;
    if (vec == VEC8_NULL || vec8_impl_fits(vec, 1, 0)) {
        return vec8_inplace_try_add_back(vec, value);
    }
    out = vec8_impl_inplace_append_with(vec8_impl_copy_record(vec), &value, 1, 0, with);
    return vec8_impl_finish_try(vec, &out, vec8_impl_growth_code(vec, 1));
}

// vec8_inplace_try_reserve through `with`.
VEC8_API int vec8_inplace_try_reserve_with(Vec8_t* vec, size_t n,
                                           const vec8_allocator* with) VEC8_NOEXCEPT;

// vec8_inplace_shrink_to through `with`.
VEC8_API Vec8_t vec8_inplace_shrink_to_with(Vec8_t* vec, size_t min_capacity,
                                            const vec8_allocator* with) VEC8_NOEXCEPT;

// vec8_inplace_detach_cstr through `with`: the block it hands over goes back
// to with->release, with size + 1 as its size.
VEC8_API char* vec8_inplace_detach_cstr_with(Vec8_t* vec, size_t* size,
                                             const vec8_allocator* with) VEC8_NOEXCEPT;

// ---- Copying edition --------------------------------------------------------
// Capacity runs 4, 8, 16, ...: after n appends to a new vector it is the least
// 4 * 2^k not below n. A growth allocates a new zero-filled block, copies,
// releases the old storage and returns the new record, leaving *vec as it was:
// reassign (the rule at the top). With room left, the bytes go in place and
// *vec is updated too. An operation that cannot allocate returns a copy of
// *vec, unchanged, which still owns its storage.

// A new vector of capacity 4, zero-filled, size 0. With a non-null `from`: its
// growth step, size from's + 1 (0 if that is 0), capacity twice from's (4 if
// below 4) doubled until it holds the size; the bytes read 0. If the
// allocation fails `arr` is null; if the capacity would not fit in size_t the
// result is {NULL, 0, 0}. Release with vec8_destroy. O(1).
VEC8_INLINE Vec8_t vec8_copying_create(const Vec8_t* from) VEC8_NOEXCEPT {
    size_t size = 0;
    size_t capacity = 0;
    int8_t* const arr = vec8_impl_copying_new_storage(from, &size, &capacity);
    const Vec8_t vec = {arr, size, capacity};
    return vec;
}

// Appends `value`; returns the vector to use from now on. O(1) with room
// left; a full vector moves to a block of twice its capacity, O(size).
VEC8_NODISCARD VEC8_INLINE Vec8_t vec8_copying_add_back(Vec8_t* vec, int8_t value) VEC8_NOEXCEPT {
    Vec8_t cur;
    if (vec == VEC8_NULL) {
        return vec8_impl_none();
    }
    cur = *vec;
    // In its own storage, the byte counts in *vec too; a growth hands back a
    // new record and leaves *vec describing the old storage.
    if (vec8_impl_push(&cur, value, vec8_impl_copying_grow_for_one) == 1) {
        vec->size = cur.size;
    }
    return cur;
}

// Appends the `n` bytes at `bytes` (which may lie in the vector: the old block
// is released only after they were copied); returns the vector to use from now
// on. O(n), plus O(size) when it allocates.
VEC8_NODISCARD VEC8_INLINE Vec8_t vec8_copying_append(Vec8_t* vec, const void* bytes,
                                                      size_t n) VEC8_NOEXCEPT {
    vec8_impl_outcome out;
    if (vec == VEC8_NULL) {
        return vec8_impl_none();
    }
    out = vec8_impl_copying_append(vec8_impl_copy_record(vec), bytes, n);
    // Same storage: the bytes went in place (or nothing changed), and the
    // caller's record follows; a growth leaves it as it was.
    if (out.vec.arr == vec->arr) {
        vec->size = out.vec.size;
    }
    return vec8_impl_copy_record(&out.vec);
}

// Returns the vector to use from now on, with a capacity of at least `n`: a
// capacity below n moves the elements to a new block (O(size)).
VEC8_NODISCARD VEC8_INLINE Vec8_t vec8_copying_reserve(Vec8_t* vec, size_t n) VEC8_NOEXCEPT {
    vec8_impl_outcome out;
    if (vec == VEC8_NULL) {
        return vec8_impl_none();
    }
    out = vec8_impl_copying_reserve(vec8_impl_copy_record(vec), n, 0);
    return vec8_impl_copy_record(&out.vec);
}

// As vec8_copying_reserve, but a capacity below `n` becomes exactly `n`, off
// the doubling sequence: the elements move to a new block of n bytes.
// O(size).
VEC8_NODISCARD VEC8_INLINE Vec8_t vec8_copying_reserve_exact(Vec8_t* vec, size_t n) VEC8_NOEXCEPT {
    vec8_impl_outcome out;
    if (vec == VEC8_NULL) {
        return vec8_impl_none();
    }
    out = vec8_impl_copying_reserve(vec8_impl_copy_record(vec), n, 1);
    return vec8_impl_copy_record(&out.vec);
}

// Returns the vector to use from now on, with the least capacity 4 * 2^k that
// holds the size: when that is below the capacity the elements move to a new
// block (O(size)). A record without storage gives a copy of *vec.
VEC8_NODISCARD VEC8_INLINE Vec8_t vec8_copying_shrink_to_fit(Vec8_t* vec) VEC8_NOEXCEPT {
    vec8_impl_outcome out;
    if (vec == VEC8_NULL) {
        return vec8_impl_none();
    }
    out = vec8_impl_copying_shrink(vec8_impl_copy_record(vec));
    return vec8_impl_copy_record(&out.vec);
}

// ---- Copying: results to test ----------------------------------------------
// The growing operations above as forms that say whether they did what was
// asked ("Results to test" at the top) and apply the rule themselves: on
// success *vec is the vector to use from now on (a growth released the old
// storage and *vec names the new). No result to reassign and no fields to
// compare:
//     if (vec8_copying_try_add_back(&v, x) != 0) { ... }
// A copy of the record taken before the call names released storage after a
// growth, as with the other forms.

// vec8_copying_add_back, tested. ENOMEM, or EOVERFLOW at a size of SIZE_MAX.
VEC8_INLINE int vec8_copying_try_add_back(Vec8_t* vec, int8_t value) VEC8_NOEXCEPT {
    if (vec == VEC8_NULL) {
        return vec8_impl_refused(EINVAL);
    }
    if (vec8_impl_push(vec, value, vec8_impl_copying_grow_for_one) == 0) {
        return vec8_impl_refused(vec8_impl_growth_code(vec, 1));
    }
    return 0;
}

// vec8_copying_append, tested.
VEC8_INLINE int vec8_copying_try_append(Vec8_t* vec, const void* bytes, size_t n) VEC8_NOEXCEPT {
    vec8_impl_outcome out;
    if (vec == VEC8_NULL || (bytes == VEC8_NULL && n > 0)) {
        return vec8_impl_refused(EINVAL);
    }
    out = vec8_impl_copying_append(vec8_impl_copy_record(vec), bytes, n);
    return vec8_impl_finish_try(vec, &out, vec8_impl_growth_code(vec, n));
}

// vec8_copying_reserve, tested. ENOMEM.
VEC8_INLINE int vec8_copying_try_reserve(Vec8_t* vec, size_t n) VEC8_NOEXCEPT {
    vec8_impl_outcome out;
    if (vec == VEC8_NULL) {
        return vec8_impl_refused(EINVAL);
    }
    out = vec8_impl_copying_reserve(vec8_impl_copy_record(vec), n, 0);
    return vec8_impl_finish_try(vec, &out, ENOMEM);
}

// vec8_copying_reserve_exact, tested. ENOMEM.
VEC8_INLINE int vec8_copying_try_reserve_exact(Vec8_t* vec, size_t n) VEC8_NOEXCEPT {
    vec8_impl_outcome out;
    if (vec == VEC8_NULL) {
        return vec8_impl_refused(EINVAL);
    }
    out = vec8_impl_copying_reserve(vec8_impl_copy_record(vec), n, 1);
    return vec8_impl_finish_try(vec, &out, ENOMEM);
}

// ---- Both editions ----------------------------------------------------------

// The storage as unsigned bytes, for code that reads and writes bytes as
// bytes (0 to 255): the same storage as `arr`, so vec8_bytes(&v)[i] is
// (unsigned char)v.arr[i] and a store through it is a store into the vector.
// NULL for a null `vec` or a vector without storage. Invalidated as pointers
// into `arr` are. O(1).
VEC8_INLINE unsigned char* vec8_bytes(const Vec8_t* vec) VEC8_NOEXCEPT {
    if (vec == VEC8_NULL || vec->arr == VEC8_NULL) {
        return VEC8_NULL;
    }
    return VEC8_REINTERPRET_CAST(unsigned char*, vec->arr);
}

// Releases the storage (if any) to the allocator and sets `arr` to NULL; size
// and capacity keep their values, so a destroyed vector still reports its old
// size. Destroying twice is harmless; a null `vec` is ignored. O(1). Inline,
// so that the record's address does not escape into the library.
VEC8_INLINE void vec8_destroy(Vec8_t* vec) VEC8_NOEXCEPT {
    if (vec == VEC8_NULL) {
        return;
    }
    vec8_impl_release_storage(vec->arr, vec->capacity);
    vec->arr = VEC8_NULL;
}

// vec8_destroy through `with` (NULL: the current allocator, as vec8_destroy):
// the storage goes to with->release, whatever allocator is current. O(1).
VEC8_API void vec8_destroy_with(Vec8_t* vec, const vec8_allocator* with) VEC8_NOEXCEPT;

// A vector that takes over `block`, which holds `size` elements in `capacity`
// bytes and came from the current allocator (malloc, by default); the vector
// releases it from then on. {NULL, 0, 0}, taking nothing over, for a null
// `block` or a size above the capacity. O(1).
VEC8_API Vec8_t vec8_adopt(void* block, size_t size, size_t capacity) VEC8_NOEXCEPT;

// Hands the storage to the caller, who releases it with the allocator's
// `release` (free, by default; its size is the capacity the record had), and
// leaves *vec {NULL, 0, 0}. The storage may be NULL (a vector without
// storage); so is the result for a null `vec`. The block does not move:
// pointers into it stay valid, now into the caller's block. O(1).
VEC8_API void* vec8_detach(Vec8_t* vec) VEC8_NOEXCEPT;

// Writes the held bytes, positions *offset to min(size, capacity) - 1, to
// `fd`, advancing *offset past each byte as it is written, and retries
// partial writes and writes a signal interrupted (EINTR). Returns the number
// of bytes this call wrote, which is all that were left; or -1 with errno
// from write (EAGAIN on a descriptor that would block, EPIPE, ENOSPC, ...),
// and *offset then tells how many bytes went out before the error: call
// again with the same offset to carry on. EINVAL for a null `vec` or
// `offset`, or an *offset past the held bytes. A vector without storage or
// elements writes nothing and returns 0. Never changes the vector. POSIX
// only. O(size).
VEC8_API ptrdiff_t vec8_write_fd_from(const Vec8_t* vec, int fd, size_t* offset) VEC8_NOEXCEPT;

// Writes every held byte to `fd` (vec8_write_fd_from from offset 0): the
// number written, min(size, capacity), or -1 with errno. On an error the count
// already written is not reported here: a caller that needs it, to carry on
// or to report it, calls vec8_write_fd_from. O(size).
VEC8_INLINE ptrdiff_t vec8_write_fd(const Vec8_t* vec, int fd) VEC8_NOEXCEPT {
    size_t offset = 0;
    return vec8_write_fd_from(vec, fd, &offset);
}

// The room after the elements, for a producer to write into before
// vec8_commit: its first byte, with its length (capacity - size) in *count
// (when `count` is not NULL). NULL and 0 for a null `vec`, a vector without
// storage or without room (a size at or above the capacity). Never
// allocates; the pointer is invalidated as pointers into `arr` are. O(1).
VEC8_INLINE int8_t* vec8_spare(const Vec8_t* vec, size_t* count) VEC8_NOEXCEPT {
    int8_t* first = VEC8_NULL;
    size_t room = 0;
    if (vec != VEC8_NULL && vec8_impl_has_room(vec)) {
        first = vec->arr + vec->size;
        room = vec->capacity - vec->size;
    }
    if (count != VEC8_NULL) {
        *count = room;
    }
    return first;
}

// Adds `count` bytes, written into the spare room, to the size: 0. -1, changing
// nothing, when `vec` is null or `count` exceeds the spare room. The bytes
// committed are whatever the room holds, so write them first (room that a
// reallocation added holds no defined value). Never allocates. O(1).
VEC8_INLINE int vec8_commit(Vec8_t* vec, size_t count) VEC8_NOEXCEPT {
    size_t room = 0;
    if (vec == VEC8_NULL) {
        return -1;
    }
    (void)vec8_spare(vec, &room);
    if (count > room) {
        return -1;
    }
    vec->size += count;
    return 0;
}

// The element at `index`, or a code: -2 `vec` null, -3 `arr` null, -4 `index`
// negative or not below the size (nor the capacity). A stored byte 0xFC..0xFF
// reads as -4..-1 and cannot be told from a code: vec8_get cannot be misread,
// and its size_t index reaches the positions past INT32_MAX, which an int32_t
// cannot name. O(1).
VEC8_API int8_t vec8_at(const Vec8_t* vec, int32_t index) VEC8_NOEXCEPT;

// 0 with the element at `index` in *out, or -1 with *out untouched when `vec`,
// `arr` or `out` is null or `index` is not below the size (nor the capacity):
// every byte value is a valid element. O(1).
VEC8_INLINE int vec8_get(const Vec8_t* vec, size_t index, int8_t* out) VEC8_NOEXCEPT {
    if (vec == VEC8_NULL || vec->arr == VEC8_NULL || out == VEC8_NULL ||
        index >= vec8_impl_readable(vec)) {
        return -1;
    }
    *out = vec->arr[index];
    return 0;
}

// The first element, or -2 (`vec` null), -3 (`arr` null), -4 (size 0). O(1).
VEC8_API int8_t vec8_front(const Vec8_t* vec) VEC8_NOEXCEPT;

// The last element, the one at position size - 1, at every size; or -1 (`vec`
// null: note, not -2), -3 (`arr` null), -4 (size 0, or a last position
// outside the storage). O(1).
VEC8_API int8_t vec8_back(const Vec8_t* vec) VEC8_NOEXCEPT;

// 0, or -1 when `vec` or `arr` is null or the vector holds nothing. O(1).
VEC8_API int32_t vec8_begin(const Vec8_t* vec) VEC8_NOEXCEPT;

// The last position, size - 1, or -1 when `vec` or `arr` is null or the
// vector holds nothing, and -1 too when size - 1 exceeds INT32_MAX: the
// result is an int32_t, and no int32_t can name that position (the low 32
// bits would name another element, or a negative one). Past 2^31 elements
// the size itself is the answer: the last position is size - 1. O(1).
VEC8_API int32_t vec8_end(const Vec8_t* vec) VEC8_NOEXCEPT;

// 1 when the vector holds at least one element, 0 when it holds none or `vec`
// is null. Beware: the opposite sense of the usual "empty". O(1).
VEC8_API int32_t vec8_empty(const Vec8_t* vec) VEC8_NOEXCEPT;

#ifdef __cplusplus
} // extern "C"
#endif

// NOLINTEND(modernize-use-using,modernize-deprecated-headers,readability-implicit-bool-conversion)

#undef VEC8_UNLIKELY
#undef VEC8_OPAQUE
#undef VEC8_REINTERPRET_CAST
#undef VEC8_STATIC_CAST
#undef VEC8_INLINE
#undef VEC8_NULL
#undef VEC8_NOEXCEPT

#endif /* the language level */
#endif /* VEC8_VEC8_H */
