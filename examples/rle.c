/* SPDX-License-Identifier: MIT */
/* vec8_rle: run-length encodes standard input to standard output (rle.h),
 * on vec8's in-place vectors through the C interface.
 *
 *   vec8_rle [-m MAX_BYTES] < input > output
 *
 * -m caps every block the vectors may hold, through an allocator of the
 * program's own: an input whose buffers would pass the cap is refused with
 * exit status 1 and nothing written, as vec8 honours the allocator's refusal.
 * The input is read straight into the vector (vec8_inplace_append_fd), with an
 * exact reserve when its size is known; the encoder writes into the output's
 * spare room, which is then committed, and the output goes to standard output
 * with vec8_write_fd. Bytes are read and written as unsigned (vec8_bytes),
 * without a cast. */
#define _POSIX_C_SOURCE 200809L

#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <vec8/vec8.h>

#include "rle.h"

/* The program's allocator: the C library's, refusing every block above the
 * cap its context points to. free() releases what it gives. */
static void* capped_allocate(size_t size, void* context) {
    const size_t* cap = context;
    return size > *cap ? NULL : malloc(size);
}

static void* capped_allocate_zeroed(size_t size, void* context) {
    const size_t* cap = context;
    return size > *cap ? NULL : calloc(1, size);
}

static void* capped_reallocate(void* block, size_t old_size, size_t new_size, void* context) {
    const size_t* cap = context;
    (void)old_size;
    return new_size > *cap ? NULL : realloc(block, new_size);
}

static void capped_release(void* block, size_t size, void* context) {
    (void)size;
    (void)context;
    free(block);
}

static int fail(const char* what) {
    fprintf(stderr, "vec8_rle: %s: %s\n", what,
            errno == ENOMEM ? "over the memory cap or out of memory" : strerror(errno));
    return 1;
}

int main(int argc, char** argv) {
    static size_t cap = SIZE_MAX;
    Vec8_t in = {NULL, 0, 0};
    Vec8_t out = {NULL, 0, 0};
    size_t known = 0;
    size_t encoded = 0;

    if (argc == 3 && strcmp(argv[1], "-m") == 0) {
        const vec8_allocator capped = {capped_allocate, capped_allocate_zeroed, capped_reallocate,
                                       capped_release, &cap};
        cap = strtoull(argv[2], NULL, 10);
        vec8_set_allocator(&capped); /* before any vector exists */
    } else if (argc != 1) {
        fprintf(stderr, "usage: vec8_rle [-m MAX_BYTES] < input > output\n");
        return 2;
    }

    /* A regular file's size is known: one byte more, so that the read that
     * finds the end has room and needs no growth. A pipe grows by doubling. */
    known = rle_file_size(STDIN_FILENO);
    if (known > 0 && vec8_inplace_try_reserve_exact(&in, known + 1) != 0) {
        return fail("reading standard input");
    }
    if (vec8_inplace_append_fd(&in, STDIN_FILENO, SIZE_MAX) < 0) {
        vec8_destroy(&in);
        return fail("reading standard input");
    }

    /* The output's bound is known: exactly that, written in place, into the
     * room after the (no) elements. */
    if (in.size > SIZE_MAX / 2 ||
        (in.size > 0 && vec8_inplace_try_reserve_exact(&out, 2 * in.size) != 0)) {
        vec8_destroy(&in);
        errno = in.size > SIZE_MAX / 2 ? EOVERFLOW : errno;
        return fail("encoding");
    }
    if (in.size > 0) {
        encoded = rle_encode(vec8_bytes(&in), in.size, vec8_bytes(&out) + out.size);
        vec8_commit(&out, encoded);
    }
    vec8_destroy(&in);

    if (vec8_write_fd(&out, STDOUT_FILENO) < 0) {
        vec8_destroy(&out);
        return fail("writing standard output");
    }
    vec8_destroy(&out);
    return 0;
}
