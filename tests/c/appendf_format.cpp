// SPDX-License-Identifier: MIT
// appendf's format is checked against its values at compile time: BAD=0
// compiles silently; each other BAD passes a value of the wrong type to the C
// function, the C++ free function or the buffer's member, which -Wformat
// reports (tests/CMakeLists.txt).
#include <vec8/buffer.hpp>
#include <vec8/vec8.h>

#ifndef BAD
#define BAD 0
#endif

int main() {
    vec8::inplace::buffer buf;
    Vec8_t vec{nullptr, 0, 0};
#if BAD == 1
    (void)vec8_inplace_appendf(&vec, "%d", "text");
#elif BAD == 2
    (void)vec8::inplace::appendf(&vec, "%zu", 1.5);
#elif BAD == 3
    (void)buf.appendf("%s", 5);
#else
    (void)vec8_inplace_appendf(&vec, "%d %s", 1, "text");
    (void)vec8::inplace::appendf(&vec, "%zu", vec.size);
    (void)buf.appendf("%s", "text");
#endif
    vec8_destroy(&vec);
    return 0;
}
