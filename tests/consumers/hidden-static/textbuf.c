/* SPDX-License-Identifier: MIT */
/* A small text library on vec8: it joins pieces into one exact, NUL-ended
 * block, from its own allocator (which counts its blocks), handed to vec8's
 * _with forms: the thread's allocator setting is never touched. Only
 * textbuf_* is its interface. */
#include "textbuf.h"

#include <stdlib.h>
#include <string.h>

#include <vec8/vec8.h>

static size_t live_blocks = 0;

static void* own_allocate(size_t size, void* context) {
    void* const block = malloc(size);
    (void)context;
    live_blocks += block != NULL;
    return block;
}

static void* own_reallocate(void* block, size_t old_size, size_t new_size, void* context) {
    (void)old_size;
    (void)context;
    return realloc(block, new_size);
}

static void own_release(void* block, size_t size, void* context) {
    (void)size;
    (void)context;
    live_blocks -= block != NULL;
    free(block);
}

static const vec8_allocator own = {own_allocate, NULL, own_reallocate, own_release, NULL};

__attribute__((visibility("default"))) char* textbuf_join(const char* const* pieces, size_t count,
                                                          size_t* length) {
    Vec8_t text = {NULL, 0, 0};
    size_t i;
    for (i = 0; i < count; ++i) {
        if (vec8_inplace_try_append_terminated_with(&text, pieces[i], strlen(pieces[i]), &own) !=
            0) {
            vec8_destroy_with(&text, &own);
            return NULL;
        }
    }
    return vec8_inplace_detach_cstr_with(&text, length, &own);
}

__attribute__((visibility("default"))) void textbuf_free(char* text, size_t length) {
    own_release(text, length + 1, NULL);
}

__attribute__((visibility("default"))) size_t textbuf_live_blocks(void) {
    return live_blocks;
}
