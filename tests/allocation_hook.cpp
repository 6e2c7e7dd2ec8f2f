// SPDX-License-Identifier: MIT
// The counting allocation hook; see allocation_hook.hpp.
#include "allocation_hook.hpp"

#include <malloc.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

extern "C" {
// Under --wrap the linker binds these names to the real allocator; calling malloc here instead
// would re-enter the hook.
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* block, std::size_t size);
void __real_free(void* block);
}

namespace {

using vec8::test_support::allocation::Mode;

// Shared by every Watch and unsynchronized: starting a second one resets the count, and destroying
// either stops the watching.
bool watching = false;
Mode mode = Mode::pass;
unsigned long calls = 0;

// Numbers one more call; true when it is to go ahead.
bool admit() {
    if (!watching) {
        return true;
    }
    ++calls;
    if (mode == Mode::fail) {
        errno = ENOMEM;
        return false;
    }
    return true;
}

void scribble_and_free(void* block) {
    if (watching && mode == Mode::moving && block != nullptr) {
        // Covers the usable size, which may exceed the size requested, so stale reads anywhere in
        // the block meet 0x5A.
        std::memset(block, 0x5A, malloc_usable_size(block));
    }
    __real_free(block);
}

} // namespace

namespace vec8::test_support::allocation {

Watch::Watch(Mode how) {
    watching = true;
    mode = how;
    ::calls = 0;
}

Watch::~Watch() {
    watching = false;
    mode = Mode::pass;
}

unsigned long Watch::calls() const {
    return ::calls;
}

} // namespace vec8::test_support::allocation

extern "C" {

void* __wrap_malloc(std::size_t size) {
    return admit() ? __real_malloc(size) : nullptr;
}

void* __wrap_calloc(std::size_t count, std::size_t size) {
    return admit() ? __real_calloc(count, size) : nullptr;
}

void* __wrap_realloc(void* block, std::size_t size) {
    if (!admit()) {
        return nullptr;
    }
    if (!watching || mode != Mode::moving || block == nullptr || size == 0) {
        return __real_realloc(block, size);
    }
    // Goes to the real allocator directly, so one moving realloc counts as one call; if it fails,
    // the old block is still intact.
    auto* moved = static_cast<unsigned char*>(__real_malloc(size));
    if (moved == nullptr) {
        return nullptr;
    }
    const std::size_t old_size = malloc_usable_size(block);
    // With 24 usable bytes growing to 40, 24 are copied and 16 filled; when shrinking, kept equals
    // size and nothing is filled.
    const std::size_t kept = old_size < size ? old_size : size;
    std::memcpy(moved, block, kept);
    std::memset(moved + kept, 0xA5, size - kept);
    // Must follow the copy, since it overwrites the old bytes.
    scribble_and_free(block);
    return moved;
}

void __wrap_free(void* block) {
    // Releases are neither counted nor refused, even in fail mode.
    scribble_and_free(block);
}

} // extern "C"
