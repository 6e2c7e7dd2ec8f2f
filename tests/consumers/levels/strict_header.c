/* SPDX-License-Identifier: MIT */
/* <vec8/vec8.h> in another project's strict developer build: the header
 * alone, compiled with the warnings many C projects turn on (the level tests
 * add them, with -Werror). Nothing here may need a cast or a pragma. */
#include <vec8/vec8.h>

int strict_header_user(void);

int strict_header_user(void) {
    const char text[] = "strict";
    Vec8_t vec = vec8_inplace_create(NULL);
    int failed = vec8_inplace_try_append(&vec, text, sizeof text - 1);
    failed |= vec8_inplace_appendf(&vec, " %d", 99) < 0;
    failed |= vec8_bytes(&vec)[0] != 's';
    vec8_destroy(&vec);
    return failed;
}
