/* SPDX-License-Identifier: MIT */
/* A program of the text library's, which knows nothing of vec8. */
#include <stdio.h>
#include <string.h>

#include "textbuf.h"

/* Joins three pieces, then checks the library's block count before and after the release; the
   first mismatch ends the run with status 1. */
int main(void) {
    const char* const pieces[] = {"static ", "inside ", "a shared library"};
    size_t length = 0;
    char* const text = textbuf_join(pieces, 3, &length);
    /* 7 + 7 + 16 characters make 30, the NUL not counted; the null test must precede strcmp. */
    if (text == NULL || length != 30 || strcmp(text, "static inside a shared library") != 0) {
        fprintf(stderr, "textbuf_join gave %s (%zu bytes)\n", text ? text : "NULL", length);
        return 1;
    }
    /* Growth reallocates the same block, leaving the count at 1. */
    if (textbuf_live_blocks() != 1) {
        fprintf(stderr, "the library's allocator holds %zu blocks, not 1\n", textbuf_live_blocks());
        return 1;
    }
    textbuf_free(text, length);
    if (textbuf_live_blocks() != 0) {
        fprintf(stderr, "the library's allocator still holds %zu blocks\n", textbuf_live_blocks());
        return 1;
    }
    puts("joined");
    return 0;
}
