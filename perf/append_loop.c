/* SPDX-License-Identifier: MIT */
// The short-append loops of append_perf.cpp in C: the vector's record a local
// copy, as a caller's loop keeps it, the source outside the vector and
// varied (from + i % 64), and the vector's room enough for every append (the
// benchmark's part).
#include <string.h>

#include <vec8/vec8.h>

#include "append_loop.h"

// Each N yields three functions that differ only in how room is handled: the library call, a bare
// memcpy that relies on room being there already, and a memcpy behind a room test. N is pasted in
// as a literal, so memcpy sees a constant length. The source offset runs from 0 to 63, so `from`
// needs 63 + N readable bytes once count reaches 64: 127 for N = 64.
#define VEC8_APPEND_DEFINE(N)                                                                      \
    void vec8_append_loop_##N(Vec8_t* vec, const char* from, size_t count) {                       \
        Vec8_t v = *vec;                                                                           \
        for (size_t i = 0; i < count; ++i) {                                                       \
            (void)vec8_inplace_append(&v, from + (i & 63), N);                                     \
        }                                                                                          \
        *vec = v;                                                                                  \
    }                                                                                              \
    void vec8_memcpy_loop_##N(Vec8_t* vec, const char* from, size_t count) {                       \
        int8_t* const arr = vec->arr;                                                              \
        size_t size = vec->size;                                                                   \
        for (size_t i = 0; i < count; ++i) {                                                       \
            memcpy(arr + size, from + (i & 63), N);                                                \
            size += N;                                                                             \
        }                                                                                          \
        vec->size = size;                                                                          \
    }                                                                                              \
    void vec8_checked_loop_##N(Vec8_t* vec, const char* from, size_t count) {                      \
        Vec8_t v = *vec;                                                                           \
        for (size_t i = 0; i < count; ++i) {                                                       \
            if (__builtin_expect(N > v.capacity - v.size, 0)) {                                    \
                (void)vec8_inplace_reserve(&v, v.size + N);                                        \
            }                                                                                      \
            memcpy(v.arr + v.size, from + (i & 63), N);                                            \
            v.size += N;                                                                           \
        }                                                                                          \
        *vec = v;                                                                                  \
    }
// The header declares its prototypes from this same list, so a size added there gets both its
// declarations and its definitions.
VEC8_APPEND_PIECES(VEC8_APPEND_DEFINE)

void vec8_append_loop_table(Vec8_t* vec, const char* from, const unsigned char* lengths,
                            size_t count) {
    // The appends update this copy alone; *vec is stale until the store after the loop.
    Vec8_t v = *vec;
    // The masks wrap both indexes without a division: i = 300 takes lengths[44] and from + 44.
    // From 256 appends on, all 256 table entries are read.
    for (size_t i = 0; i < count; ++i) {
        (void)vec8_inplace_append(&v, from + (i & 63), lengths[i & 255]);
    }
    *vec = v;
}

// Precondition: capacity - size covers the sum of the lengths used, as nothing here tests or
// grows.
void vec8_memcpy_loop_table(Vec8_t* vec, const char* from, const unsigned char* lengths,
                            size_t count) {
    // The pointer can stay fixed because this loop never reallocates.
    int8_t* const arr = vec->arr;
    size_t size = vec->size;
    for (size_t i = 0; i < count; ++i) {
        // Known only at run time, unlike the literal N of the numbered loops.
        const size_t n = lengths[i & 255];
        memcpy(arr + size, from + (i & 63), n);
        size += n;
    }
    // Storing the size alone is enough: arr and capacity have not changed.
    vec->size = size;
}

void vec8_checked_loop_table(Vec8_t* vec, const char* from, const unsigned char* lengths,
                             size_t count) {
    Vec8_t v = *vec;
    for (size_t i = 0; i < count; ++i) {
        const size_t n = lengths[i & 255];
        // Subtracting keeps the test from overflowing, given size <= capacity. With capacity 100,
        // size 90 and n = 12, 12 > 10 asks for 102.
        if (__builtin_expect(n > v.capacity - v.size, 0)) {
            (void)vec8_inplace_reserve(&v, v.size + n);
        }
        // v.arr is read again each time, after the test, because the reserve is given &v and may
        // move the block.
        memcpy(v.arr + v.size, from + (i & 63), n);
        v.size += n;
    }
    *vec = v;
}
