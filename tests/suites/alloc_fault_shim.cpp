// SPDX-License-Identifier: MIT
// Allocation fault shim, for tests only: makes chosen calls of malloc, calloc
// and realloc fail, so that a program's behaviour on a failed allocation can
// be seen end to end.
//
// It is linked into a variant of a program with
//   -Wl,--wrap=malloc,--wrap=calloc,--wrap=realloc
// (vec8_faulty_variant in alloc_fault.cmake): every call of those three in
// the program's and the library's own objects comes here; calls made inside
// the C and C++ runtimes do not. The numbering of the calls is therefore
// fixed by the program alone, and the shim combines with a sanitizer's
// allocator, which it reaches through __real_*.
//
// Environment, read by the shim only:
//   VEC8_ALLOC_FAIL_AT=k     the k-th call fails, every other one succeeds
//   VEC8_ALLOC_FAIL_FROM=k   the k-th call and every later one fail
//   VEC8_ALLOC_FAIL_ABOVE=n  every call asking for more than n bytes fails,
//                            as under an address-space limit, but without a
//                            system call: a program that retries a growth
//                            billions of times stays fast
//   VEC8_ALLOC_COUNT=1       at exit, writes to standard error
//                            "alloc-fault: <n> allocations, <m> failed"
// Calls are numbered from 1. A failed call returns null with errno ENOMEM and
// allocates nothing (a failed realloc leaves the block as it was).
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* block, std::size_t size);
}

namespace {

struct Plan {
    unsigned long long fail_at = 0;    // 0: none
    unsigned long long fail_from = 0;  // 0: none
    unsigned long long fail_above = 0; // 0: none
    bool report = false;
};

// The calls so far, and how many of them were made to fail. Constant
// initialised, so they are ready before any constructor allocates.
unsigned long long calls = 0;
unsigned long long failed = 0;

unsigned long long number_from(const char* name) {
    const char* text = std::getenv(name);
    return text == nullptr ? 0 : std::strtoull(text, nullptr, 10);
}

// Read on first use, whenever that is.
const Plan& plan() {
    static const Plan read = [] {
        Plan p;
        p.fail_at = number_from("VEC8_ALLOC_FAIL_AT");
        p.fail_from = number_from("VEC8_ALLOC_FAIL_FROM");
        p.fail_above = number_from("VEC8_ALLOC_FAIL_ABOVE");
        p.report = number_from("VEC8_ALLOC_COUNT") != 0;
        return p;
    }();
    return read;
}

// Numbers one more call, asking for `bytes`; true when it is to go ahead.
bool admit(unsigned long long bytes) {
    const Plan& p = plan();
    ++calls;
    const bool fail = calls == p.fail_at || (p.fail_from != 0 && calls >= p.fail_from) ||
                      (p.fail_above != 0 && bytes > p.fail_above);
    if (fail) {
        ++failed;
        errno = ENOMEM;
    }
    return !fail;
}

struct ExitReport {
    ~ExitReport() {
        if (plan().report) {
            std::fprintf(stderr, "alloc-fault: %llu allocations, %llu failed\n", calls, failed);
        }
    }
};
const ExitReport exit_report;

} // namespace

extern "C" {

void* __wrap_malloc(std::size_t size) {
    return admit(size) ? __real_malloc(size) : nullptr;
}

void* __wrap_calloc(std::size_t count, std::size_t size) {
    unsigned long long bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        bytes = ~0ULL;
    }
    return admit(bytes) ? __real_calloc(count, size) : nullptr;
}

void* __wrap_realloc(void* block, std::size_t size) {
    return admit(size) ? __real_realloc(block, size) : nullptr;
}

} // extern "C"
