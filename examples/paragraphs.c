/* SPDX-License-Identifier: MIT */
/* vec8_paragraphs: reads text from standard input and writes each paragraph
 * (lines up to a blank one) as one numbered line, its words joined by single
 * spaces, then which paragraph is the longest and its length.
 *
 *   vec8_paragraphs < text > paragraphs
 *
 * The string buffer a C library keeps, on vec8: a line buffer truncated
 * for every line and never reallocated once it is large enough, pieces
 * appended with the terminator kept after them, and each paragraph handed
 * over as a block of exactly its length and a NUL, kept until the end. C99. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vec8/vec8.h>

/* The paragraphs kept: blocks of length + 1 bytes from vec8_inplace_detach_cstr. */
typedef struct paragraph {
    char* text;
    size_t length;
} paragraph;

/* Appends the words of `line` to `out`, each after a space but the first. */
static int add_words(Vec8_t* out, const char* line) {
    const char* at = line;
    while (*at != '\0') {
        size_t length = 0;
        while (*at == ' ' || *at == '\t') {
            ++at;
        }
        while (at[length] != '\0' && at[length] != ' ' && at[length] != '\t') {
            ++length;
        }
        if (length == 0) {
            break;
        }
        if ((out->size > 0 && vec8_inplace_try_append_terminated(out, " ", 1) != 0) ||
            vec8_inplace_try_append_terminated(out, at, length) != 0) {
            return -1;
        }
        at += length;
    }
    return 0;
}

int main(void) {
    Vec8_t line = {NULL, 0, 0};
    Vec8_t words = {NULL, 0, 0};
    Vec8_t kept = {NULL, 0, 0}; /* the paragraph records, as bytes */
    int c = 0;
    int status = 0;
    size_t i = 0;
    size_t count = 0;
    size_t longest = 0;
    const paragraph* all = NULL;

    do {
        c = getchar();
        if (c != EOF && c != '\n') {
            const char byte = (char)c;
            if (vec8_inplace_try_append_terminated(&line, &byte, 1) != 0) {
                status = 1;
                break;
            }
            continue;
        }
        /* A line: its words go into the paragraph; a blank line (or the end)
         * hands the paragraph over in an exact block. */
        if (vec8_inplace_cstr(&line) == NULL || add_words(&words, vec8_inplace_cstr(&line)) != 0) {
            status = 1;
            break;
        }
        if ((line.size == 0 || c == EOF) && words.size > 0) {
            paragraph p = {NULL, 0};
            p.text = vec8_inplace_detach_cstr(&words, &p.length);
            if (p.text == NULL || vec8_inplace_try_append(&kept, &p, sizeof p) != 0) {
                free(p.text);
                status = 1;
                break;
            }
        }
        (void)vec8_inplace_truncate(&line, 0);
    } while (c != EOF);

    all = (const paragraph*)(const void*)kept.arr;
    count = kept.size / sizeof(paragraph);
    for (i = 0; i < count; ++i) {
        if (all[i].length > all[longest].length) {
            longest = i;
        }
    }
    for (i = 0; status == 0 && i < count; ++i) {
        if (printf("%zu: %s\n", i + 1, all[i].text) < 0) {
            status = 1;
        }
    }
    if (status == 0 && count > 0) {
        printf("longest: %zu (%zu bytes)\n", longest + 1, all[longest].length);
    }
    /* Each block goes back to the allocator it came from, the C library's. */
    for (i = 0; i < count; ++i) {
        free(all[i].text);
    }
    vec8_destroy(&kept);
    vec8_destroy(&words);
    vec8_destroy(&line);
    if (status != 0) {
        fputs("vec8_paragraphs: out of memory or output failed\n", stderr);
    }
    return status;
}
