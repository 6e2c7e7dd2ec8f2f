// SPDX-License-Identifier: MIT
// plinnet_std: plinnet's four phases on std::vector<std::int8_t>, for
// comparison only. Same sizes, same appends, the same allocations asked of
// the allocator, the same report lines; push_back grows by a new block, a
// copy and a release, as the copying edition does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <support/probes.hpp>

#include "companion.hpp"

using companion::bytes;
using support::bytes_to_gb;
using support::bytes_to_mb;
using support::time_diff;

namespace {

// A block of `size` bytes asked for, never touched, and handed back.
bool can_allocate(std::size_t size) {
    // The store to and the load from a volatile pointer must both happen, so the compiler cannot
    // drop the malloc and free pair as unused. A failed request needs no branch of its own, since
    // free accepts null.
    void* volatile block = std::malloc(size);
    void* const got = block;
    std::free(got);
    return got != nullptr;
}

std::size_t max_elements() {
    std::puts("=== TEST 1: MAX ELEMENTS BEFORE CRASH ===\n");
    constexpr std::size_t last = 1000000000;
    constexpr std::size_t progress_every = 100000000;
    bytes vec = companion::created(companion::copying_first);
    const support::Timestamp start = support::now();
    for (std::size_t i = 0;; ++i) {
        // The remainder runs from 0 to 255 and the cast wraps its upper half to negative values:
        // 200 is stored as -56.
        vec.push_back(static_cast<std::int8_t>(i % 256));
        if (i % progress_every == 0) {
            std::printf("  %zu elements: capacity %zu (%.2f GB)\n", i + 1, vec.capacity(),
                        bytes_to_gb(static_cast<double>(vec.capacity())));
        }
        // The check follows the append, so the loop ends with last + 1 elements, 1000000001. That
        // index is also a multiple of progress_every, so a final progress line comes just before
        // this message.
        if (i == last) {
            std::puts("  stopping at 1 billion elements");
            break;
        }
    }
    // The clock stops before the report and the release; the time covers the appends and the
    // progress lines, but not the first reservation.
    const support::Timestamp end = support::now();
    std::printf("\nRESULT: %zu elements\n", vec.size());
    std::printf("capacity: %zu\n", vec.capacity());
    std::printf("memory: %.2f GB\n", bytes_to_gb(static_cast<double>(vec.capacity())));
    std::printf("time: %.2f sec\n", time_diff(start, end));
    // Must be read before the release, which swaps the storage away and leaves vec empty.
    const std::size_t result = vec.size();
    companion::release(vec);
    return result;
}

void direct_allocation_limit() {
    std::puts("\n=== TEST 2: DIRECT MALLOCATION LIMIT ===\n");
    constexpr std::size_t counts[] = {1000000, 10000000, 100000000, 500000000, 1000000000};
    for (const std::size_t n : counts) {
        // An element is one byte, so n serves both as the element count and as the size to
        // allocate.
        std::printf("Testing %zu elements (%.2f GB)...\n", n, bytes_to_gb(static_cast<double>(n)));
        std::puts(can_allocate(n) ? "  SUCCESS" : "  FAILED");
    }
}

std::size_t single_vector_allocation() {
    std::puts("\n=== TEST 3: SINGLE VECTOR ALLOCATION ===\n");
    std::size_t largest = 0;
    for (int j = 0; j <= 12; ++j) {
        // The sizes double from 1000000 to 4096000000 bytes. The shift is done in std::size_t
        // because the last value does not fit a 32-bit int.
        const std::size_t size = std::size_t{1000000} << j;
        const double gb = bytes_to_gb(static_cast<double>(size));
        std::printf("Trying %.2f GB allocation...\n", gb);
        if (can_allocate(size)) {
            std::printf("  SUCCESS: %.2f GB\n", gb);
            // Sizes only rise, so the latest success is the largest one. A failure does not end
            // the loop, and the result stays 0 if no request succeeds.
            largest = size;
        } else {
            std::printf("  FAILED: %.2f GB\n", gb);
        }
    }
    return largest;
}

void speed_at_scale() {
    std::puts("\n=== TEST 4: SPEED AT SCALE ===\n");
    constexpr std::size_t count = 10000000;
    bytes vec = companion::created(companion::copying_first);
    const support::Timestamp start = support::now();
    for (std::size_t i = 0; i < count; ++i) {
        vec.push_back(static_cast<std::int8_t>(i % 256));
    }
    // The end time is taken before anything is printed, so the rate below reflects the appends
    // alone.
    const double t = time_diff(start, support::now());
    std::puts("10M elements:");
    std::printf("  time: %.2f sec\n", t);
    std::printf("  rate: %.0f/sec\n", static_cast<double>(count) / t);
    std::printf("  memory: %.2f MB\n", bytes_to_mb(static_cast<double>(vec.capacity())));
    companion::release(vec);
}

} // namespace

int main() {
    std::puts("=== FULL STRESS TEST: add_back only ===\n");

    const std::size_t max_vector = max_elements();
    direct_allocation_limit();
    const std::size_t max_single = single_vector_allocation();
    speed_at_scale();

    std::puts("\n=== SUMMARY ===\n");
    std::printf("Max elements (vector): %zu\n", max_vector);
    std::printf("Single allocation max: %zu (%.2f GB)\n", max_single,
                bytes_to_gb(static_cast<double>(max_single)));
    return 0;
}
