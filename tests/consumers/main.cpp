// SPDX-License-Identifier: MIT
// A user's program: both editions side by side, as an outside project sees them.
#include <cstdio>

#include <vec8/copying.hpp>
#include <vec8/inplace.hpp>

int main() {
    vec8::Vec8_t a = vec8::inplace::create(nullptr);
    vec8::Vec8_t b = vec8::copying::create(nullptr);
    for (int i = 0; i < 2000; ++i) {
        a = vec8::inplace::add_back(&a, static_cast<vec8::elem_t>('a' + i % 26));
        b = vec8::copying::add_back(&b, static_cast<vec8::elem_t>('a' + i % 26));
    }
    vec8::inplace::erase(&a, 0, 1000);
    const bool ok = a.size == 1000 && a.capacity == 2048 && b.size == 2000 && b.capacity == 2048 &&
                    vec8::at(&a, 0) == 'm' && vec8::back(&b) == 'x';
    std::printf("consumer: %s\n", ok ? "ok" : "WRONG");
    vec8::destroy(&a);
    vec8::destroy(&b);
    return ok ? 0 : 1;
}
