// SPDX-License-Identifier: MIT
// The blocks both editions store their elements in, allocated, copied,
// resized and released through the core's allocation functions
// (allocator.cpp): the allocator handed in, else the current one. Each
// library that needs them has its own hidden copy.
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

} // namespace

elem_t* zeroed_block(std::size_t bytes, const vec8_allocator* with) noexcept {
    return static_cast<elem_t*>(vec8_impl_allocate(bytes, 1, with));
}

elem_t* new_block(std::size_t bytes, const vec8_allocator* with) noexcept {
    return static_cast<elem_t*>(vec8_impl_allocate(bytes, 0, with));
}

elem_t* copied_block(const elem_t* from, std::size_t held, std::size_t bytes,
                     const vec8_allocator* with) noexcept {
    if (bytes >= mapped_block) {
        const vec8_allocator& a = with != nullptr ? *with : *vec8_get_allocator();
        if (a.allocate_zeroed != nullptr) {
            auto* const block = static_cast<elem_t*>(a.allocate_zeroed(bytes, a.context));
            if (block != nullptr && held > 0) {
                std::memcpy(block, from, held);
            }
            return block;
        }
    }
    elem_t* const block = new_block(bytes, with);
    if (block == nullptr) {
        return nullptr;
    }
    if (held > 0) {
        std::memcpy(block, from, held);
    }
    std::memset(block + held, 0, bytes - held);
    return block;
}

elem_t* resized_block(elem_t* block, std::size_t old_bytes, std::size_t new_bytes,
                      const vec8_allocator* with) noexcept {
    return static_cast<elem_t*>(vec8_impl_reallocate(block, old_bytes, new_bytes, with));
}

void release_block(elem_t* block, std::size_t bytes, const vec8_allocator* with) noexcept {
    if (with == nullptr) {
        vec8_impl_release_storage(block, bytes);
    } else if (block != nullptr) {
        with->release(block, bytes, with->context);
    }
}

} // namespace vec8::storage
