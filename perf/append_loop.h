/* SPDX-License-Identifier: MIT */
// The short appends of append_perf.cpp, compiled as C (append_loop.c): for
// each count of bytes, `count` appends of that many bytes into a vector with
// room for them all, through vec8_inplace_append, by hand (memcpy and a size
// update), and by hand with the one test a growable buffer cannot do without
// (room, growing out of line: "checked"); and the same with the counts read
// from a table (1 to 64).
#ifndef VEC8_PERF_APPEND_LOOP_H
#define VEC8_PERF_APPEND_LOOP_H

#include <stddef.h>

#include <vec8/vec8.h>

#ifdef __cplusplus
extern "C" {
#endif

// The counts of bytes each pair of loops appends.
#define VEC8_APPEND_PIECES(X) X(1) X(2) X(4) X(7) X(8) X(15) X(16) X(24) X(32) X(48) X(63) X(64)

#define VEC8_APPEND_DECLARE(N)                                                                     \
    void vec8_append_loop_##N(Vec8_t* vec, const char* from, size_t count);                        \
    void vec8_memcpy_loop_##N(Vec8_t* vec, const char* from, size_t count);                        \
    void vec8_checked_loop_##N(Vec8_t* vec, const char* from, size_t count);
VEC8_APPEND_PIECES(VEC8_APPEND_DECLARE)
#undef VEC8_APPEND_DECLARE

// Counts from lengths[i % 256], each 1 to 64.
void vec8_append_loop_table(Vec8_t* vec, const char* from, const unsigned char* lengths,
                            size_t count);
void vec8_memcpy_loop_table(Vec8_t* vec, const char* from, const unsigned char* lengths,
                            size_t count);
void vec8_checked_loop_table(Vec8_t* vec, const char* from, const unsigned char* lengths,
                             size_t count);

#ifdef __cplusplus
}
#endif

#endif // VEC8_PERF_APPEND_LOOP_H
