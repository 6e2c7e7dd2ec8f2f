/* SPDX-License-Identifier: MIT */
/* A C library's string buffer, on vec8 and on plain malloc and realloc: the
 * same work on each, one form per process (perf/strbuf-table.sh runs them in
 * turn and takes medians).
 *
 *   vec8_strbuf_perf vec8|malloc|malloc1024 [lines]
 *   vec8_strbuf_perf own|own1024|vec8_with|vec8_swap [lines]
 *
 * The second line's forms route the buffer's blocks to the library's own
 * allocator (memory functions it reaches through a pointer, here the C
 * library's): by hand (own, own1024: the buffer's realloc through them), on
 * vec8 with the allocator handed to the _with forms (vec8_with), and on vec8
 * with it swapped in as the thread's around each call
 * (vec8_swap_thread_allocator: vec8_swap). perf/strbuf-own-table.sh runs
 * them from a shared library over the static vec8 (VEC8_STATIC_HIDDEN),
 * where this file is built as one with STRBUF_LIBRARY defined: its entry is
 * then strbuf_main, which perf/strbuf_driver.c calls.
 *
 * The work, as a document parser does it: every input line is built in a
 * line buffer from short pieces (words of 1 to 10 bytes and the spaces
 * between them), truncated for the next line; each line is appended to the
 * paragraph being built, and a paragraph (one to eight lines) is handed over
 * as a block of exactly its length and a NUL, kept until the end of the
 * document, then released. The input is made on the fly by a fixed
 * generator, so that no input buffer counts in the peak memory. Prints the
 * form, the time of the work in milliseconds, the peak resident memory of
 * the process (getrusage) in KiB, and a checksum that both forms share. */
#define _POSIX_C_SOURCE 200809L

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>

#include <vec8/vec8.h>

/* ---- the library's own allocator ---- */

/* Its memory functions, as a library takes them from its user; the C
 * library's here, reached through a pointer set at run time. */
typedef struct library_memory {
    void* (*realloc_fn)(void* block, size_t size);
    void (*free_fn)(void* block);
} library_memory;

static const library_memory c_memory = {realloc, free};
static const library_memory* memory = NULL;

/* The same functions as a vec8 allocator. */
static void* own_allocate(size_t size, void* context) {
    return ((const library_memory*)context)->realloc_fn(NULL, size);
}
static void* own_reallocate(void* block, size_t old_size, size_t new_size, void* context) {
    (void)old_size;
    return ((const library_memory*)context)->realloc_fn(block, new_size);
}
static void own_release(void* block, size_t size, void* context) {
    (void)size;
    ((const library_memory*)context)->free_fn(block);
}
static vec8_allocator own_allocator = {own_allocate, NULL, own_reallocate, own_release, NULL};

/* ---- the buffer on malloc and realloc, as such a library writes it ---- */

/* Its first capacity, doubled as it grows: 64 (malloc), or vec8's 1024
 * (malloc1024), to show what the first capacity alone accounts for. */
static size_t first_capacity = 64;

typedef struct plain_buf {
    char* ptr;
    size_t size;
    size_t capacity;
} plain_buf;

static void plain_grow(plain_buf* b, size_t need) {
    size_t capacity = b->capacity != 0 ? b->capacity : first_capacity;
    char* moved = NULL;
    while (capacity < need) {
        capacity *= 2;
    }
    moved = memory != NULL ? memory->realloc_fn(b->ptr, capacity) : realloc(b->ptr, capacity);
    if (moved == NULL) {
        abort();
    }
    b->ptr = moved;
    b->capacity = capacity;
}

static inline void plain_put(plain_buf* b, const char* bytes, size_t n) {
    if (b->size + n + 1 > b->capacity) {
        plain_grow(b, b->size + n + 1);
    }
    memcpy(b->ptr + b->size, bytes, n);
    b->size += n;
    b->ptr[b->size] = '\0';
}

static inline void plain_truncate(plain_buf* b, size_t n) {
    if (n < b->size) {
        b->size = n;
        b->ptr[n] = '\0';
    }
}

static char* plain_detach(plain_buf* b, size_t* length) {
    char* text = memory != NULL   ? memory->realloc_fn(b->ptr, b->size + 1)
                 : b->ptr != NULL ? realloc(b->ptr, b->size + 1)
                                  : malloc(1);
    if (text == NULL) {
        abort();
    }
    text[b->size] = '\0';
    *length = b->size;
    b->ptr = NULL;
    b->size = 0;
    b->capacity = 0;
    return text;
}

/* ---- the same buffer ported onto vec8 ---- */

static inline void vec8_put(Vec8_t* b, const char* bytes, size_t n) {
    if (vec8_inplace_try_append_terminated(b, bytes, n) != 0) {
        abort();
    }
}

static char* vec8_detach_text(Vec8_t* b, size_t* length) {
    char* const text = vec8_inplace_detach_cstr(b, length);
    if (text == NULL) {
        abort();
    }
    return text;
}

/* ---- the same on the library's own allocator: handed in, or swapped in ---- */

static inline void with_put(Vec8_t* b, const char* bytes, size_t n) {
    if (vec8_inplace_try_append_terminated_with(b, bytes, n, &own_allocator) != 0) {
        abort();
    }
}

static char* with_detach(Vec8_t* b, size_t* length) {
    char* const text = vec8_inplace_detach_cstr_with(b, length, &own_allocator);
    if (text == NULL) {
        abort();
    }
    return text;
}

static inline void swap_put(Vec8_t* b, const char* bytes, size_t n) {
    const vec8_allocator* const before = vec8_swap_thread_allocator(&own_allocator);
    const int failed = vec8_inplace_try_append_terminated(b, bytes, n);
    (void)vec8_swap_thread_allocator(before);
    if (failed != 0) {
        abort();
    }
}

