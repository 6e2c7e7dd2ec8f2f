/* SPDX-License-Identifier: MIT */
// A user's C program: both editions side by side through <vec8/vec8.h>, every
// function called and its result checked. Exits with 1 on any wrong result.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <vec8/vec8.h>

// Counted up by CHECK and read only at the end of main, so a wrong result does not stop the checks
// after it.
static int failures = 0;

// The do/while wrapper makes the macro one statement. The condition is evaluated exactly once,
// which matters because many conditions below change the vector, and #condition prints its source
// text.
#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            printf("consumer_c: line %d: %s\n", __LINE__, #condition);                             \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

// True when the vector holds exactly the `n` bytes at `expected`.
static int holds(const Vec8_t* vec, const char* expected, size_t n) {
    // The order matters: memcmp runs only once the storage is known to exist and the size to equal
    // n.
    return vec->arr != NULL && vec->size == n && memcmp(vec->arr, expected, n) == 0;
}

static void inplace_edition(void) {
    Vec8_t vec = vec8_inplace_create(NULL);
    CHECK(vec.arr != NULL && vec.size == 0 && vec.capacity == 1024);
    // vec8_empty gives 0 for a vector without elements and 1 for one that has some. vec8_begin and
    // vec8_end are indexes, -1 when there is no element.
    CHECK(vec8_empty(&vec) == 0 && vec8_begin(&vec) == -1 && vec8_end(&vec) == -1);
    // The 1025th append outgrows the first 1024 bytes and doubles them to 2048. The last byte is
    // 'a' + 1999 % 26 = 'a' + 23, an 'x'.
    for (int i = 0; i < 2000; ++i) {
        vec = vec8_inplace_add_back(&vec, (int8_t)('a' + i % 26));
    }
    CHECK(vec.size == 2000 && vec.capacity == 2048);
    CHECK(vec8_at(&vec, 1) == 'b' && vec8_front(&vec) == 'a' && vec8_back(&vec) == 'x');
    // Index 2000 equals the size and is already out of range; a null vector has a code of its own.
    CHECK(vec8_at(&vec, 2000) == -4 && vec8_at(&vec, -1) == -4 && vec8_at(NULL, 0) == -2);
    CHECK(vec8_empty(&vec) == 1 && vec8_begin(&vec) == 0 && vec8_end(&vec) == 1999);

    // The end index is exclusive: erasing from 3 up to 2000 leaves the first three bytes. The
    // bytes given up must read 0, checked at both ends of the gap.
    CHECK(vec8_inplace_erase_range(&vec, 3, 2000) == &vec && holds(&vec, "abc", 3));
    CHECK(vec.arr[3] == 0 && vec.arr[1999] == 0);
    // An empty range is refused with NULL, as is an index equal to the size further down.
    CHECK(vec8_inplace_erase_range(&vec, 2, 2) == NULL && vec.size == 3);
    CHECK(vec8_inplace_erase(&vec, 0) == &vec && holds(&vec, "bc", 2));
    CHECK(vec8_inplace_erase(&vec, 2) == NULL && vec8_inplace_erase(NULL, 0) == NULL);

    const int8_t tail[] = {'d', 'e', 'f'};
    // The returned record shares its storage with vec, so only vec is destroyed at the end.
    Vec8_t copy = vec8_inplace_append(&vec, tail, sizeof tail);
    CHECK(holds(&vec, "bcdef", 5) && copy.size == 5 && copy.arr == vec.arr);
    copy = vec8_inplace_append(&vec, NULL, 1);
    CHECK(copy.size == 5 && vec.size == 5);
    // A source inside the vector itself.
    vec8_inplace_append(&vec, vec.arr, 2);
    CHECK(holds(&vec, "bcdefbc", 7));

    // "de" goes in front of "bcdefbc". An index equal to the size (9) is accepted, even with no
    // bytes to insert, while 10 is refused.
    CHECK(vec8_inplace_insert(&vec, 0, tail, 2) == &vec && holds(&vec, "debcdefbc", 9));
    CHECK(vec8_inplace_insert(&vec, 10, tail, 1) == NULL && vec.size == 9);
    CHECK(vec8_inplace_insert(&vec, 9, NULL, 0) == &vec && vec.size == 9);

    copy = vec8_inplace_resize(&vec, 11);
    CHECK(copy.size == 11 && vec.arr[9] == 0 && vec.arr[10] == 0);
    // Index 4 held a 'd' before; a shrinking resize must zero what it drops.
    vec8_inplace_resize(&vec, 4);
    CHECK(holds(&vec, "debc", 4) && vec.arr[4] == 0);

    // Doubling from 2048 passes 4096 and stops at 8192, the first capacity that holds 5000.
    // Shrinking goes back to 1024, the capacity of a new vector, not to 4.
    copy = vec8_inplace_reserve(&vec, 5000);
    CHECK(vec.capacity == 8192 && copy.capacity == 8192 && holds(&vec, "debc", 4));
    copy = vec8_inplace_shrink_to_fit(&vec);
    CHECK(vec.capacity == 1024 && copy.capacity == 1024 && holds(&vec, "debc", 4));

    // 42 is a marker: a failed vec8_get must leave it in place.
    int8_t out = 42;
    CHECK(vec8_get(&vec, 3, &out) == 0 && out == 'c');
    out = 42;
    CHECK(vec8_get(&vec, 4, &out) == -1 && out == 42);
    CHECK(vec8_get(NULL, 0, &out) == -1 && out == 42);

    copy = vec8_inplace_clear(&vec);
    CHECK(vec.size == 0 && copy.size == 0 && vec.arr[0] == 0 && vec8_empty(&vec) == 0);
    CHECK(vec8_front(&vec) == -4 && vec8_back(&vec) == -4);

    vec8_destroy(&vec);
    CHECK(vec.arr == NULL && vec8_at(&vec, 0) == -3 && vec8_back(NULL) == -1);
    // The first destroy set arr to NULL; a second one on the same record has to be accepted.
    vec8_destroy(&vec);
}

