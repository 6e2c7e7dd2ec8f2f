// SPDX-License-Identifier: MIT
// The parent project's own library, built on vec8's in-place edition.
#include <vec8/inplace.hpp>
#include <vec8/version.h>

static_assert(VEC8_VERSION ==
              VEC8_VERSION_MAJOR * 10000 + VEC8_VERSION_MINOR * 100 + VEC8_VERSION_PATCH);

int parent_size_after(int appends) {
    vec8::Vec8_t vec = vec8::inplace::create(nullptr);
    for (int i = 0; i < appends; ++i) {
        vec8::inplace::add_back(&vec, static_cast<vec8::elem_t>(i));
    }
    const int size = static_cast<int>(vec.size);
    vec8::destroy(&vec);
    return size;
}
