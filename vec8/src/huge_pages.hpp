// SPDX-License-Identifier: MIT
// The huge-page advice the C library's allocator gives the large blocks it
// hands out. Internal.
#ifndef VEC8_SRC_HUGE_PAGES_HPP
#define VEC8_SRC_HUGE_PAGES_HPP

#include <cstddef>

namespace vec8::storage {

// Asks the kernel to back a large block (4 MiB to 1 GiB) with transparent huge
// pages, which cuts the page faults of filling it by a factor of 512; the C
// library's allocator (allocator.cpp) advises the blocks the process's policy
// picks (huge_page_policy.hpp). The
// whole pages the block touches are advised, so that a block the allocator
// mapped on its own stays one mapping, which realloc can grow by remapping.
// Small blocks are left alone, and so are blocks above 1 GiB, which mostly
// land on memory the kernel must fetch anew, where huge pages fault in slower
// than small ones. Best effort: failure is harmless and ignored.
void advise_huge_pages(void* block, std::size_t bytes) noexcept;

// Asks the kernel to back the rest of a large block (4 MiB and more) with
// small pages, the same whole pages as above: a block that realloc grew from
// an advised one, or that reuses advised heap memory, keeps the advice
// otherwise, and the policy declined it (huge_page_policy.hpp). Pages already
// huge stay so. Best effort, like the advice.
void advise_small_pages(void* block, std::size_t bytes) noexcept;

} // namespace vec8::storage

#endif // VEC8_SRC_HUGE_PAGES_HPP
