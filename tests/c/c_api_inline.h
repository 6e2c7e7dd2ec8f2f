/* SPDX-License-Identifier: MIT */
// The inline C functions of <vec8/vec8.h>, as compiled by the C compiler
// (c_api_inline.c), and the C compiler's layout of the record.
#ifndef VEC8_TESTS_C_API_INLINE_H
#define VEC8_TESTS_C_API_INLINE_H

#include <vec8/vec8.h>

#ifdef __cplusplus
extern "C" {
#endif

// sizeof(Vec8_t), then the offsets of arr, size and capacity.
extern const size_t vec8_test_c_layout[4];

Vec8_t vec8_test_c_inplace_create(const Vec8_t* from);
Vec8_t vec8_test_c_copying_create(const Vec8_t* from);
Vec8_t vec8_test_c_inplace_add_back(Vec8_t* vec, int8_t value);
Vec8_t vec8_test_c_copying_add_back(Vec8_t* vec, int8_t value);
void vec8_test_c_destroy(Vec8_t* vec);

#ifdef __cplusplus
}
#endif

#endif // VEC8_TESTS_C_API_INLINE_H
