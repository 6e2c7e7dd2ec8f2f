// SPDX-License-Identifier: MIT
// `using namespace vec8::inplace;` (or copying) brings in every function its
// header's contents list, the shared ones of <vec8/vec8.hpp> included: each
// name below is found unqualified and is the vec8:: function. Compiled only
// (tests/CMakeLists.txt), at C++17 and at C++20 (spare and view).
#include <vec8/copying.hpp>
#include <vec8/inplace.hpp>

// The two pointers name one function (a comparison through a function, which
// compilers do not flag as comparing a thing with itself).
template <typename F> constexpr bool same(F* a, F* b) {
    return a == b;
}

// Each name, unqualified after the using-directive, is the vec8:: function.
#ifdef VEC8_HAS_SPAN
#define VEC8_SPAN_NAMES static_assert(same(&spare, &vec8::spare));
#else
#define VEC8_SPAN_NAMES
#endif
#define VEC8_CHECK_NAMES(edition)                                                                  \
    namespace edition##_names {                                                                    \
        using namespace vec8::edition;                                                             \
        static_assert(same(&adopt, &vec8::adopt));                                                 \
        static_assert(same(&detach, &vec8::detach));                                               \
        static_assert(same(&commit, &vec8::commit));                                               \
        static_assert(same(&destroy, &vec8::destroy));                                             \
        static_assert(same(&at, &vec8::at));                                                       \
        static_assert(same(&get, &vec8::get));                                                     \
        VEC8_SPAN_NAMES                                                                            \
    }

VEC8_CHECK_NAMES(inplace)
VEC8_CHECK_NAMES(copying)