static void copying_edition(void) {
    Vec8_t vec = vec8_copying_create(NULL);
    CHECK(vec.arr != NULL && vec.size == 0 && vec.capacity == 4);
    // The result must be assigned back, since a growth returns a new record. Nine doublings take
    // the capacity from 4 to 2048.
    for (int i = 0; i < 2000; ++i) {
        vec = vec8_copying_add_back(&vec, (int8_t)('a' + i % 26));
    }
    CHECK(vec.size == 2000 && vec.capacity == 2048);
    CHECK(vec8_front(&vec) == 'a' && vec8_back(&vec) == 'x' && vec8_at(&vec, 27) == 'b');

    Vec8_t small = vec8_copying_create(NULL);
    const int8_t word[] = {'v', 'e', 'c', '8', '!'};
    small = vec8_copying_append(&small, word, sizeof word);
    CHECK(holds(&small, "vec8!", 5) && small.capacity == 8);
    // The source is the vector's own storage and the append has to grow: 10 bytes do not fit in 8,
    // so they must be read before the old block goes.
    small = vec8_copying_append(&small, small.arr, small.size);
    CHECK(holds(&small, "vec8!vec8!", 10) && small.capacity == 16);
    small = vec8_copying_reserve(&small, 100);
    CHECK(holds(&small, "vec8!vec8!", 10) && small.capacity == 128);
    small = vec8_copying_shrink_to_fit(&small);
    CHECK(holds(&small, "vec8!vec8!", 10) && small.capacity == 16);

    // The growth step of an existing vector: nothing copied, size + 1.
    Vec8_t grown = vec8_copying_create(&small);
    CHECK(grown.arr != NULL && grown.size == 11 && grown.capacity == 32 && grown.arr[0] == 0);

    int8_t out = 0;
    CHECK(vec8_get(&small, 9, &out) == 0 && out == '!');
    CHECK(vec8_begin(&small) == 0 && vec8_end(&small) == 9 && vec8_empty(&small) == 1);

    // grown has a block of its own, since creating it left small untouched; each of the three
    // records is destroyed once.
    vec8_destroy(&grown);
    vec8_destroy(&small);
    vec8_destroy(&vec);
}

int main(void) {
    inplace_edition();
    copying_edition();
    printf("consumer_c: %s\n", failures == 0 ? "ok" : "WRONG");
    return failures == 0 ? 0 : 1;
}
