// SPDX-License-Identifier: MIT
// Compiled, not run, by the tests of the copying edition's results: with DROP
// set to 1 to 4, one call's result is dropped and the compiler must refuse
// it (the build uses -Werror=unused-result); with DROP 0 every result is
// dropped on purpose, cast to void, and the source must compile cleanly.
#include <vec8/copying.hpp>

using namespace vec8::copying;

void drop(Vec8_t* vec, const vec8::elem_t* bytes) {
#if DROP == 1
    add_back(vec, 1);
#elif DROP == 2
    append(vec, bytes, 1);
#elif DROP == 3
    reserve(vec, 100);
#elif DROP == 4
    shrink_to_fit(vec);
#else
    (void)add_back(vec, 1);
    (void)append(vec, bytes, 1);
    (void)reserve(vec, 100);
    (void)shrink_to_fit(vec);
#endif
}
