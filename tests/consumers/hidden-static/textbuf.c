/* SPDX-License-Identifier: MIT */
/* A small text library on vec8: it joins pieces into one exact, NUL-ended
 * block. Only textbuf_* is its interface. */
#include "textbuf.h"

#include <string.h>

#include <vec8/vec8.h>

__attribute__((visibility("default"))) char* textbuf_join(const char* const* pieces, size_t count,
                                                          size_t* length) {
    Vec8_t text = {NULL, 0, 0};
    size_t i;
    for (i = 0; i < count; ++i) {
        if (vec8_inplace_try_append_terminated(&text, pieces[i], strlen(pieces[i])) != 0) {
            vec8_destroy(&text);
            return NULL;
        }
    }
    return vec8_inplace_detach_cstr(&text, length);
}

__attribute__((visibility("default"))) void textbuf_free(char* text, size_t length) {
    const vec8_allocator* const with = vec8_get_allocator();
    if (text != NULL) {
        with->release(text, length + 1, with->context);
    }
}
