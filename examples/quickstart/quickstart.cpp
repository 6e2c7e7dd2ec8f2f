// SPDX-License-Identifier: MIT
// The in-place edition from the first append to the release.
#include <cstdio>
#include <optional>

#include <vec8/inplace.hpp>
#include <vec8/version.h>

using namespace vec8::inplace;
using vec8::elem_t;

int main() {
    vec8::Vec8_t vec = create(nullptr); // 1024 zero bytes, size 0
    if (vec.arr == nullptr) {
        return 1; // no memory: nothing to release
    }
    for (int i = 0; i < 5000; ++i) {
        vec = add_back(&vec, static_cast<elem_t>(i % 256));
    }
    erase(&vec, 0, 1000);              // removes [0, 1000): size 4000
    const elem_t tenth = at(&vec, 10); // the element, or -2/-3/-4
    const char text[] = "header";
    append(&vec, text, 6);                           // any bytes: one call, one growth at most
    const std::optional<elem_t> h = get(&vec, 4000); // 'h'
    long sum = 0;
    for (const elem_t byte : view(&vec)) { // the 4006 held bytes
        sum += byte;
    }
    std::printf(
        "vec8 %s: size %zu, capacity %zu, element 10 is %d, element 4000 is '%c', sum %ld\n",
        VEC8_VERSION_STRING, vec.size, vec.capacity, tenth, h ? *h : '?', sum);
    const bool ok = vec.size == 4006 && h == 'h';
    destroy(&vec); // releases the storage; arr = nullptr
    return ok ? 0 : 1;
}
