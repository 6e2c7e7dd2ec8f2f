// SPDX-License-Identifier: MIT
// When the C library's allocator (allocator.cpp) advises a block to use
// transparent huge pages: the process's policy (vec8_set_huge_pages,
// VEC8_HUGE_PAGES) and what the automatic one goes by, the large blocks the
// process released a moment ago. Internal; in the core only, so that the
// process has one policy and one record of releases.
#ifndef VEC8_SRC_HUGE_PAGE_POLICY_HPP
#define VEC8_SRC_HUGE_PAGE_POLICY_HPP

#include <cstddef>

namespace vec8::storage {

// Blocks below this size are never advised and do not count as released
// memory (huge_page_policy.cpp): the default allocator hands them out and
// takes them back without any bookkeeping.
constexpr std::size_t large_block = std::size_t{4} << 20;

// A block of `bytes` fresh from the allocator (null: nothing happens).
void advise_new_block(void* block, std::size_t bytes) noexcept;

// A block reallocated from `old_bytes` to `new_bytes` (null: nothing happens).
// A growth is judged by the bytes it adds; a shrink counts as a release of
// the bytes it gives back.
void advise_resized_block(void* block, std::size_t old_bytes, std::size_t new_bytes) noexcept;

// A block of `bytes` given back to the allocator.
void note_released(std::size_t bytes) noexcept;

} // namespace vec8::storage

#endif // VEC8_SRC_HUGE_PAGE_POLICY_HPP
