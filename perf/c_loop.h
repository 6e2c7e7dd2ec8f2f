/* SPDX-License-Identifier: MIT */
// The C append loops (c_loop.c), one per edition: create, n appends of the
// bytes (int8_t)i, `keep` on the storage, destroy.
#ifndef VEC8_PERF_C_LOOP_H
#define VEC8_PERF_C_LOOP_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

void vec8_c_append_inplace(size_t n, void (*keep)(const void*));
void vec8_c_append_copying(size_t n, void (*keep)(const void*));

#ifdef __cplusplus
}
#endif

#endif // VEC8_PERF_C_LOOP_H
