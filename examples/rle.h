/* SPDX-License-Identifier: MIT */
/* What the run-length filters share (C99 and C++17): the encoding, reading
 * the size of a regular file, and writing a whole block. Each filter differs
 * only in the byte vector that holds its input and its output.
 *
 * The encoding: each run of 1 to 255 equal bytes becomes two bytes, the
 * run's length and the byte; a longer run is split. The output of n bytes is
 * at most 2n bytes. */
#ifndef VEC8_EXAMPLES_RLE_H
#define VEC8_EXAMPLES_RLE_H

#include <errno.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/stat.h>
#include <unistd.h>

/* Encodes the n bytes at `in` into `out`, which has room for 2n bytes;
 * returns the number written. */
static inline size_t rle_encode(const uint8_t* in, size_t n, uint8_t* out) {
    size_t written = 0;
    size_t at = 0;
    while (at < n) {
        const uint8_t byte = in[at];
        size_t run = 1;
        while (at + run < n && run < 255 && in[at + run] == byte) {
            ++run;
        }
        out[written] = (uint8_t)run;
        out[written + 1] = byte;
        written += 2;
        at += run;
    }
    return written;
}

/* The size of the regular file open as `fd`, or 0 when it is not one (a pipe,
 * a terminal): a hint for an exact reserve, never a limit. */
static inline size_t rle_file_size(int fd) {
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        return 0;
    }
    return (size_t)info.st_size;
}

/* Writes the n bytes at `bytes` to `fd`, retrying short and interrupted
 * writes: 0, or -1 with errno. */
static inline int rle_write_all(int fd, const void* bytes, size_t n) {
    const uint8_t* at = (const uint8_t*)bytes;
    while (n > 0) {
        const ssize_t wrote = write(fd, at, n);
        if (wrote < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        at += wrote;
        n -= (size_t)wrote;
    }
    return 0;
}

#endif /* VEC8_EXAMPLES_RLE_H */
