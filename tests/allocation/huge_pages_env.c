/* SPDX-License-Identifier: MIT */
/* The huge-page policy as VEC8_HUGE_PAGES sets it, in a C program linked by
 * the C compiler alone:
 *     huge_pages_env VALUE|- EXPECTED
 * sets the variable to VALUE (- : unsets it), then checks that the library
 * reads EXPECTED (auto, on or off) once and no more: a later change of the
 * variable changes nothing, vec8_set_huge_pages does. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vec8/vec8.h>

static const char* name_of(vec8_huge_pages policy) {
    switch (policy) {
    case VEC8_HUGE_PAGES_AUTO:
        return "auto";
    case VEC8_HUGE_PAGES_ON:
        return "on";
    case VEC8_HUGE_PAGES_OFF:
        return "off";
    }
    return "?";
}

static int expect(const char* what, vec8_huge_pages got, const char* expected) {
    if (strcmp(name_of(got), expected) != 0) {
        fprintf(stderr, "%s: %s, expected %s\n", what, name_of(got), expected);
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    int failed = 0;
    if (argc != 3) {
        fprintf(stderr, "usage: %s VALUE|- EXPECTED\n", argv[0]);
        return 2;
    }
    if (strcmp(argv[1], "-") == 0) {
        unsetenv("VEC8_HUGE_PAGES");
    } else {
        setenv("VEC8_HUGE_PAGES", argv[1], 1);
    }
    failed |= expect("read", vec8_get_huge_pages(), argv[2]);
    setenv("VEC8_HUGE_PAGES", strcmp(argv[2], "on") == 0 ? "off" : "on", 1);
    failed |= expect("read again", vec8_get_huge_pages(), argv[2]);
    failed |= expect("set", vec8_set_huge_pages(VEC8_HUGE_PAGES_OFF), argv[2]);
    failed |= expect("after set", vec8_get_huge_pages(), "off");
    return failed;
}
