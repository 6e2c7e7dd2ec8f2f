/* SPDX-License-Identifier: MIT */
/* vec8 internals: NOT FOR USERS. No stability promise: anything here may be
 * renamed, changed or removed in any release, the exported symbols included.
 *
 * The out-of-line parts of the inline functions of <vec8/vec8.h> and the
 * helpers those functions, the C++ buffers and the drop-in vector share: one
 * definition of each fast path and of each slow path behind it. Every name
 * here starts with vec8_impl_. Include <vec8/vec8.h>, which includes this
 * header where its inline functions need it; C (C99) and C++ (C++11) alike. */
#ifndef VEC8_INTERNAL_CORE_H
#define VEC8_INTERNAL_CORE_H

#ifndef VEC8_VEC8_H_INTERNALS
#error "<vec8/internal/core.h> is part of <vec8/vec8.h>: include that one"
#endif

// NOLINTBEGIN(modernize-use-using,readability-implicit-bool-conversion)

// The result of every out-of-line operation: the record afterwards, and
// whether the operation did what was asked (0: refused or failed, in which
// case `vec` is the record as it was handed in, unless a function says
// otherwise). Records go in and out by value, never by address, so that the
// caller's record is never address-taken and an append loop after any
// operation keeps it in registers: a byte stored through `arr` could, for all
// the compiler knows, land in a record whose address has escaped.
typedef struct vec8_impl_outcome {
    Vec8_t vec;
    int done;
} vec8_impl_outcome;

VEC8_API int8_t* vec8_impl_inplace_new_storage(const Vec8_t* from, size_t* size,
                                               size_t* capacity) VEC8_NOEXCEPT;
VEC8_API int8_t* vec8_impl_copying_new_storage(const Vec8_t* from, size_t* size,
                                               size_t* capacity) VEC8_NOEXCEPT;
// add_back's slow path: growth, or storage for a record without it. done: the
// record has room for one more element (the caller stores the byte, so that
// its loop does not ready the value as an argument on every pass).
VEC8_API vec8_impl_outcome vec8_impl_inplace_grow_for_one(Vec8_t vec) VEC8_NOEXCEPT;
VEC8_API vec8_impl_outcome vec8_impl_copying_grow_for_one(Vec8_t vec) VEC8_NOEXCEPT;
VEC8_API vec8_impl_outcome vec8_impl_inplace_append(Vec8_t vec, const void* bytes,
                                                    size_t n) VEC8_NOEXCEPT;
// As vec8_impl_inplace_append, with room for a NUL after the bytes, written.
VEC8_API vec8_impl_outcome vec8_impl_inplace_append_terminated(Vec8_t vec, const void* bytes,
                                                               size_t n) VEC8_NOEXCEPT;
VEC8_API vec8_impl_outcome vec8_impl_copying_append(Vec8_t vec, const void* bytes,
                                                    size_t n) VEC8_NOEXCEPT;
// exact: the capacity n itself, not the least of the sequence that holds n.
VEC8_API vec8_impl_outcome vec8_impl_inplace_reserve(Vec8_t vec, size_t n, int exact) VEC8_NOEXCEPT;
VEC8_API vec8_impl_outcome vec8_impl_copying_reserve(Vec8_t vec, size_t n, int exact) VEC8_NOEXCEPT;
VEC8_API vec8_impl_outcome vec8_impl_inplace_resize(Vec8_t vec, size_t n) VEC8_NOEXCEPT;
// The growth of the _with forms (vec8_inplace_try_append_with and the
// others): vec8_impl_inplace_append or, `terminated`, _append_terminated,
// through `with` (null: the current allocator).
VEC8_API vec8_impl_outcome vec8_impl_inplace_append_with(Vec8_t vec, const void* bytes, size_t n,
                                                         int terminated,
                                                         const vec8_allocator* with) VEC8_NOEXCEPT;
VEC8_API vec8_impl_outcome vec8_impl_inplace_insert(Vec8_t vec, size_t index, const void* bytes,
                                                    size_t n) VEC8_NOEXCEPT;
VEC8_API vec8_impl_outcome vec8_impl_inplace_shrink(Vec8_t vec) VEC8_NOEXCEPT;
VEC8_API vec8_impl_outcome vec8_impl_copying_shrink(Vec8_t vec) VEC8_NOEXCEPT;
// done 0 on a read error or a failed growth: errno tells, the size is the one
// handed in, and the capacity may have grown.
VEC8_API vec8_impl_outcome vec8_impl_inplace_read_fd(Vec8_t vec, int fd,
                                                     size_t limit) VEC8_NOEXCEPT;
