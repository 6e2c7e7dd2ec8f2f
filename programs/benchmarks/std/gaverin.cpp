// SPDX-License-Identifier: MIT
// gaverin_std: gaverin's seven sizes on std::vector<std::int8_t>, for
// comparison only. Same sizes, same appends, same report lines. Where the
// in-place edition reallocates its block (which the C library can do by
// remapping it), push_back allocates a new block and copies.
#include <cstddef>
#include <cstdio>

#include <support/probes.hpp>

#include "companion.hpp"

using companion::bytes;

namespace {

double resident_mb() {
    return support::bytes_to_mb(static_cast<double>(support::get_physical_mem()));
}

} // namespace

int main() {
    std::puts("=== PROGRESSIVE TEST: 1K -> 10K -> 100K -> 1M -> 10M -> 100M -> 1B ===\n");

    constexpr std::size_t sizes[] = {1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    int test_number = 0;
    for (const std::size_t n : sizes) {
        ++test_number;
        std::printf("\n=== TEST %d: %zu elements ===\n", test_number, n);
        bytes vec = companion::created(companion::inplace_first);
        for (std::size_t j = 0; j < n; ++j) {
            vec.push_back('x');
        }
        std::printf("SUCCESS: %zu elements, capacity %zu\n", vec.size(), vec.capacity());
        std::printf("Memory: %.2f MB\n", resident_mb());
        companion::release(vec);
    }

    std::puts("\n=== ALL TESTS PASSED ===");
    std::printf("Final memory: %.2f MB\n", resident_mb());
    return 0;
}
