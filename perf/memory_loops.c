/* SPDX-License-Identifier: MIT */
/* The C loops of memory_perf.cpp (declared in memory_loops.hpp): the record
 * reached through a pointer, as a C library's string buffer holds it, through
 * the C interface and by hand. */
#include <string.h>

#include <vec8/vec8.h>

void vec8_mem_add_back(Vec8_t* vec, size_t n);
void vec8_mem_add_back_hand(Vec8_t* vec, size_t n);
void vec8_mem_add_back_counted(Vec8_t* vec, size_t* at, size_t n);
void vec8_mem_add_back_counted_hand(Vec8_t* vec, size_t* at, size_t n);
void vec8_mem_append8(Vec8_t* vec, const char* from, size_t n);
void vec8_mem_append8_hand(Vec8_t* vec, const char* from, size_t n);
void vec8_mem_append_table(Vec8_t* vec, const char* from, const unsigned char* lengths, size_t n);
void vec8_mem_append_table_hand(Vec8_t* vec, const char* from, const unsigned char* lengths,
                                size_t n);

/* By hand: a room test and the growth in a function of its own, as a C
 * library's string buffer has them. */
__attribute__((noinline)) static void grow(Vec8_t* vec, size_t n) {
    (void)vec8_inplace_reserve(vec, vec->size + n);
}

static void put_byte(Vec8_t* vec, int8_t value) {
    if (__builtin_expect(vec->size >= vec->capacity, 0)) {
        grow(vec, 1);
    }
    vec->arr[vec->size++] = value;
}

static void put_bytes(Vec8_t* vec, const char* from, size_t n) {
    if (__builtin_expect(n > vec->capacity - vec->size, 0)) {
        grow(vec, n);
    }
    memcpy(vec->arr + vec->size, from, n);
    vec->size += n;
}

void vec8_mem_add_back(Vec8_t* vec, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        (void)vec8_inplace_add_back(vec, (int8_t)i);
    }
}

void vec8_mem_add_back_hand(Vec8_t* vec, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        put_byte(vec, (int8_t)i);
    }
}

void vec8_mem_add_back_counted(Vec8_t* vec, size_t* at, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        (void)vec8_inplace_add_back(vec, (int8_t)i);
        *at = i;
    }
}

void vec8_mem_add_back_counted_hand(Vec8_t* vec, size_t* at, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        put_byte(vec, (int8_t)i);
        *at = i;
    }
}

void vec8_mem_append8(Vec8_t* vec, const char* from, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        (void)vec8_inplace_append(vec, from + (i & 63), 8);
    }
}

void vec8_mem_append8_hand(Vec8_t* vec, const char* from, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        put_bytes(vec, from + (i & 63), 8);
    }
}

void vec8_mem_append_table(Vec8_t* vec, const char* from, const unsigned char* lengths, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        (void)vec8_inplace_append(vec, from + (i & 63), lengths[i & 255]);
    }
}

void vec8_mem_append_table_hand(Vec8_t* vec, const char* from, const unsigned char* lengths,
                                size_t n) {
    for (size_t i = 0; i < n; ++i) {
        put_bytes(vec, from + (i & 63), lengths[i & 255]);
    }
}
