// SPDX-License-Identifier: MIT
// The process's allocator (vec8_set_allocator), each thread's over it
// (vec8_set_thread_allocator), and the default one: the C
// library's malloc, calloc, realloc and free, with what the library knows of
// glibc's blocks (small ones from a per-thread cache, large ones advised to
// use transparent huge pages as the process's policy says, huge_page_policy.cpp).
#include <vec8/vec8.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "huge_page_policy.hpp"

namespace {

// Blocks up to this size come from the allocator's per-thread cache, which
// glibc's malloc uses and its calloc bypasses: a calloc of 1024 bytes and its
// release cost more than a malloc, a memset and the release.
constexpr std::size_t cached_block = 1024;

void* c_allocate(std::size_t size, void* /*context*/) noexcept {
    void* block = std::malloc(size);
    vec8::storage::advise_new_block(block, size);
    return block;
}

void* c_allocate_zeroed(std::size_t size, void* /*context*/) noexcept {
    if (size <= cached_block) {
        void* block = std::malloc(size);
        if (block != nullptr) {
            std::memset(block, 0, size);
        }
        return block;
    }
    void* block = std::calloc(size, 1);
    vec8::storage::advise_new_block(block, size);
    return block;
}

void* c_reallocate(void* block, std::size_t old_size, std::size_t new_size,
                   void* /*context*/) noexcept {
    void* moved = std::realloc(block, new_size);
    vec8::storage::advise_resized_block(moved, old_size, new_size);
    return moved;
}

void c_release(void* block, std::size_t size, void* /*context*/) noexcept {
    std::free(block);
    if (block != nullptr) {
        vec8::storage::note_released(size);
    }
}

constexpr vec8_allocator c_library{c_allocate, c_allocate_zeroed, c_reallocate, c_release, nullptr};

// True for a copy of the C library's allocator (vec8_save_allocator's).
constexpr bool is_c_library(const vec8_allocator& a) noexcept {
    return a.allocate == c_library.allocate && a.allocate_zeroed == c_library.allocate_zeroed &&
           a.reallocate == c_library.reallocate && a.release == c_library.release &&
           a.context == nullptr;
}

// The process's allocator: the C library's, or a copy of the one set. Plain
// statics, constant-initialised, so that a C program needs no C++ runtime.
vec8_allocator chosen{};
const vec8_allocator* current = &c_library;

// The calling thread's allocator over the process's (null: none). Constant-
// initialised and trivially destructible: no guard, no wrapper and no
// destructor to register at thread exit, so no C++ runtime either.
thread_local vec8_allocator thread_chosen{};
thread_local const vec8_allocator* thread_current = nullptr;

} // namespace

extern "C" {

void vec8_set_allocator(const vec8_allocator* allocator) noexcept {
    // Null, or a saved copy of the default: the default itself again.
    if (allocator == nullptr || is_c_library(*allocator)) {
        current = &c_library;
    } else if (allocator->allocate != nullptr && allocator->release != nullptr) {
        chosen = *allocator;
        current = &chosen;
    }
}

void vec8_set_thread_allocator(const vec8_allocator* allocator) noexcept {
    if (allocator == nullptr) {
        thread_current = nullptr;
    } else if (allocator->allocate != nullptr && allocator->release != nullptr) {
        thread_chosen = *allocator;
        thread_current = &thread_chosen;
    }
}

void vec8_save_allocator(vec8_allocator* saved) noexcept {
    if (saved != nullptr) {
        *saved = *vec8_get_allocator();
    }
}

const vec8_allocator* vec8_get_allocator(void) noexcept {
    const vec8_allocator* const own = thread_current;
    return own != nullptr ? own : current;
}

// The calling thread's allocator's release, called here rather than through
// release_block in another file: a small vector's copy is mostly its
// allocation and release.
void vec8_impl_release_storage(std::int8_t* arr, std::size_t capacity) noexcept {
    if (arr != nullptr) {
        const vec8_allocator& with = *vec8_get_allocator();
        with.release(arr, capacity, with.context);
    }
}

} // extern "C"
