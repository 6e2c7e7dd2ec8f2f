// SPDX-License-Identifier: MIT
// The blocks both editions store their elements in: new, zeroed, copied,
// resized and released, all through an allocator: the one handed in, or, for
// a null `with`, the current one (vec8_set_thread_allocator,
// vec8_set_allocator). Internal.
#ifndef VEC8_SRC_BLOCKS_HPP
#define VEC8_SRC_BLOCKS_HPP

#include <cstddef>
#include <cstdint>

#include <vec8/vec8.h>

namespace vec8::storage {

using elem_t = std::int8_t;

// Every block below comes from `with` (null: the current allocator) and goes
// back to it; sizes are capacities. Null means the allocation failed.

// A new block of `bytes` bytes, all zero (the default allocator requests huge
// pages for it, huge_pages.hpp); null when it cannot be allocated.
elem_t* zeroed_block(std::size_t bytes, const vec8_allocator* with = nullptr) noexcept;

// A new block of `bytes` bytes whose contents are whatever the allocator
// gives (huge pages requested as above); null when it cannot be allocated.
elem_t* new_block(std::size_t bytes, const vec8_allocator* with = nullptr) noexcept;

// A new block of `bytes` bytes that starts with the `held` bytes at `from`
// (held <= bytes; `from` may be null when held is 0) and is zero after them;
// null when it cannot be allocated. Only the part that is not copied is
// zeroed.
elem_t* copied_block(const elem_t* from, std::size_t held, std::size_t bytes,
                     const vec8_allocator* with = nullptr) noexcept;

// The block `block` of `old_bytes` bytes moved or grown to `new_bytes` bytes,
// its first min(old_bytes, new_bytes) bytes kept; null, with the old block
// untouched, when it cannot be allocated.
elem_t* resized_block(elem_t* block, std::size_t old_bytes, std::size_t new_bytes,
                      const vec8_allocator* with = nullptr) noexcept;

// Gives `block` (of `bytes` bytes; null is ignored) back to the allocator.
void release_block(elem_t* block, std::size_t bytes, const vec8_allocator* with = nullptr) noexcept;

} // namespace vec8::storage

#endif // VEC8_SRC_BLOCKS_HPP
