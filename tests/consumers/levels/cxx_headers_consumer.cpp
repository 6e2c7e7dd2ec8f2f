// SPDX-License-Identifier: MIT
// A consumer of the C++ headers, compiled as C++17 and C++20 and run: every
// header at each level, and the std::span functions (view, spare) exactly
// where std::span exists.
#include <cstdio>
#include <cstring>

#include <vec8/buffer.hpp>
#include <vec8/copying.hpp>
#include <vec8/inplace.hpp>
#include <vec8/vec8.hpp>

#if __cplusplus != VEC8_LEVEL
#error "compiled at another language level than the one asked for"
#endif
#if defined(VEC8_HAS_SPAN) != (__cplusplus >= 202002L)
#error "view and spare must be declared exactly from C++20 on"
#endif

namespace {

int failures = 0;

void check(bool ok, const char* what) {
    if (!ok) {
        std::printf("FAILED: %s\n", what);
        ++failures;
    }
}

} // namespace

int main() {
    const vec8::elem_t text[] = {'l', 'e', 'v', 'e', 'l'};

    vec8::inplace::buffer in;
    check(in.append(text, 5) && in.reserve_exact(3000) && in.capacity() == 3000, "in place");
    vec8::copying::buffer cp;
    check(cp.append(text, 5) && cp.reserve_exact(100) && cp.capacity() == 100, "copying");

    // Writing into the spare room: the span where there is one, the C
    // function below C++20.
#ifdef VEC8_HAS_SPAN
    const std::span<vec8::elem_t> room = in.spare();
    check(room.size() == 2995, "spare(): capacity - size");
    std::memcpy(room.data(), text, 5);
    std::size_t held = 0;
    for (const vec8::elem_t byte : in.view()) {
        held += byte == 'v' ? 1 : 0;
    }
    check(held == 1, "view() before the commit holds one 'v'");
#else
    std::size_t count = 0;
    vec8::elem_t* const room = vec8_spare(&in.record(), &count);
    check(room != nullptr && count == 2995, "vec8_spare: capacity - size");
    std::memcpy(room, text, 5);
#endif
    check(in.commit(5) && in.size() == 10 && in.get(7) == 'v', "commit(5)");
    check(!in.commit(3000) && in.size() == 10, "commit past the room is refused");

    Vec8_t free_standing = vec8::inplace::create(nullptr);
    free_standing = vec8::inplace::append(&free_standing, text, 5);
    void* block = vec8::detach(&free_standing);
    Vec8_t adopted = vec8::adopt(block, 5, 1024);
    check(vec8::get(&adopted, 4) == 'l', "detach, then adopt");
    vec8::destroy(&adopted);

    std::printf("C++ headers at level %ld: %s\n", static_cast<long>(__cplusplus),
                failures == 0 ? "ok" : "WRONG");
    return failures == 0 ? 0 : 1;
}