// Every allocation of storage, in every library and the drop-in vector: a
// block of `bytes` (zero-filled when `zeroed`), a block moved or grown from
// `old_bytes` to `new_bytes` (its first min(old_bytes, new_bytes) bytes kept,
// untouched when the result is null; no block: a new one, as realloc), a
// block given back (null is ignored).
// Through `with`, or, for a null `with`, the calling thread's current
// allocator (release_storage: always that one). While the default allocator
// serves the calling thread (neither the process nor the thread has one set)
// a block below 4 MiB, which the huge-page policy leaves alone, is the C
// library's malloc, calloc, realloc or free and nothing else. Null: the
// allocation failed.
VEC8_API void* vec8_impl_allocate(size_t bytes, int zeroed,
                                  const vec8_allocator* with) VEC8_NOEXCEPT;
VEC8_API void* vec8_impl_reallocate(void* block, size_t old_bytes, size_t new_bytes,
                                    const vec8_allocator* with) VEC8_NOEXCEPT;
VEC8_API void vec8_impl_release_storage(int8_t* arr, size_t capacity) VEC8_NOEXCEPT;

// The first min(size, capacity) positions: the ones that can be read.
VEC8_INLINE size_t vec8_impl_readable(const Vec8_t* vec) VEC8_NOEXCEPT {
    return vec->size < vec->capacity ? vec->size : vec->capacity;
}

// The record a null `vec` yields: no storage, size 0, capacity 0.
VEC8_INLINE Vec8_t vec8_impl_none(void) VEC8_NOEXCEPT {
    const Vec8_t none = {VEC8_NULL, 0, 0};
    return none;
}

// The record *vec becomes after an operation, or the one handed to a slow
// path: built again from the fields, so that the caller's record and the
// outcome's stay separate objects, each field opaque (VEC8_OPAQUE) so that no
// load of the fast path before it spans two fields.
VEC8_INLINE Vec8_t vec8_impl_copy_record(const Vec8_t* vec) VEC8_NOEXCEPT {
    int8_t* arr = vec->arr;
    size_t size = vec->size;
    size_t capacity = vec->capacity;
    VEC8_OPAQUE(arr);
    VEC8_OPAQUE(size);
    VEC8_OPAQUE(capacity);
    {
        const Vec8_t out = {arr, size, capacity};
        return out;
    }
}

// The result of a try_ function that refused: -1 with errno `code`.
VEC8_INLINE int vec8_impl_refused(int code) VEC8_NOEXCEPT {
    errno = code;
    return -1;
}

// The errno of a failed growth by `n` elements of *vec: EOVERFLOW when
// size + n does not fit in size_t, else ENOMEM.
VEC8_INLINE int vec8_impl_growth_code(const Vec8_t* vec, size_t n) VEC8_NOEXCEPT {
    return n > SIZE_MAX - vec->size ? EOVERFLOW : ENOMEM;
}

// The end of a try_ form after its operation: 0 with *vec the record of
// `out` when the operation did what was asked, else -1 with errno `code` and
// *vec as it was.
VEC8_INLINE int vec8_impl_finish_try(Vec8_t* vec, const vec8_impl_outcome* out,
                                     int code) VEC8_NOEXCEPT {
    if (!out->done) {
        return vec8_impl_refused(code);
    }
    *vec = vec8_impl_copy_record(&out->vec);
    return 0;
}

// The fast path of both add_backs: true when one more element can be stored at
// position `size`. Two tests, each hinted, and so two branches in the caller's
// loop, the storage test first; docs/perf.md ("Fewer branches is not faster
// here") measures this form against the one-branch forms.
VEC8_INLINE int vec8_impl_has_room(const Vec8_t* vec) VEC8_NOEXCEPT {
    return !(VEC8_UNLIKELY(vec->arr == VEC8_NULL) || VEC8_UNLIKELY(vec->size >= vec->capacity));
}

