// SPDX-License-Identifier: MIT
// The allocation-failure hook of the tests: counts the calls of malloc,
// calloc and realloc, and makes chosen ones fail.
//
// A binary that links the target vec8_alloc_fault is linked with
//   -Wl,--wrap=malloc,--wrap=calloc,--wrap=realloc,--wrap=free
// (the target carries the option), so every such call in the binary's own
// objects and in the static libraries it links, the library's included,
// reaches the hook; calls made inside the C and C++ runtimes (operator new
// among them) do not. The numbering of the calls is therefore fixed by the
// binary alone, and the hook combines with a sanitizer's allocator, which it
// reaches through __real_*.
//
// Calls are numbered from 1, from the start of the process, granted or not.
// A call that fails returns null with errno ENOMEM and allocates nothing (a
// failed realloc leaves the block as it was).
//
// The rules start as the environment says, read at the first call:
//   VEC8_ALLOC_FAIL_AT=k     the k-th call fails, every other one succeeds
//   VEC8_ALLOC_FAIL_FROM=k   the k-th call and every later one fail
//   VEC8_ALLOC_FAIL_ABOVE=n  every call asking for more than n bytes fails,
//                            as under an address-space limit, but without a
//                            system call: a program that retries a growth
//                            billions of times stays fast
//   VEC8_ALLOC_COUNT=1       at exit, writes to standard error
//                            "alloc-fault: <n> allocations, <m> failed"
//   VEC8_ALLOC_TRACE=1       writes "<alloc-fault k>" to standard output at
//                            the k-th call, so a test can find the calls a
//                            stretch of the program's output makes
//   VEC8_ALLOC_STOP_AFTER=k  ends the process (status 0, standard output
//                            flushed, the count reported) at the k-th call,
//                            before it is carried out
// With none of them set every call goes ahead, and the binary behaves as it
// does without the hook. Tests change the rules with set_rules or a Scope.
#ifndef VEC8_TESTS_SUPPORT_ALLOC_FAULT_HPP
#define VEC8_TESTS_SUPPORT_ALLOC_FAULT_HPP

#include <cstddef>
#include <cstdint>

namespace vec8::test_support::alloc_fault {

// Which calls fail; a call fails when any rule says so.
struct Rules {
    std::uint64_t fail_at = 0;   // the call of this number fails; 0: none
    std::uint64_t fail_from = 0; // the call of this number and every later one; 0: none
    std::size_t fail_above = 0;  // every call asking for more bytes; 0: none
    bool fail_all = false;       // every call
    // Every realloc of a block moves it: the new bytes past the old block
    // read 0xA5, and the old block (as every block released through free) is
    // overwritten with 0x5A before it is released.
    bool moving = false;
};

// The rules in force, and a change of them.
Rules rules();
void set_rules(const Rules& rules);

// The calls so far (the number of the last one), and how many of them the
// rules made fail.
std::uint64_t calls();
std::uint64_t failed();

// The rules a Scope is given are in force while it lives; the earlier ones
// come back when it ends.
class Scope {
public:
    explicit Scope(const Rules& rules);
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope();

    // The calls since the scope began.
    std::uint64_t calls() const;

private:
    Rules earlier_;
    std::uint64_t start_;
};

} // namespace vec8::test_support::alloc_fault

#endif // VEC8_TESTS_SUPPORT_ALLOC_FAULT_HPP
