// SPDX-License-Identifier: MIT
// gaverin: the progressive growth benchmark of the in-place edition. Grows a
// vector to seven sizes, each ten times the one before, from a thousand to a
// billion elements, and reports each vector's size and capacity with the
// process's resident size while the vector still holds its storage.
//
// A growth that cannot allocate leaves the vector as it was and is retried by
// the next append; the test then reports the size reached and the program
// goes on. A vector left without any storage ends the program at once with
// exit status 1; otherwise the exit status is 0.
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <support/arguments.hpp>
#include <support/probes.hpp>
#include <vec8/inplace.hpp>

using namespace vec8::inplace;

namespace {

// The current resident size in MB, freshly read.
double resident_mb() {
    return support::bytes_to_mb(static_cast<double>(support::get_physical_mem()));
}

} // namespace

// What --help says (and the manual page): what the program does, how long it
// takes and how much memory it needs.
constexpr support::ProgramInfo program_info{
    "gaverin", "progressive growth benchmark of the vec8 in-place edition",
    "Grows a vector to seven sizes, each ten times the one before, from a\n"
    "thousand to a billion elements, and reports each vector's size and\n"
    "capacity with the resident size while it still holds its storage.\n"
    "\n"
    "Takes about a second and a peak resident size of about 1 GiB. Exit\n"
    "status 0, or 1 after \"CRASHED at\" when a vector is left without any\n"
    "storage.\n"};

int main(int argc, char** argv) {
    support::handle_arguments(argc, argv, program_info);
    std::puts("=== PROGRESSIVE TEST: 1K -> 10K -> 100K -> 1M -> 10M -> 100M -> 1B ===\n");

    constexpr std::size_t sizes[] = {1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    int test_number = 0;
    for (const std::size_t n : sizes) {
        ++test_number;
        std::printf("\n=== TEST %d: %zu elements ===\n", test_number, n);
        Vec8_t vec = create(nullptr);
        for (std::size_t j = 0; j < n; ++j) {
            vec = add_back(&vec, 'x');
            if (vec.arr == nullptr) {
                // Only a vector whose create found no memory gets here; exit()
                // flushes what was printed so far.
                std::printf("CRASHED at %zu elements!\n", j);
                std::exit(1);
            }
        }
        std::printf("SUCCESS: %zu elements, capacity %zu\n", vec.size, vec.capacity);
        std::printf("Memory: %.2f MB\n", resident_mb());
        destroy(&vec);
    }

    std::puts("\n=== ALL TESTS PASSED ===");
    std::printf("Final memory: %.2f MB\n", resident_mb());
    return 0;
}
