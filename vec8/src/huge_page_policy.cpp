// SPDX-License-Identifier: MIT
// The huge-page policy of the C library's allocator (<vec8/vec8.h>,
// vec8_set_huge_pages). On a virtual machine whose host takes back memory the
// guest left free (free page reporting), a huge page is fast only where the
// process itself released huge pages a moment ago: 5 ms per 128 MiB there,
// against 47 ms as small pages, and 200 to 290 ms for the first huge pages of a
// process, whatever it released before as small pages. So the first advised
// block of a process costs five times what it would as small pages, and only
// a process that goes on reusing large blocks earns it back. The automatic
// policy advises once the process has shown that it reuses: the figures in
// docs/perf.md, "The huge-page policy".
#include "huge_page_policy.hpp"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <vec8/vec8.h>

#include "huge_pages.hpp"

namespace vec8::storage {

namespace {

// Blocks below large_block (huge_page_policy.hpp) are never advised
// (huge_pages.cpp) and do not count as released memory: they mostly go back
// to the C library's heap, not to the system.

// A block is advised once the process has released large blocks of this many
// times the bytes it adds: four rebuilds pay for the first advised one and
// the ones after it gain.
constexpr std::size_t reuse_factor = 4;

// A block is advised only while the process released at least the bytes it
// adds just before, each release within this long of the one before it:
// released memory stays with the guest for about two seconds before the host
// is told of it, and huge pages of memory the host took back are slow.
constexpr std::int64_t fresh_for_ns = 2'000'000'000;

constexpr int unread = -1;

// Plain constant-initialised atomics, neither guarded statics nor objects with
// constructors, so that a C program needs no C++ runtime. Threads may race on
// the count of releases: it only steers a hint.
constinit std::atomic<int> setting{unread};
constinit std::atomic<std::size_t> released_bytes{0}; // in all
constinit std::atomic<std::size_t> fresh_bytes{0};    // in the current run of releases
constinit std::atomic<std::int64_t> released_at_ns{0};

int from_environment() noexcept {
    // Read once, at the first large block or the first call of
    // vec8_set_huge_pages / vec8_get_huge_pages.
    // NOLINTNEXTLINE(concurrency-mt-unsafe): nothing in the library sets it
    const char* value = std::getenv("VEC8_HUGE_PAGES");
    if (value != nullptr && std::strcmp(value, "on") == 0) {
        return VEC8_HUGE_PAGES_ON;
    }
    if (value != nullptr && std::strcmp(value, "off") == 0) {
        return VEC8_HUGE_PAGES_OFF;
    }
    return VEC8_HUGE_PAGES_AUTO;
}

int policy() noexcept {
    int current = setting.load(std::memory_order_relaxed);
    if (current == unread) {
        const int read = from_environment();
        // A vec8_set_huge_pages in another thread meanwhile wins.
        current = setting.compare_exchange_strong(current, read, std::memory_order_relaxed)
                      ? read
                      : current;
    }
    return current;
}

std::int64_t now_ns() noexcept {
    timespec now{};
    // The coarse clock is read from memory without a system call; its few
    // milliseconds of resolution are nothing against two seconds.
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0) {
        return 0;
    }
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// The bytes of the large blocks released in the current run of releases, as
// of `now`: 0 when the last of them was released more than fresh_for_ns ago.
std::size_t fresh_at(std::int64_t now) noexcept {
    if (now - released_at_ns.load(std::memory_order_relaxed) > fresh_for_ns) {
        return 0;
    }
    return fresh_bytes.load(std::memory_order_relaxed);
}

// Whether a block that adds `added` bytes is to be advised under the
// automatic policy.
bool reused(std::size_t added) noexcept {
    return added <= released_bytes.load(std::memory_order_relaxed) / reuse_factor &&
           added <= fresh_at(now_ns());
}

// Advises `block` (of `block_bytes`, which adds `added` bytes to what the
// process holds) as the policy says.
void advise(void* block, std::size_t block_bytes, std::size_t added) noexcept {
    if (block == nullptr || block_bytes < large_block) {
        return;
    }
    const int current = policy();
    if (current == VEC8_HUGE_PAGES_ON) {
        advise_huge_pages(block, block_bytes);
    } else if (current == VEC8_HUGE_PAGES_AUTO) {
        // Declined, the block is told so: the kernel carries advice along when
        // realloc remaps a block it gave earlier, and keeps it on heap memory.
        if (reused(added)) {
            advise_huge_pages(block, block_bytes);
        } else {
            advise_small_pages(block, block_bytes);
        }
    }
}

} // namespace

void advise_new_block(void* block, std::size_t bytes) noexcept {
    advise(block, bytes, bytes);
}

void advise_resized_block(void* block, std::size_t old_bytes, std::size_t new_bytes) noexcept {
    if (block == nullptr) {
        return;
    }
    if (new_bytes < old_bytes) {
        note_released(old_bytes - new_bytes);
        return;
    }
    advise(block, new_bytes, new_bytes - old_bytes);
}

void note_released(std::size_t bytes) noexcept {
    if (bytes < large_block) {
        return;
    }
    const auto add = [bytes](std::atomic<std::size_t>& to, std::size_t before) noexcept {
        to.store(before + bytes < before ? SIZE_MAX : before + bytes, std::memory_order_relaxed);
    };
    const std::int64_t now = now_ns();
    add(fresh_bytes, fresh_at(now));
    add(released_bytes, released_bytes.load(std::memory_order_relaxed));
    released_at_ns.store(now, std::memory_order_relaxed);
}

} // namespace vec8::storage

extern "C" {

vec8_huge_pages vec8_set_huge_pages(vec8_huge_pages policy) noexcept {
    const int before = vec8::storage::policy();
    if (policy == VEC8_HUGE_PAGES_AUTO || policy == VEC8_HUGE_PAGES_ON ||
        policy == VEC8_HUGE_PAGES_OFF) {
        vec8::storage::setting.store(policy, std::memory_order_relaxed);
    }
    return static_cast<vec8_huge_pages>(before);
}

vec8_huge_pages vec8_get_huge_pages(void) noexcept {
    return static_cast<vec8_huge_pages>(vec8::storage::policy());
}

} // extern "C"
