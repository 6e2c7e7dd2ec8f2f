/* SPDX-License-Identifier: MIT */
/* A C string buffer: a NUL kept after the pieces, a cut without writes, an exact block. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vec8/vec8.h>

int main(void) {
    Vec8_t buf = {NULL, 0, 0}; /* no storage yet: the first append obtains it */
    const char* words[] = {"growable", "byte", "vectors"};
    for (int i = 0; i < 3; ++i) {
        if (vec8_inplace_try_append_terminated(&buf, words[i], strlen(words[i])) != 0 ||
            vec8_inplace_try_append_terminated(&buf, " ", 1) != 0) {
            vec8_destroy(&buf);
            return 1; /* out of memory (errno says so); buf as it was */
        }
    }
    printf("[%s]\n", vec8_inplace_cstr(&buf)); /* [growable byte vectors ] */
    vec8_inplace_truncate(&buf, buf.size - 1); /* drops the last space: O(1), nothing written */
    size_t length = 0;
    char* text = vec8_inplace_detach_cstr(&buf, &length); /* a block of length + 1 bytes */
    if (text == NULL) {
        return 1;
    }
    printf("[%s] %zu bytes\n", text, length); /* [growable byte vectors] 21 bytes */
    free(text);                               /* the default allocator's block: free it */
    return 0;
}
