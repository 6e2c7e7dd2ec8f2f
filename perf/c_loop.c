/* SPDX-License-Identifier: MIT */
// The append loop of vec8_perf written in C against <vec8/vec8.h>: a new
// vector, n appends of varied bytes, then its release, exactly as the C++ loop
// does it.
#include <stddef.h>
#include <stdint.h>

#include <vec8/vec8.h>

#include "c_loop.h"

void vec8_c_append_inplace(size_t n, void (*keep)(const void*)) {
    Vec8_t vec = vec8_inplace_create(NULL);
    for (size_t i = 0; i < n; ++i) {
        vec = vec8_inplace_add_back(&vec, (int8_t)i);
    }
    keep(vec.arr);
    vec8_destroy(&vec);
}

void vec8_c_append_copying(size_t n, void (*keep)(const void*)) {
    Vec8_t vec = vec8_copying_create(NULL);
    for (size_t i = 0; i < n; ++i) {
        vec = vec8_copying_add_back(&vec, (int8_t)i);
    }
    keep(vec.arr);
    vec8_destroy(&vec);
}
