// SPDX-License-Identifier: MIT
// skarrow_std: skarrow's four phases on std::vector<std::int8_t>, for
// comparison only. Same sizes, same appends, same report lines; push_back
// grows by a new block, a copy and a release, as the copying edition does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include <support/probes.hpp>

#include "companion.hpp"

using companion::bytes;
using support::print_rusage;

namespace {

// A process's peak never goes down, so readings taken after a release still show the highest size
// reached so far.
double peak_mb() {
    return support::kb_to_mb(support::peak_rss_kb());
}

void push_until_crash() {
    std::puts("\n=== TEST 1: PUSH UNTIL CRASH ===\n");
    constexpr std::size_t last = 4000000000;
    constexpr std::size_t progress_every = 50000000;
    bytes vec = companion::created(companion::copying_first);
    std::size_t k = 0;
    for (;; ++k) {
        vec.push_back(static_cast<std::int8_t>(k % 256));
        // Index 0 is skipped, giving 80 lines from 50000000 to 4000000000. Each prints the index
        // k, one less than the number of elements then held.
        if (k != 0 && k % progress_every == 0) {
            std::printf("  %zu elements: %.2f MB used\n", k, peak_mb());
        }
        // Reached after the append at index last, so the vector holds 4000000001 elements while k,
        // printed below, is 4000000000.
        if (k == last) {
            break;
        }
    }
    std::puts("  STOPPED at 4 billion");
    const double used = peak_mb();
    std::printf("\nCRASHED at %zu elements\n", k);
    std::printf("memory used: %.2f MB\n", used);
    companion::release(vec);
    std::puts("\nAfter delete:");
    print_rusage("after delete");
}

void multiple_vectors() {
    std::puts("\n=== TEST 2: MULTIPLE VECTORS (MORDASK) ===\n");
    constexpr std::size_t count = 10000;
    constexpr std::size_t elements = 10000;
    std::vector<bytes> vectors(count);
    std::printf("Creating %zu vectors...\n", count);
    print_rusage("before vectors");
    for (bytes& slot : vectors) {
        bytes vec = companion::created(companion::copying_first);
        for (std::size_t j = 0; j < elements; ++j) {
            vec.push_back(static_cast<std::int8_t>(j % 256));
        }
        // The move hands the block to the slot without copying elements, so all 10000 vectors are
        // alive at once, together holding 100000000 elements.
        slot = std::move(vec);
    }
    print_rusage("with vectors");
    std::printf("Each vector has %zu elements\n", vectors[0].size());
    std::puts("\nFreeing vectors...");
    for (bytes& vec : vectors) {
        companion::release(vec);
    }
    // The loop above freed the element storage; this gives back the array of vector objects too,
    // before the next reading.
    vectors = std::vector<bytes>();
    print_rusage("after free");
}

void create_delete_cycles() {
    std::puts("\n=== TEST 3: CREATE/DELETE CYCLES ===\n");
    constexpr std::size_t cycles = 100000;
    std::printf("Running %zu create/delete cycles...\n", cycles);
    print_rusage("before cycles");
    for (std::size_t i = 0; i < cycles; ++i) {
        bytes vec = companion::created(companion::copying_first);
        for (int j = 0; j < 1000; ++j) {
            vec.push_back('x');
        }
        companion::release(vec);
        // Ten lines, for cycles 0 to 90000, each printed after that cycle's vector is released.
        if (i % 10000 == 0) {
            std::printf("  cycle %zu: %.2f MB\n", i, peak_mb());
        }
    }
    print_rusage("after cycles");
}

void realloc_stress() {
    std::puts("\n=== TEST 4: REALLOC STRESS ===\n");
    bytes vec = companion::created(companion::copying_first);
    std::puts("Single vec realloc stress...");
    std::size_t reported = 0;
    for (std::size_t i = 0; i < 100000000; ++i) {
        vec.push_back('x');
        // Starting from 0, reported differs from any real capacity, so the first append prints a
        // line and later ones only after a growth. Where the library doubles, the lines run 4, 8,
        // 16 and on to 134217728.
        if (vec.capacity() != reported) {
            std::printf("  cap %zu -> %.2f MB\n", vec.capacity(), peak_mb());
            reported = vec.capacity();
        }
    }
    print_rusage("final big vec");
    std::printf("size: %zu, capacity: %zu\n", vec.size(), vec.capacity());
    // Explicit, so that the cleanup reading comes after the storage is returned and not before the
    // destructor.
    companion::release(vec);
    std::puts("\nAfter cleanup:");
    print_rusage("cleanup done");
}

} // namespace

int main() {
    std::puts("=== MEMORY CRASH + LEAK TEST ===\n");
    std::puts("Initial memory:");
    print_rusage("before");

    // The largest phase runs first, so the peaks printed by the later phases cannot fall below the
    // mark it leaves.
    push_until_crash();
    multiple_vectors();
    create_delete_cycles();
    realloc_stress();

    std::puts("\n=== RESULT ===");
    std::printf("Peak memory: %.2f MB\n", peak_mb());
    return 0;
}
