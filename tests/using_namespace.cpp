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

namespace inplace_names {
using namespace vec8::inplace;
static_assert(same(&adopt, &vec8::adopt));
static_assert(same(&detach, &vec8::detach));
static_assert(same(&commit, &vec8::commit));
static_assert(same(&destroy, &vec8::destroy));
static_assert(same(&at, &vec8::at));
static_assert(same(&get, &vec8::get));
#ifdef VEC8_HAS_SPAN
static_assert(same(&spare, &vec8::spare));
#endif
} // namespace inplace_names

namespace copying_names {
using namespace vec8::copying;
static_assert(same(&adopt, &vec8::adopt));
static_assert(same(&detach, &vec8::detach));
static_assert(same(&commit, &vec8::commit));
static_assert(same(&destroy, &vec8::destroy));
static_assert(same(&at, &vec8::at));
static_assert(same(&get, &vec8::get));
#ifdef VEC8_HAS_SPAN
static_assert(same(&spare, &vec8::spare));
#endif
} // namespace copying_names
