// SPDX-License-Identifier: MIT
// mordask_std: mordask's resident-memory readings around std::vector<std::int8_t>,
// for comparison only. Same sizes, same appends, same report lines.
#include <cstddef>
#include <cstdio>

#include <support/probes.hpp>

#include "companion.hpp"

using companion::bytes;

namespace {

// Reads the current size rather than a peak, so the figure can fall again after a release.
double resident_mb() {
    return support::bytes_to_mb(static_cast<double>(support::get_physical_mem()));
}

void large_vector() {
    std::puts("\n--- Creating large vector ---");
    bytes vec = companion::created(companion::copying_first);
    std::puts("Adding elements...");
    for (std::size_t i = 0; i < 100000000; ++i) {
        vec.push_back('x');
        // Tested after the append with i counting from 0, so ten lines appear, at 1, 10000001 and
        // so on up to 90000001 elements.
        if (i % 10000000 == 0) {
            std::printf("  %zu elements: %.2f MB\n", i + 1, resident_mb());
        }
    }
    std::printf("  Final: %zu elements, %.2f MB\n", vec.size(), resident_mb());
    std::printf("\n--- BEFORE delete: %.2f MB ---\n", resident_mb());
    // Released by hand because the destructor would run only when the function returns, after the
    // AFTER reading below.
    companion::release(vec);
    std::printf("--- AFTER delete: %.2f MB ---\n", resident_mb());
}

void many_vectors() {
    std::puts("\n--- Create 1000 vectors then delete ---");
    std::printf("Before: %.2f MB\n", resident_mb());
    for (int round = 0; round < 1000; ++round) {
        // Each round starts again from the first capacity, so every growth is repeated and no
        // storage is carried over.
        bytes vec = companion::created(companion::copying_first);
        for (int i = 0; i < 100000; ++i) {
            vec.push_back('x');
        }
        companion::release(vec);
    }
    std::printf("After cycles: %.2f MB\n", resident_mb());
}

} // namespace

int main() {
    std::puts("=== PHYSICAL MEMORY LEAK TEST ===\n");
    std::printf("Initial physical: %.2f MB\n", resident_mb());

    large_vector();
    many_vectors();

    std::puts("\n--- RESULT ---");
    // The absolute resident size once both phases have released their vectors, not the difference
    // from the initial reading.
    std::printf("Physical memory used: %.2f MB\n", resident_mb());
    return 0;
}
