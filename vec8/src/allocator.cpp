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

using vec8::storage::large_block;

// Blocks up to this size come from the allocator's per-thread cache, which
// glibc's malloc uses and its calloc bypasses: a calloc of 1024 bytes and its
// release cost more than a malloc, a memset and the release.
constexpr std::size_t cached_block = 1024;

// A zero-filled block from the C library, without huge-page advice.
void* unadvised_zeroed(std::size_t size) noexcept {
    if (size <= cached_block) {
        void* block = std::malloc(size);
        if (block != nullptr) {
            std::memset(block, 0, size);
        }
        return block;
    }
    return std::calloc(size, 1);
}

void* c_allocate(std::size_t size, void* /*context*/) noexcept {
    void* block = std::malloc(size);
    vec8::storage::advise_new_block(block, size);
    return block;
}

void* c_allocate_zeroed(std::size_t size, void* /*context*/) noexcept {
    void* block = unadvised_zeroed(size);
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

// The calling thread's allocator over the process's: `current` null for none,
// else &chosen (vec8_set_thread_allocator's copy) or the caller's own
// (vec8_swap_thread_allocator's). Constant-initialised and trivially
// destructible: no guard, no wrapper and no destructor to register at thread
// exit, so no C++ runtime either. Initial-exec: a thread-local access is then
// a load at a fixed offset from the thread pointer, where the general model
// of position-independent code (the static vec8 inside a shared library too)
// makes it a call to __tls_get_addr. A shared library loaded with dlopen
// takes these 48 bytes from the C library's reserve of static TLS.
struct thread_allocator {
    const vec8_allocator* current;
    vec8_allocator chosen;
};
[[gnu::tls_model("initial-exec")]] thread_local thread_allocator on_thread{};

// True while the default allocator serves the calling thread: neither the
// process nor the thread has one set. A block too small for the huge-page
// policy's bookkeeping (large_block) then goes straight to the C library,
// after two loads (one at a fixed offset from the thread pointer) and no
// call through the hook: the road of operator new.
bool default_serves() noexcept {
    return current == &c_library && on_thread.current == nullptr;
}

constexpr bool usable(const vec8_allocator& a) noexcept {
    return a.allocate != nullptr && a.release != nullptr;
}

const vec8_allocator& through(const vec8_allocator* with) noexcept {
    return with != nullptr ? *with : *vec8_get_allocator();
}

// The allocation functions' paths past the default allocator's small
// blocks, out of line so that the fast paths below need no stack frame.
[[gnu::noinline]] void* allocate_through(std::size_t bytes, int zeroed,
                                         const vec8_allocator* with) noexcept {
    if (with == nullptr && bytes < large_block && default_serves()) {
        return unadvised_zeroed(bytes);
    }
    const vec8_allocator& a = through(with);
    if (zeroed == 0) {
        return a.allocate(bytes, a.context);
    }
    if (a.allocate_zeroed != nullptr) {
        return a.allocate_zeroed(bytes, a.context);
    }
    void* block = a.allocate(bytes, a.context);
    if (block != nullptr) {
        std::memset(block, 0, bytes);
    }
    return block;
}

[[gnu::noinline]] void* reallocate_through(void* block, std::size_t old_bytes,
                                           std::size_t new_bytes,
                                           const vec8_allocator* with) noexcept {
    const vec8_allocator& a = through(with);
    if (block == nullptr) {
        return a.allocate(new_bytes, a.context);
    }
    if (a.reallocate != nullptr) {
        return a.reallocate(block, old_bytes, new_bytes, a.context);
    }
    void* moved = a.allocate(new_bytes, a.context);
    if (moved != nullptr) {
        std::memcpy(moved, block, old_bytes < new_bytes ? old_bytes : new_bytes);
        a.release(block, old_bytes, a.context);
    }
    return moved;
}

[[gnu::noinline]] void release_through(std::int8_t* arr, std::size_t capacity) noexcept {
    if (arr != nullptr) {
        const vec8_allocator& with = *vec8_get_allocator();
        with.release(arr, capacity, with.context);
    }
}

} // namespace

extern "C" {

void vec8_set_allocator(const vec8_allocator* allocator) noexcept {
    // Null, or a saved copy of the default: the default itself again.
    if (allocator == nullptr || is_c_library(*allocator)) {
        current = &c_library;
    } else if (usable(*allocator)) {
        chosen = *allocator;
        current = &chosen;
    }
}

void vec8_set_thread_allocator(const vec8_allocator* allocator) noexcept {
    thread_allocator& own = on_thread;
    if (allocator == nullptr) {
        own.current = nullptr;
    } else if (usable(*allocator)) {
        own.chosen = *allocator;
        own.current = &own.chosen;
    }
}

const vec8_allocator* vec8_swap_thread_allocator(const vec8_allocator* allocator) noexcept {
    thread_allocator& own = on_thread;
    const vec8_allocator* const before = own.current;
    if (allocator == nullptr || usable(*allocator)) {
        own.current = allocator;
    }
    return before;
}

void vec8_save_allocator(vec8_allocator* saved) noexcept {
    if (saved != nullptr) {
        *saved = *vec8_get_allocator();
    }
}

const vec8_allocator* vec8_get_allocator(void) noexcept {
    const vec8_allocator* const own = on_thread.current;
    return own != nullptr ? own : current;
}

void* vec8_impl_allocate(std::size_t bytes, int zeroed, const vec8_allocator* with) noexcept {
    // No allocator passed and no zeroing asked: one test of the two.
    if ((reinterpret_cast<std::uintptr_t>(with) | static_cast<unsigned>(zeroed)) == 0 &&
        bytes < large_block && default_serves()) {
        return std::malloc(bytes);
    }
    return allocate_through(bytes, zeroed, with);
}

void* vec8_impl_reallocate(void* block, std::size_t old_bytes, std::size_t new_bytes,
                           const vec8_allocator* with) noexcept {
    if (with == nullptr && (old_bytes | new_bytes) < large_block && default_serves()) {
        return std::realloc(block, new_bytes);
    }
    return reallocate_through(block, old_bytes, new_bytes, with);
}

void vec8_impl_release_storage(std::int8_t* arr, std::size_t capacity) noexcept {
    if (capacity < large_block && default_serves()) {
        std::free(arr);
        return;
    }
    release_through(arr, capacity);
}

void vec8_destroy_with(Vec8_t* vec, const vec8_allocator* with) noexcept {
    if (vec == nullptr) {
        return;
    }
    if (with == nullptr) {
        vec8_impl_release_storage(vec->arr, vec->capacity);
    } else if (vec->arr != nullptr) {
        with->release(vec->arr, vec->capacity, with->context);
    }
    vec->arr = nullptr;
}

} // extern "C"
