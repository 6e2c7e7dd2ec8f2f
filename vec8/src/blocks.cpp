// SPDX-License-Identifier: MIT
// The blocks both editions store their elements in, allocated, copied,
// resized and released through the process's allocator hook (allocator.cpp).
// Each library that needs them has its own hidden copy.
#include "blocks.hpp"

#include <cstring>

#include <vec8/vec8.h>

namespace vec8::storage {

namespace {

// Blocks of this size and more are mappings of their own, fresh from the
// kernel and already zero: glibc's mmap threshold starts at 128 KiB and, as
// blocks are released, rises to at most 32 MiB, never above. Its calloc knows
// a fresh mapping needs no zeroing, so such a block is asked for zeroed and
// only the copy is written. Below, once the threshold has risen, blocks come
// from the heap, already used, where calloc zeroes every byte: there only the
// part that is not copied is zeroed.
constexpr std::size_t mapped_block = std::size_t{32} << 20;

// A block whose bytes are left as they are.
elem_t* raw_block(const vec8_allocator& with, std::size_t bytes) noexcept {
    return static_cast<elem_t*>(with.allocate(bytes, with.context));
}

} // namespace

elem_t* zeroed_block(std::size_t bytes) noexcept {
    const vec8_allocator& with = *vec8_get_allocator();
    if (with.allocate_zeroed != nullptr) {
        return static_cast<elem_t*>(with.allocate_zeroed(bytes, with.context));
    }
    elem_t* block = raw_block(with, bytes);
    if (block != nullptr) {
        std::memset(block, 0, bytes);
    }
    return block;
}

elem_t* new_block(std::size_t bytes) noexcept {
    return raw_block(*vec8_get_allocator(), bytes);
}

elem_t* copied_block(const elem_t* from, std::size_t held, std::size_t bytes) noexcept {
    const vec8_allocator& with = *vec8_get_allocator();
    elem_t* block = nullptr;
    if (bytes >= mapped_block && with.allocate_zeroed != nullptr) {
        block = static_cast<elem_t*>(with.allocate_zeroed(bytes, with.context));
        if (block != nullptr && held > 0) {
            std::memcpy(block, from, held);
        }
        return block;
    }
    block = raw_block(with, bytes);
    if (block == nullptr) {
        return nullptr;
    }
    if (held > 0) {
        std::memcpy(block, from, held);
    }
    std::memset(block + held, 0, bytes - held);
    return block;
}

elem_t* resized_block(elem_t* block, std::size_t old_bytes, std::size_t new_bytes) noexcept {
    const vec8_allocator& with = *vec8_get_allocator();
    if (with.reallocate != nullptr) {
        return static_cast<elem_t*>(with.reallocate(block, old_bytes, new_bytes, with.context));
    }
    elem_t* moved = raw_block(with, new_bytes);
    if (moved != nullptr) {
        std::memcpy(moved, block, old_bytes < new_bytes ? old_bytes : new_bytes);
        with.release(block, old_bytes, with.context);
    }
    return moved;
}

void release_block(elem_t* block, std::size_t bytes) noexcept {
    if (block != nullptr) {
        const vec8_allocator& with = *vec8_get_allocator();
        with.release(block, bytes, with.context);
    }
}

} // namespace vec8::storage
