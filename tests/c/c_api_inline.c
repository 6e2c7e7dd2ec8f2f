/* SPDX-License-Identifier: MIT */
// The inline parts of <vec8/vec8.h> compiled by the C compiler, for the C++
// tests to compare with the C++ operations; and the record's layout as C sees
// it.
#include <stddef.h>

#include <vec8/vec8.h>

#include "c_api_inline.h"

const size_t vec8_test_c_layout[4] = {sizeof(Vec8_t), offsetof(Vec8_t, arr), offsetof(Vec8_t, size),
                                      offsetof(Vec8_t, capacity)};

Vec8_t vec8_test_c_inplace_create(const Vec8_t* from) {
    return vec8_inplace_create(from);
}

Vec8_t vec8_test_c_copying_create(const Vec8_t* from) {
    return vec8_copying_create(from);
}

Vec8_t vec8_test_c_inplace_add_back(Vec8_t* vec, int8_t value) {
    return vec8_inplace_add_back(vec, value);
}

Vec8_t vec8_test_c_copying_add_back(Vec8_t* vec, int8_t value) {
    return vec8_copying_add_back(vec, value);
}

void vec8_test_c_destroy(Vec8_t* vec) {
    vec8_destroy(vec);
}
