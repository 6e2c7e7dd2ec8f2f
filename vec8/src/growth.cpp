// SPDX-License-Identifier: MIT
// The storage helpers shared by both editions: zero-filled, copied, resized and
// released blocks, all from the process's allocator (allocator.cpp), and the
// huge-page advice that the C library's allocator gives large blocks. Each
// library that needs them has its own hidden copy.
#include "growth.hpp"

#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace vec8::growth {

namespace {

// Asked each time, not cached in a function-local static: its guard would need
// the C++ runtime, which a C program linking the library does not have. Only
// blocks of 4 MiB to 1 GiB ask, and the C library answers from memory.
std::uintptr_t page_size() noexcept {
    const long reported = sysconf(_SC_PAGESIZE);
    return reported > 0 ? static_cast<std::uintptr_t>(reported) : std::uintptr_t{4096};
}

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

void advise_huge_pages(void* block, std::size_t bytes) noexcept {
    constexpr std::size_t huge = std::size_t{2} << 20;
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
    // The advice covers every page the block touches, not just its 2 MiB-
    // aligned interior. The allocator gives a large block a mapping of its own
    // that starts at the page boundary just before the block and (for the
    // power-of-two capacities of both editions) ends at the one just after it.
    // Advising part of a mapping splits it, and realloc, which grows a large
    // block by remapping it, then fails to remap and falls back to allocating
    // anew and copying every byte. Only the kernel's paging advice changes; no
    // byte outside the block is read or written.
    const std::uintptr_t page = page_size();
    const auto first = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t start = first & ~(page - 1);
    const std::uintptr_t stop = (first + bytes + page - 1) & ~(page - 1);
    // The page boundary lies before the block, so it cannot be reached by
    // pointer arithmetic on the block; it is formed from the address.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    (void)madvise(reinterpret_cast<void*>(start), stop - start, MADV_HUGEPAGE);
}

} // namespace vec8::growth
