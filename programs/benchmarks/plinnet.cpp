// SPDX-License-Identifier: MIT
// plinnet: the growth stress benchmark of the copying edition. One vector
// grown by appends alone to a billion elements, with its capacity along the
// way and the time taken; single allocations of fixed sizes, each asked of
// the allocator and handed straight back; and ten million appends timed, with
// their rate. The memory figures are computed from capacities, not measured.
//
// A growth that cannot allocate leaves the vector as it was and is retried by
// the next append, so the progress lines keep counting while the vector's
// size falls behind; the result shows the size reached. An allocation that
// fails is reported as failed. The exit status is always 0.
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <support/arguments.hpp>
#include <support/probes.hpp>
#include <vec8/copying.hpp>

using namespace vec8::copying;
using support::bytes_to_gb;
using support::bytes_to_mb;
using support::time_diff;
using vec8::elem_t;

namespace {

// Asks the allocator for a block of `bytes` and hands it straight back. The
// pages are never touched: on an overcommitting system touching them could
// summon the out-of-memory killer instead of a clean failure. The volatile
// store keeps the compiler from eliding an allocation that is never used.
bool can_allocate(std::size_t bytes) {
    void* volatile block = std::malloc(bytes);
    void* const got = block;
    std::free(got);
    return got != nullptr;
}

// Phase 1; returns the number of elements reached.
std::size_t max_elements() {
    std::puts("=== TEST 1: MAX ELEMENTS BEFORE CRASH ===\n");
    constexpr std::size_t last = 1000000000;
    constexpr std::size_t progress_every = 100000000;
    Vec8_t vec = create(nullptr);
    const support::Timestamp start = support::now();
    bool failed = false;
    std::size_t i = 0;
    for (;; ++i) {
        vec = add_back(&vec, static_cast<elem_t>(i % 256));
        if (vec.arr == nullptr) {
            // Only a vector that never had storage ends up here.
            failed = true;
            break;
        }
        if (i % progress_every == 0) {
            std::printf("  %zu elements: capacity %zu (%.2f GB)\n", i + 1, vec.capacity,
                        bytes_to_gb(static_cast<double>(vec.capacity)));
        }
        if (i == last) {
            std::puts("  stopping at 1 billion elements");
            break;
        }
    }
    const support::Timestamp end = support::now();
    const std::size_t result = failed ? i : vec.size;
    std::printf("\nRESULT: %zu elements\n", result);
    std::printf("capacity: %zu\n", vec.capacity);
    std::printf("memory: %.2f GB\n", bytes_to_gb(static_cast<double>(vec.capacity)));
    std::printf("time: %.2f sec\n", time_diff(start, end));
    if (!failed) {
        destroy(&vec);
    }
    return result;
}

void direct_allocation_limit() {
    std::puts("\n=== TEST 2: DIRECT MALLOCATION LIMIT ===\n");
    constexpr std::size_t counts[] = {1000000, 10000000, 100000000, 500000000, 1000000000};
    for (const std::size_t n : counts) {
        // One byte per element.
        std::printf("Testing %zu elements (%.2f GB)...\n", n, bytes_to_gb(static_cast<double>(n)));
        std::puts(can_allocate(n) ? "  SUCCESS" : "  FAILED");
    }
}

// Phase 3; returns the largest size that could be allocated, 0 if none.
std::size_t single_vector_allocation() {
    std::puts("\n=== TEST 3: SINGLE VECTOR ALLOCATION ===\n");
    std::size_t largest = 0;
    for (int j = 0; j <= 12; ++j) {
        const std::size_t bytes = std::size_t{1000000} << j;
        const double gb = bytes_to_gb(static_cast<double>(bytes));
        std::printf("Trying %.2f GB allocation...\n", gb);
        if (can_allocate(bytes)) {
            std::printf("  SUCCESS: %.2f GB\n", gb);
            largest = bytes;
        } else {
            std::printf("  FAILED: %.2f GB\n", gb);
        }
    }
    return largest;
}

void speed_at_scale() {
    std::puts("\n=== TEST 4: SPEED AT SCALE ===\n");
    constexpr std::size_t count = 10000000;
    Vec8_t vec = create(nullptr);
    const support::Timestamp start = support::now();
    for (std::size_t i = 0; i < count; ++i) {
        vec = add_back(&vec, static_cast<elem_t>(i % 256));
    }
    const double t = time_diff(start, support::now());
    std::puts("10M elements:");
    std::printf("  time: %.2f sec\n", t);
    std::printf("  rate: %.0f/sec\n", static_cast<double>(count) / t);
    std::printf("  memory: %.2f MB\n", bytes_to_mb(static_cast<double>(vec.capacity)));
    destroy(&vec);
}

} // namespace

// What --help says (and the manual page): what the program does, how long it
// takes and how much memory it needs.
constexpr support::ProgramInfo program_info{
    "plinnet", "growth stress benchmark of the vec8 copying edition",
    "Grows one vector by appends alone to a billion elements, timing it and\n"
    "showing the capacity along the way; asks the allocator for single blocks\n"
    "of fixed sizes and hands each straight back; and times ten million\n"
    "appends. The memory figures are computed from capacities.\n"
    "\n"
    "Takes about 1.5 seconds and a peak resident size of about 1 GiB. With\n"
    "less memory a growth that cannot allocate leaves the vector as it was and\n"
    "every append retries it, so the run goes on, far longer. The exit status\n"
    "is always 0.\n"};

int main(int argc, char** argv) {
    support::handle_arguments(argc, argv, program_info);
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
