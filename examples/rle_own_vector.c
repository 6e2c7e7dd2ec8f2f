/* SPDX-License-Identifier: MIT */
/* rle_own_vector: vec8_rle (rle.c) on a growable vector of the program's own,
 * the way a C codebase writes one before it moves to vec8: a pointer, a size
 * and a capacity, doubling by realloc. The same steps as rle.c, so that the
 * two differ only in the vector (and in the memory cap, which this one has no
 * place for).
 *
 *   rle_own_vector < input > output */
#define _POSIX_C_SOURCE 200809L

#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "rle.h"

typedef struct bytes {
    uint8_t* data;
    size_t size;
    size_t capacity;
} bytes;

/* Makes the capacity at least n, exactly n when it grows: 0 or -1. */
static int bytes_reserve(bytes* b, size_t n) {
    uint8_t* moved = NULL;
    if (n <= b->capacity) {
        return 0;
    }
    moved = (uint8_t*)realloc(b->data, n);
    if (moved == NULL) {
        return -1;
    }
    b->data = moved;
    b->capacity = n;
    return 0;
}

/* Appends what fd reads until end of file, doubling when full: 0, or -1
 * with errno. */
static int bytes_read_fd(bytes* b, int fd) {
    for (;;) {
        ssize_t got = 0;
        if (b->size == b->capacity &&
            bytes_reserve(b, b->capacity < 1024 ? 1024 : 2 * b->capacity) != 0) {
            errno = ENOMEM;
            return -1;
        }
        got = read(fd, b->data + b->size, b->capacity - b->size);
        if (got == 0) {
            return 0;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        b->size += (size_t)got;
    }
}

static int fail(const char* what) {
    fprintf(stderr, "rle_own_vector: %s: %s\n", what, strerror(errno));
    return 1;
}

int main(void) {
    bytes in = {NULL, 0, 0};
    bytes out = {NULL, 0, 0};
    const size_t known = rle_file_size(STDIN_FILENO);

    if ((known > 0 && bytes_reserve(&in, known + 1) != 0) ||
        bytes_read_fd(&in, STDIN_FILENO) != 0) {
        free(in.data);
        return fail("reading standard input");
    }
    if (in.size > SIZE_MAX / 2 || bytes_reserve(&out, 2 * in.size) != 0) {
        free(in.data);
        errno = ENOMEM;
        return fail("encoding");
    }
    out.size = rle_encode(in.data, in.size, out.data);
    free(in.data);
    if (rle_write_all(STDOUT_FILENO, out.data, out.size) != 0) {
        free(out.data);
        return fail("writing standard output");
    }
    free(out.data);
    return 0;
}
