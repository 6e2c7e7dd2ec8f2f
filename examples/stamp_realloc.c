/* SPDX-License-Identifier: MIT */
/* stamp_realloc: vec8_stamp (stamp.c) on a buffer of its own, grown by
 * realloc: the same output, with the growth, the overflow checks, the read
 * and write loops and a buffer to format into written out by hand.
 *
 *   stamp_realloc [FILE] > output */
#define _POSIX_C_SOURCE 200809L

#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Makes room for `need` bytes in *buf of *cap, doubling: 0, or -1. */
static int grow(char** buf, size_t* cap, size_t need) {
    size_t next = *cap > 0 ? *cap : 4096;
    char* moved = NULL;
    while (next < need) {
        if (next > SIZE_MAX / 2) {
            errno = ENOMEM;
            return -1;
        }
        next *= 2;
    }
    if (next == *cap) {
        return 0;
    }
    moved = realloc(*buf, next);
    if (moved == NULL) {
        return -1;
    }
    *buf = moved;
    *cap = next;
    return 0;
}

int main(int argc, char** argv) {
    static const char trailer[] = "-- stamped --\n";
    char* buf = NULL;
    size_t size = 0;
    size_t cap = 0;
    size_t i = 0;
    size_t tabs = 0;
    size_t done = 0;
    ssize_t got = 0;
    char line[128];
    int length = 0;
    const int fd = argc > 1 ? open(argv[1], O_RDONLY) : STDIN_FILENO;

    if (fd < 0) {
        goto failed;
    }
    for (;;) {
        if (size == cap && grow(&buf, &cap, size + 1) != 0) {
            goto failed;
        }
        got = read(fd, buf + size, cap - size);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            goto failed;
        }
        size += (size_t)got;
    }
    for (i = 0; i < size; ++i) {
        if (buf[i] == '\t') {
            buf[i] = ' ';
            ++tabs;
        }
    }
    length = snprintf(line, sizeof line, "%zu bytes read, %zu tabs made spaces\n", i, tabs);
    if (length < 0 || (size_t)length >= sizeof line ||
        grow(&buf, &cap, size + sizeof trailer - 1 + (size_t)length) != 0) {
        goto failed;
    }
    memcpy(buf + size, trailer, sizeof trailer - 1);
    size += sizeof trailer - 1;
    memcpy(buf + size, line, (size_t)length);
    size += (size_t)length;
    while (done < size) {
        got = write(STDOUT_FILENO, buf + done, size - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            goto failed;
        }
        done += (size_t)got;
    }
    free(buf);
    return 0;
failed:
    perror("stamp_realloc");
    free(buf);
    return 1;
}
