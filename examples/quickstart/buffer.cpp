// SPDX-License-Identifier: MIT
// An owning buffer: move-only, released by its destructor, results instead of exceptions.
#include <cstdio>

#include <vec8/buffer.hpp>

int main() {
    vec8::copying::buffer buf; // empty: nothing allocated yet
    for (const char c : {'h', 'e', 'l', 'l', 'o'}) {
        if (!buf.push_back(c)) {
            return 1; // out of memory: buf unchanged
        }
    }
    if (!buf.append(buf.view().data(), buf.size())) { // "hellohello": the source may be buf itself
        return 1;
    }
    for (const vec8::elem_t b : buf.view()) {
        std::putchar(b);
    }
    std::printf("\nlast: %c\n", *buf.get(buf.size() - 1));
    vec8::Vec8_t raw = buf.release(); // ownership passes to the caller
    vec8::destroy(&raw);
} // buf is empty: its destructor frees nothing
