/* SPDX-License-Identifier: MIT */
#ifndef TEXTBUF_H
#define TEXTBUF_H

#include <stddef.h>

/* The pieces joined into a block of exactly *length + 1 bytes ending in a
 * NUL, released with textbuf_free; NULL when memory runs out. */
char* textbuf_join(const char* const* pieces, size_t count, size_t* length);
void textbuf_free(char* text, size_t length);
/* The blocks of the library's own allocator not released yet. */
size_t textbuf_live_blocks(void);

#endif
