// SPDX-License-Identifier: MIT
// The allocation-failure hook; see alloc_fault.hpp.
#include "alloc_fault.hpp"

#include <malloc.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* block, std::size_t size);
void __real_free(void* block);
}

namespace {

using vec8::test_support::alloc_fault::Rules;

// Constant initialised, so that they are ready before any constructor
// allocates.
Rules current;
bool configured = false; // the environment has been read into `current`
bool report = false;     // VEC8_ALLOC_COUNT asks for the count at exit
bool trace = false;      // VEC8_ALLOC_TRACE marks each call in standard output
std::uint64_t stop = 0;  // VEC8_ALLOC_STOP_AFTER ends the process after that call
std::uint64_t calls = 0;
std::uint64_t failed = 0;

std::uint64_t number_from(const char* name) {
    const char* text = std::getenv(name);
    return text == nullptr ? 0 : std::strtoull(text, nullptr, 10);
}

// Reads the environment once, at the first use of the hook, whenever that is.
Rules& in_force() {
    if (!configured) {
        configured = true;
        current.fail_at = number_from("VEC8_ALLOC_FAIL_AT");
        current.fail_from = number_from("VEC8_ALLOC_FAIL_FROM");
        current.fail_above = static_cast<std::size_t>(number_from("VEC8_ALLOC_FAIL_ABOVE"));
        report = number_from("VEC8_ALLOC_COUNT") != 0;
        trace = number_from("VEC8_ALLOC_TRACE") != 0;
        stop = number_from("VEC8_ALLOC_STOP_AFTER");
    }
    return current;
}

void report_count() {
    if (report) {
        std::fprintf(stderr, "alloc-fault: %llu allocations, %llu failed\n",
                     static_cast<unsigned long long>(calls),
                     static_cast<unsigned long long>(failed));
    }
}

// Numbers one more call, asking for `bytes`; true when it is to go ahead.
bool admit(std::size_t bytes) {
    const Rules& r = in_force();
    ++calls;
    if (trace) {
        // Through the program's own stream, so the mark sits among its lines
        // where the call was made (stdio's own allocations do not come here).
        std::fprintf(stdout, "<alloc-fault %llu>", static_cast<unsigned long long>(calls));
    }
    if (calls == stop) {
        std::fflush(stdout);
        report_count();
        std::_Exit(0);
    }
    const bool fail = r.fail_all || calls == r.fail_at ||
                      (r.fail_from != 0 && calls >= r.fail_from) ||
                      (r.fail_above != 0 && bytes > r.fail_above);
    if (fail) {
        ++failed;
        errno = ENOMEM;
    }
    return !fail;
}

void scribble_and_free(void* block) {
    if (current.moving && block != nullptr) {
        std::memset(block, 0x5A, malloc_usable_size(block));
    }
    __real_free(block);
}

struct ExitReport {
    ~ExitReport() {
        in_force();
        report_count();
    }
};
const ExitReport exit_report;

} // namespace

namespace vec8::test_support::alloc_fault {

Rules rules() {
    return in_force();
}

void set_rules(const Rules& rules) {
    in_force() = rules;
}

std::uint64_t calls() {
    return ::calls;
}

std::uint64_t failed() {
    return ::failed;
}

Scope::Scope(const Rules& rules) : earlier_(alloc_fault::rules()), start_(::calls) {
    set_rules(rules);
}

Scope::~Scope() {
    set_rules(earlier_);
}

std::uint64_t Scope::calls() const {
    return ::calls - start_;
}

} // namespace vec8::test_support::alloc_fault

extern "C" {

void* __wrap_malloc(std::size_t size) {
    return admit(size) ? __real_malloc(size) : nullptr;
}

void* __wrap_calloc(std::size_t count, std::size_t size) {
    // A product that does not fit asks for more than any limit.
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        bytes = SIZE_MAX;
    }
    return admit(bytes) ? __real_calloc(count, size) : nullptr;
}

void* __wrap_realloc(void* block, std::size_t size) {
    if (!admit(size)) {
        return nullptr;
    }
    if (!current.moving || block == nullptr || size == 0) {
        return __real_realloc(block, size);
    }
    auto* moved = static_cast<unsigned char*>(__real_malloc(size));
    if (moved == nullptr) {
        return nullptr;
    }
    const std::size_t old_size = malloc_usable_size(block);
    const std::size_t kept = old_size < size ? old_size : size;
    std::memcpy(moved, block, kept);
    std::memset(moved + kept, 0xA5, size - kept);
    scribble_and_free(block);
    return moved;
}

void __wrap_free(void* block) {
    scribble_and_free(block);
}

} // extern "C"
