/* SPDX-License-Identifier: MIT */
/* vec8_stamp: copies a file (or standard input) to standard output with every
 * tab turned into a space, then a trailer and a line that counts both.
 *
 *   vec8_stamp [FILE] > output
 *
 * What a C programmer new to vec8 writes first: read a file into a vector,
 * change some bytes, append a trailer and a formatted line, write it all
 * out; no cast, no buffer to format into, no write loop (its twin on a
 * realloc'd buffer, stamp_realloc.c, has all three). */
#define _POSIX_C_SOURCE 200809L

#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <unistd.h>

#include <vec8/vec8.h>

int main(int argc, char** argv) {
    static const char trailer[] = "-- stamped --\n";
    Vec8_t text = {NULL, 0, 0};
    unsigned char* bytes = NULL;
    size_t i = 0;
    size_t tabs = 0;
    const int fd = argc > 1 ? open(argv[1], O_RDONLY) : STDIN_FILENO;

    if (fd < 0 || vec8_inplace_append_fd(&text, fd, SIZE_MAX) < 0) {
        perror("vec8_stamp: reading");
        vec8_destroy(&text);
        return 1;
    }
    bytes = vec8_bytes(&text);
    for (i = 0; i < text.size; ++i) {
        if (bytes[i] == '\t') {
            bytes[i] = ' ';
            ++tabs;
        }
    }
    if (vec8_inplace_try_append(&text, trailer, sizeof trailer - 1) != 0 ||
        vec8_inplace_appendf(&text, "%zu bytes read, %zu tabs made spaces\n", i, tabs) < 0 ||
        vec8_write_fd(&text, STDOUT_FILENO) < 0) {
        perror("vec8_stamp");
        vec8_destroy(&text);
        return 1;
    }
    vec8_destroy(&text);
    return 0;
}