// The per-byte append of both editions, written once: stores `value` at
// position `size` of *cur, after `grow` (the edition's slow path) made room
// where there was none, and counts it. With room it reads the three fields
// one by one before the store (which may, for all the compiler knows, land in
// *cur) and writes the size alone, so that a record in memory is read and
// written as the previous call wrote it; a record whose address goes nowhere
// else stays in registers. 1: stored; 2: stored after a growth (*cur is the
// grown record); 0: the growth failed, nothing stored (*cur is the record
// `grow` handed back, as it was).
VEC8_INLINE int vec8_impl_push(Vec8_t* cur, int8_t value,
                               vec8_impl_outcome (*grow)(Vec8_t vec)) VEC8_NOEXCEPT {
    int8_t* const arr = cur->arr;
    const size_t size = cur->size;
    if (VEC8_UNLIKELY(arr == VEC8_NULL) || VEC8_UNLIKELY(size >= cur->capacity)) {
        // The argument is a record of its own, built from the fields: C
        // compilers otherwise pass *cur itself, and its address keeps the
        // caller's record in memory on every pass.
        const vec8_impl_outcome grown = grow(vec8_impl_copy_record(cur));
        *cur = vec8_impl_copy_record(&grown.vec);
        if (!grown.done) {
            return 0;
        }
        cur->arr[cur->size] = value;
        ++cur->size;
        return 2;
    }
    arr[size] = value;
    cur->size = size + 1;
    return 1;
}

// The in-place append of n bytes, plain or `terminated` (a NUL written after
// them, inside the capacity), written once for C and C++: the functions of
// <vec8/vec8.h>, the buffer and every other layer call it, on the caller's
// record itself. With storage, a source, a size within the capacity and room
// for the bytes (and the NUL), the bytes are copied here with memmove, which
// the compilers expand inline for a constant count and which copies a source
// inside the vector as it was (so no overlap test), and counted: no call, the
// fields read one by one before the copy and the size alone written, as
// vec8_impl_push does. Everything else goes out of line: a growth, a refusal,
// a record without storage, a null source (with any n), and a plain append
// of 0 bytes (n - 1 wraps), which changes nothing and so forms no pointer
// from a record whose size may lie past its storage. 1: the bytes went in;
// 0: refused or failed, *vec as it was.
VEC8_INLINE int vec8_impl_inplace_put(Vec8_t* vec, const void* bytes, size_t n,
                                      int terminated) VEC8_NOEXCEPT {
    vec8_impl_outcome out;
    int8_t* const arr = vec->arr;
    const size_t size = vec->size;
    const size_t capacity = vec->capacity;
    // The room, masked to PTRDIFF_MAX: no real storage is larger, so the mask
    // changes nothing, and it shows the compiler that a larger count never
    // reaches the copy (g++ warns on a constant count of SIZE_MAX it cannot
    // see go out of line).
    const size_t room = (capacity - size) & VEC8_STATIC_CAST(size_t, PTRDIFF_MAX);
    if (!VEC8_UNLIKELY(arr == VEC8_NULL) && !VEC8_UNLIKELY(bytes == VEC8_NULL) &&
        !VEC8_UNLIKELY(size > capacity) && !VEC8_UNLIKELY(terminated ? n >= room : n - 1 >= room)) {
        int8_t* const to = arr + size;
        memmove(to, bytes, n);
        if (terminated) {
            to[n] = 0;
        }
        vec->size = size + n;
        return 1;
    }
    out = terminated ? vec8_impl_inplace_append_terminated(vec8_impl_copy_record(vec), bytes, n)
                     : vec8_impl_inplace_append(vec8_impl_copy_record(vec), bytes, n);
    *vec = vec8_impl_copy_record(&out.vec);
    return out.done;
}

// True when n more bytes (and, `terminated`, a NUL after them) fit in the
// storage of *vec without a growth: the _with forms' test before the
// in-place function, which then never allocates.
VEC8_INLINE int vec8_impl_fits(const Vec8_t* vec, size_t n, int terminated) VEC8_NOEXCEPT {
    return vec->arr != VEC8_NULL && vec->size <= vec->capacity &&
           (terminated ? n < vec->capacity - vec->size : n <= vec->capacity - vec->size);
}

// The room test of an owner's per-byte append (the C++ buffers and vector).
// An owner keeps "no storage means capacity 0" (it normalises a record it
// adopts), so a size below the capacity alone says there is room: one test,
// and with the loop's own the two branches per byte of std::vector's
// push_back. Otherwise `grow`, the edition's slow path, makes room and *cur
// (the owner's record itself) becomes the record it hands back. 1: position
// `size` can be written; 0: the growth failed, *cur as it was.
VEC8_INLINE int vec8_impl_owner_room(Vec8_t* cur,
                                     vec8_impl_outcome (*grow)(Vec8_t vec)) VEC8_NOEXCEPT {
    if (VEC8_UNLIKELY(cur->size >= cur->capacity)) {
        const vec8_impl_outcome grown = grow(vec8_impl_copy_record(cur));
        *cur = vec8_impl_copy_record(&grown.vec);
        return grown.done;
    }
    return 1;
}

// NOLINTEND(modernize-use-using,readability-implicit-bool-conversion)

#endif /* VEC8_INTERNAL_CORE_H */
