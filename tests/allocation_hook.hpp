// SPDX-License-Identifier: MIT
// A counting allocation hook for the tests that must see the library's
// allocations: the binary that uses it is linked with
// -Wl,--wrap=malloc,--wrap=calloc,--wrap=realloc,--wrap=free, so every such
// call of the library and of the tests' own objects passes through it (calls
// inside the C and C++ runtimes, operator new included, do not).
//
// While a Watch lives, the calls are counted and behave as its mode says.
#ifndef VEC8_TESTS_ALLOCATION_HOOK_HPP
#define VEC8_TESTS_ALLOCATION_HOOK_HPP

namespace vec8::test_support::allocation {

enum class Mode {
    pass,   // every call goes ahead
    fail,   // every malloc, calloc and realloc fails, changing nothing
    moving, // realloc always moves the block: the new bytes past the old
            // block read 0xA5, and the old block (as every released block)
            // is overwritten with 0x5A before it is released
};

class Watch {
public:
    explicit Watch(Mode mode);
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    ~Watch();

    // The malloc, calloc and realloc calls since the watch began.
    unsigned long calls() const;
};

} // namespace vec8::test_support::allocation

#endif // VEC8_TESTS_ALLOCATION_HOOK_HPP