static char* swap_detach(Vec8_t* b, size_t* length) {
    const vec8_allocator* const before = vec8_swap_thread_allocator(&own_allocator);
    char* const text = vec8_inplace_detach_cstr(b, length);
    (void)vec8_swap_thread_allocator(before);
    if (text == NULL) {
        abort();
    }
    return text;
}

/* ---- the input ---- */

static uint64_t state = 88172645463325252ULL;
static unsigned next_random(unsigned below) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return (unsigned)(state % below);
}

static const char letters[] = "the quick brown fox jumps over a lazy dog and keeps on running far";

/* The list of kept paragraphs, grown by half: the same in both forms. */
static void keep_more(char*** blocks, size_t** lengths, size_t* kept) {
    const size_t more = *kept + *kept / 2 + 64;
    char** const b = realloc(*blocks, more * sizeof **blocks);
    size_t* const l = b != NULL ? realloc(*lengths, more * sizeof **lengths) : NULL;
    if (b == NULL || l == NULL) {
        abort();
    }
    *blocks = b;
    *lengths = l;
    *kept = more;
}

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

/* One form's work, written once: PUT, TRUNCATE and DETACH name its buffer's
 * operations, LINE and PARA its two buffers, BYTES and SIZE the line's bytes. */
#define PARSE(PUT, TRUNCATE, DETACH, LINE, PARA, BYTES, SIZE)                                      \
    for (i = 0; i < lines; ++i) {                                                                  \
        const unsigned words = 1 + next_random(12);                                                \
        unsigned w;                                                                                \
        TRUNCATE(&LINE, 0);                                                                        \
        for (w = 0; w < words; ++w) {                                                              \
            const unsigned length = 1 + next_random(10);                                           \
            PUT(&LINE, letters + next_random(sizeof letters - 11), length);                        \
            PUT(&LINE, " ", 1);                                                                    \
        }                                                                                          \
        PUT(&PARA, BYTES, SIZE);                                                                   \
        if (next_random(4) == 0) {                                                                 \
            if (count == kept) {                                                                   \
                keep_more(&blocks, &lengths, &kept);                                               \
            }                                                                                      \
            blocks[count] = DETACH(&PARA, &lengths[count]);                                        \
            ++count;                                                                               \
        }                                                                                          \
    }

#ifdef STRBUF_LIBRARY
#define STRBUF_ENTRY __attribute__((visibility("default"))) int strbuf_main
#else
#define STRBUF_ENTRY int main
#endif

STRBUF_ENTRY(int argc, char** argv);
STRBUF_ENTRY(int argc, char** argv) {
    const char* const form = argc > 1 ? argv[1] : "";
    const int on_vec8 = strcmp(form, "vec8") == 0;
    const int with = strcmp(form, "vec8_with") == 0;
    const int swapped = strcmp(form, "vec8_swap") == 0;
    const int own = with || swapped || strcmp(form, "own") == 0 || strcmp(form, "own1024") == 0;
    const size_t lines = argc > 2 ? (size_t)strtoull(argv[2], NULL, 10) : 1000000;
    char** blocks = NULL;
    size_t* lengths = NULL;
    size_t kept = 0;
    size_t count = 0;
    size_t i = 0;
    uint64_t checksum = 0;
    struct rusage usage;
    double start = 0;
    double took = 0;

    if (strcmp(form, "malloc1024") == 0 || strcmp(form, "own1024") == 0) {
        first_capacity = 1024;
    } else if (!on_vec8 && !own && strcmp(form, "malloc") != 0) {
        fputs("usage: vec8_strbuf_perf vec8|malloc|malloc1024|own|own1024|vec8_with|vec8_swap "
              "[lines]\n",
              stderr);
        return 2;
    }
    if (own) {
        memory = &c_memory;
        own_allocator.context = (void*)memory;
    }
    start = now_ms();
    if (with || swapped) {
        Vec8_t line = {NULL, 0, 0};
        Vec8_t para = {NULL, 0, 0};
        if (with) {
            PARSE(with_put, (void)vec8_inplace_truncate, with_detach, line, para,
                  (const char*)line.arr, line.size)
        } else {
            PARSE(swap_put, (void)vec8_inplace_truncate, swap_detach, line, para,
                  (const char*)line.arr, line.size)
        }
        vec8_destroy_with(&line, &own_allocator);
        vec8_destroy_with(&para, &own_allocator);
    } else if (on_vec8) {
        Vec8_t line = {NULL, 0, 0};
        Vec8_t para = {NULL, 0, 0};
        PARSE(vec8_put, (void)vec8_inplace_truncate, vec8_detach_text, line, para,
              (const char*)line.arr, line.size)
        vec8_destroy(&line);
        vec8_destroy(&para);
    } else {
        plain_buf line = {NULL, 0, 0};
        plain_buf para = {NULL, 0, 0};
        PARSE(plain_put, plain_truncate, plain_detach, line, para, line.ptr, line.size)
        free(line.ptr);
        free(para.ptr);
    }
    for (i = 0; i < count; ++i) {
        checksum = checksum * 31 + lengths[i] + (unsigned char)blocks[i][lengths[i] / 2];
    }
    getrusage(RUSAGE_SELF, &usage);
    /* The default allocator is the C library's: free releases vec8's blocks. */
    for (i = 0; i < count; ++i) {
        if (memory != NULL) {
            memory->free_fn(blocks[i]);
        } else {
            free(blocks[i]);
        }
    }
    took = now_ms() - start;
    printf("%s %.2f %ld %llu\n", argv[1], took, usage.ru_maxrss, (unsigned long long)checksum);
    free(blocks);
    free(lengths);
    return 0;
}
