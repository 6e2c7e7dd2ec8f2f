/* SPDX-License-Identifier: MIT */
/* The C interface: both editions in one program. */
#include <stdio.h>
#include <vec8/vec8.h>
#include <vec8/version.h>

int main(void) {
    Vec8_t log = vec8_inplace_create(NULL); /* 1024 zero bytes, size 0 */
    Vec8_t msg = vec8_copying_create(NULL); /* 4 zero bytes, size 0 */
    const char hello[] = "hello";
    int8_t first = 0;
    int ok;
    for (int i = 0; i < 5000; ++i) {
        vec8_inplace_add_back(&log, (int8_t)(i % 256)); /* in place: no reassignment needed */
    }
    vec8_inplace_erase_range(&log, 0, 1000);   /* size 4000 */
    msg = vec8_copying_append(&msg, hello, 5); /* copying: always reassign */
    ok = log.size == 4000 && msg.size == 5 && vec8_get(&msg, 0, &first) == 0 && first == 'h';
    printf("vec8 %s: log %zu bytes, msg %zu bytes: %s\n", VEC8_VERSION_STRING, log.size, msg.size,
           ok ? "ok" : "WRONG");
    vec8_destroy(&log);
    vec8_destroy(&msg);
    return ok ? 0 : 1;
}
