// SPDX-License-Identifier: MIT
// A user's program on the reporting form of the copying edition, and the
// version macros of <vec8/version.h>.
#include <cstdio>
#include <cstring>

#include <vec8/copying.hpp>
#include <vec8/version.h>

int main() {
    char version[32];
    std::snprintf(version, sizeof version, "%d.%d.%d", VEC8_VERSION_MAJOR, VEC8_VERSION_MINOR,
                  VEC8_VERSION_PATCH);
    vec8::Vec8_t vec = vec8::copying::create(nullptr);
    for (int i = 0; i < 100; ++i) {
        vec = vec8::copying::add_back(&vec, static_cast<vec8::elem_t>(i));
    }
    const bool ok = vec.size == 100 && vec.capacity == 128 && vec8::back(&vec) == 99 &&
                    std::strcmp(version, VEC8_VERSION_STRING) == 0;
    std::printf("consumer_reporting %s: %s\n", VEC8_VERSION_STRING, ok ? "ok" : "WRONG");
    vec8::destroy(&vec);
    return ok ? 0 : 1;
}
