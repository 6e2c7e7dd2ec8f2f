// The storage helpers shared by both editions: the process's allocator,
// zero-filled, copied and resized blocks, and the huge-page advice on large
// ones.
#include "growth.hpp"

#include <cstdlib>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace vec8::growth {

namespace {

// Asked each time, not cached in a function-local static: its guard would need
// the C++ runtime, which a C program linking the library does not have. Only
// blocks of 4 MiB or more ask, and the C library answers from memory.
std::uintptr_t page_size() noexcept {
    const long reported = sysconf(_SC_PAGESIZE);
    return reported > 0 ? static_cast<std::uintptr_t>(reported) : std::uintptr_t{4096};
}

// Blocks up to this size come from the allocator's per-thread cache, which
// glibc's malloc uses and its calloc bypasses: a calloc of 1024 bytes and its
// release cost more than a malloc, a memset and the release.
constexpr std::size_t cached_block = 1024;

// Blocks of this size and more are mappings of their own, fresh from the
// kernel and already zero: glibc's mmap threshold starts at 128 KiB and, as
// blocks are released, rises to at most 32 MiB, never above. Its calloc knows
// a fresh mapping needs no zeroing. Below, once the threshold has risen,
// blocks come from the heap, already used, where calloc zeroes every byte.
constexpr std::size_t mapped_block = std::size_t{32} << 20;

// The C library's allocator, the default.
void* c_allocate(std::size_t size, void* /*context*/) noexcept {
    return std::malloc(size);
}
void* c_allocate_zeroed(std::size_t size, void* /*context*/) noexcept {
    return std::calloc(size, 1);
}
void* c_reallocate(void* block, std::size_t /*old_size*/, std::size_t new_size,
                   void* /*context*/) noexcept {
    return std::realloc(block, new_size);
}
void c_release(void* block, std::size_t /*size*/, void* /*context*/) noexcept {
    std::free(block);
}
constexpr vec8_allocator c_library{c_allocate, c_allocate_zeroed, c_reallocate, c_release,
                                   nullptr};

// The process's allocator: the C library's, or a copy of the one set. Plain
// statics, constant-initialised, so that a C program needs no C++ runtime.
vec8_allocator chosen{};
const vec8_allocator* current = &c_library;

// The C library's allocator is the one whose blocks the library knows: small
// ones from a per-thread cache, large ones mappings of their own.
bool c_library_in_use() noexcept {
    return current == &c_library;
}

// A block whose bytes are left as they are.
elem_t* raw_block(std::size_t bytes) noexcept {
    return static_cast<elem_t*>(current->allocate(bytes, current->context));
}

} // namespace

elem_t* zeroed_block(std::size_t bytes) noexcept {
    elem_t* block = nullptr;
    if (!c_library_in_use()) {
        if (current->allocate_zeroed != nullptr) {
            return static_cast<elem_t*>(current->allocate_zeroed(bytes, current->context));
        }
        block = raw_block(bytes);
        if (block != nullptr) {
            std::memset(block, 0, bytes);
        }
        return block;
    }
    if (bytes <= cached_block) {
        block = raw_block(bytes);
        if (block != nullptr) {
            std::memset(block, 0, bytes);
        }
        return block;
    }
    block = static_cast<elem_t*>(std::calloc(bytes, 1));
    advise_huge_pages(block, bytes);
    return block;
}

elem_t* copied_block(const elem_t* from, std::size_t held, std::size_t bytes) noexcept {
    if (bytes >= mapped_block && c_library_in_use()) {
        // Zero already: the copy lands on a fresh mapping.
        elem_t* block = zeroed_block(bytes);
        if (block != nullptr && held > 0) {
            std::memcpy(block, from, held);
        }
        return block;
    }
    elem_t* block = raw_block(bytes);
    if (block == nullptr) {
        return nullptr;
    }
    advise_huge_pages(block, bytes);
    if (held > 0) {
        std::memcpy(block, from, held);
    }
    std::memset(block + held, 0, bytes - held);
    return block;
}

elem_t* resized_block(elem_t* block, std::size_t old_bytes, std::size_t new_bytes) noexcept {
    elem_t* moved = nullptr;
    if (current->reallocate != nullptr) {
        moved = static_cast<elem_t*>(
            current->reallocate(block, old_bytes, new_bytes, current->context));
    } else {
        moved = raw_block(new_bytes);
        if (moved != nullptr) {
            std::memcpy(moved, block, old_bytes < new_bytes ? old_bytes : new_bytes);
            release_block(block, old_bytes);
        }
    }
    advise_huge_pages(moved, new_bytes);
    return moved;
}

void release_block(elem_t* block, std::size_t bytes) noexcept {
    if (block != nullptr) {
        current->release(block, bytes, current->context);
    }
}

void advise_huge_pages(void* block, std::size_t bytes) noexcept {
    constexpr std::size_t huge = std::size_t{2} << 20;
    if (block == nullptr || bytes < 2 * huge || !c_library_in_use()) {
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

extern "C" {

void vec8_set_allocator(const vec8_allocator* allocator) noexcept {
    using namespace vec8::growth;
    if (allocator == nullptr) {
        current = &c_library;
    } else if (allocator->allocate != nullptr && allocator->release != nullptr) {
        chosen = *allocator;
        current = &chosen;
    }
}

const vec8_allocator* vec8_get_allocator(void) noexcept {
    return vec8::growth::current;
}

void vec8_release_storage(std::int8_t* arr, std::size_t capacity) noexcept {
    vec8::growth::release_block(arr, capacity);
}

} // extern "C"
