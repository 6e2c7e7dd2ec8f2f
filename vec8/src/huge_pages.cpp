// SPDX-License-Identifier: MIT
// The paging advice the C library's allocator (allocator.cpp) gives the
// large blocks it hands out. Each library that needs it has its own hidden
// copy.
#include "huge_pages.hpp"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace vec8::storage {

namespace {

// Asked each time, not cached in a function-local static: its guard would need
// the C++ runtime, which a C program linking the library does not have. Only
// blocks of 4 MiB and more ask, and the C library answers from memory.
std::uintptr_t page_size() noexcept {
    const long reported = sysconf(_SC_PAGESIZE);
    return reported > 0 ? static_cast<std::uintptr_t>(reported) : std::uintptr_t{4096};
}

// Gives `advice` for every page the block touches, not just its 2 MiB-aligned
// interior. The allocator gives a large block a mapping of its own that starts
// at the page boundary just before the block and (for the power-of-two
// capacities of both editions) ends at the one just after it. Advising part
// of a mapping splits it, and realloc, which grows a large block by remapping
// it, then fails to remap and falls back to allocating anew and copying every
// byte. Only the kernel's paging advice changes; no byte outside the block is
// read or written.
void advise_pages(void* block, std::size_t bytes, int advice) noexcept {
    const std::uintptr_t page = page_size();
    const auto first = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t start = first & ~(page - 1);
    const std::uintptr_t stop = (first + bytes + page - 1) & ~(page - 1);
    // The page boundary lies before the block, so it cannot be reached by
    // pointer arithmetic on the block; it is formed from the address.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    (void)madvise(reinterpret_cast<void*>(start), stop - start, advice);
}

constexpr std::size_t huge = std::size_t{2} << 20;

} // namespace

void advise_huge_pages(void* block, std::size_t bytes) noexcept {
    // Above 1 GiB a block is left to small pages. A huge page is served fast
    // only from memory the system freed a moment ago; memory that has been
    // free longer may have gone back to the host of a virtual machine (free
    // page reporting), where huge pages fault in slower than small ones. A
    // block larger than anything the process freed recently (the copying
    // edition's growths to 2 and 4 GiB) lands on such memory. The figures:
    // docs/perf.md, "The huge-page policy".
    constexpr std::size_t largest_advised = std::size_t{1} << 30;
    if (block == nullptr || bytes < 2 * huge || bytes > largest_advised) {
        return;
    }
    advise_pages(block, bytes, MADV_HUGEPAGE);
}

void advise_small_pages(void* block, std::size_t bytes) noexcept {
    if (block == nullptr || bytes < 2 * huge) {
        return;
    }
    advise_pages(block, bytes, MADV_NOHUGEPAGE);
}

} // namespace vec8::storage
