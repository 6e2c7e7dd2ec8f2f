/* SPDX-License-Identifier: MIT */
/* The C interface's append loops, for scripts/loop-branches.sh. */
#include <string.h>

#include <vec8/vec8.h>
void keep(const void*);
void c_fill_inplace(size_t n) {
    Vec8_t vec = vec8_inplace_create(NULL);
    for (size_t i = 0; i < n; ++i)
        vec = vec8_inplace_add_back(&vec, (int8_t)i);
    keep(vec.arr);
    vec8_destroy(&vec);
}
void c_fill_copying(size_t n) {
    Vec8_t vec = vec8_copying_create(NULL);
    for (size_t i = 0; i < n; ++i)
        vec = vec8_copying_add_back(&vec, (int8_t)i);
    keep(vec.arr);
    vec8_destroy(&vec);
}
/* 16 bytes at a time into a vector with room: vec8_inplace_append, and the
 * memcpy and size update it is measured against (perf/append_perf.cpp). */
void c_append16_inplace(Vec8_t* vec, const char* from, size_t n) {
    Vec8_t v = *vec;
    for (size_t i = 0; i < n; ++i)
        (void)vec8_inplace_append(&v, from + (i & 63), 16);
    *vec = v;
}
void c_append16_memcpy(Vec8_t* vec, const char* from, size_t n) {
    int8_t* const arr = vec->arr;
    size_t size = vec->size;
    for (size_t i = 0; i < n; ++i) {
        memcpy(arr + size, from + (i & 63), 16);
        size += 16;
    }
    vec->size = size;
}
