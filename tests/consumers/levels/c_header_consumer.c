/* SPDX-License-Identifier: MIT */
/* A consumer of <vec8/vec8.h> alone, in the subset of C99 and C++11 that both
 * read alike: compiled as C at each C level and, through
 * c_header_consumer.cpp, as C++ at each C++ level, then linked against the
 * libraries and run. VEC8_LEVEL is the level the build asked for: a build
 * system that raised it behind the consumer's back fails here. */
#define _POSIX_C_SOURCE 200809L

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <vec8/vec8.h>

#ifdef __cplusplus
#define LEVEL __cplusplus
#else
#define LEVEL __STDC_VERSION__
#endif
#if LEVEL != VEC8_LEVEL
#error "compiled at another language level than the one asked for"
#endif

static int failures = 0;

static void check(int ok, const char* what) {
    if (!ok) {
        printf("FAILED: %s\n", what);
        ++failures;
    }
}

int main(void) {
    const char text[] = "level";
    int fds[2];
    size_t room = 0;
    int8_t* spare = NULL;
    void* block = NULL;
    int i = 0;

    /* In place: growth, an exact reserve, the spare room, a file descriptor. */
    Vec8_t in = vec8_inplace_create(NULL);
    for (i = 0; i < 1500; ++i) {
        in = vec8_inplace_add_back(&in, (int8_t)(i % 100));
    }
    check(in.size == 1500 && in.capacity == 2048, "in place: 1500 appends reach capacity 2048");
    vec8_inplace_reserve_exact(&in, 3000);
    check(in.capacity == 3000, "in place: reserve_exact(3000) gives capacity 3000");
    spare = vec8_spare(&in, &room);
    check(spare == in.arr + 1500 && room == 1500, "spare: the 1500 bytes after the size");
    memcpy(spare, text, 5);
    check(vec8_commit(&in, 5) == 0 && in.size == 1505 && in.arr[1501] == 'e', "commit(5)");
    check(vec8_commit(&in, room) == -1 && in.size == 1505, "commit past the room is refused");
    check(pipe(fds) == 0 && write(fds[1], text, 5) == 5 && close(fds[1]) == 0, "pipe");
    check(vec8_inplace_append_fd(&in, fds[0], 100) == 5 && in.size == 1510, "append_fd");
    close(fds[0]);
    vec8_destroy(&in);

    /* Copying: the result replaces the vector. */
    {
        Vec8_t cp = vec8_copying_create(NULL);
        cp = vec8_copying_append(&cp, (const int8_t*)text, 5);
        cp = vec8_copying_reserve_exact(&cp, 100);
        check(cp.size == 5 && cp.capacity == 100 && vec8_back(&cp) == 'l', "copying");
        /* Handed over: the caller releases the block with the allocator's release. */
        block = vec8_detach(&cp);
        check(block != NULL && cp.arr == NULL && cp.size == 0 && cp.capacity == 0, "detach");
        vec8_get_allocator()->release(block, 100, vec8_get_allocator()->context);
    }

    /* Taken over: a block from the allocator becomes a vector. */
    {
        const vec8_allocator* alloc = vec8_get_allocator();
        Vec8_t adopted = vec8_adopt(alloc->allocate(16, alloc->context), 0, 16);
        adopted = vec8_inplace_append(&adopted, (const int8_t*)text, 5);
        check(adopted.capacity == 16 && vec8_front(&adopted) == 'l', "adopt");
        vec8_destroy(&adopted);
    }

    printf("<vec8/vec8.h> at level %ld: %s\n", (long)LEVEL, failures == 0 ? "ok" : "WRONG");
    return failures == 0 ? 0 : 1;
}
