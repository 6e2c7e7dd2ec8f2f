/* SPDX-License-Identifier: MIT */
/* The C interface's append loops, for scripts/loop-branches.sh. */
#include <vec8/vec8.h>
void keep(const void*);
void c_fill_inplace(size_t n) {
    Vec8_t vec = vec8_inplace_create(NULL);
    /* The appended byte wraps with the cast to int8_t: i = 200 goes in as -56. */
    for (size_t i = 0; i < n; ++i)
        vec = vec8_inplace_add_back(&vec, (int8_t)i);
    keep(vec.arr);
    vec8_destroy(&vec);
}
void c_fill_copying(size_t n) {
    Vec8_t vec = vec8_copying_create(NULL);
    for (size_t i = 0; i < n; ++i)
        vec = vec8_copying_add_back(&vec, (int8_t)i);
    /* Handing the storage to an external function before its release keeps the compiler from
       dropping the stores as unused. */
    keep(vec.arr);
    vec8_destroy(&vec);
}
