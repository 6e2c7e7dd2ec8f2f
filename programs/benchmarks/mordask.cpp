// SPDX-License-Identifier: MIT
// mordask: the resident memory benchmark of the copying edition. Reads the
// process's current resident size while one large vector grows and is
// released, and around a thousand mid-sized vectors built and released one
// after another: the readings show whether released storage goes back to the
// system.
//
// A growth that cannot allocate leaves the vector as it was and is retried by
// the next append; the progress lines count appends, the final line shows the
// size reached. The exit status is always 0.
#include <cstddef>
#include <cstdio>

#include <support/arguments.hpp>
#include <support/probes.hpp>
#include <vec8/copying.hpp>

using namespace vec8::copying;

namespace {

// The current resident size in MB, freshly read.
double resident_mb() {
    return support::bytes_to_mb(static_cast<double>(support::get_physical_mem()));
}

void large_vector() {
    std::puts("\n--- Creating large vector ---");
    Vec8_t vec = create(nullptr);
    std::puts("Adding elements...");
    for (std::size_t i = 0; i < 100000000; ++i) {
        vec = add_back(&vec, 'x');
        if (i % 10000000 == 0) {
            std::printf("  %zu elements: %.2f MB\n", i + 1, resident_mb());
        }
    }
    std::printf("  Final: %zu elements, %.2f MB\n", vec.size, resident_mb());
    std::printf("\n--- BEFORE delete: %.2f MB ---\n", resident_mb());
    destroy(&vec);
    std::printf("--- AFTER delete: %.2f MB ---\n", resident_mb());
}

void many_vectors() {
    std::puts("\n--- Create 1000 vectors then delete ---");
    std::printf("Before: %.2f MB\n", resident_mb());
    for (int round = 0; round < 1000; ++round) {
        Vec8_t vec = create(nullptr);
        for (int i = 0; i < 100000; ++i) {
            vec = add_back(&vec, 'x');
        }
        destroy(&vec);
    }
    std::printf("After cycles: %.2f MB\n", resident_mb());
}

} // namespace

// What --help says (and the manual page): what the program does, how long it
// takes and how much memory it needs.
constexpr support::ProgramInfo program_info{
    "mordask", "resident memory benchmark of the vec8 copying edition",
    "Reads the process's current resident size while one large vector grows\n"
    "and is released, and around a thousand mid-sized vectors built and\n"
    "released one after another: the readings show whether released storage\n"
    "goes back to the system.\n"
    "\n"
    "Takes well under a second and a peak resident size of about 132 MiB.\n"
    "The exit status is always 0.\n"};

int main(int argc, char** argv) {
    support::handle_arguments(argc, argv, program_info);
    std::puts("=== PHYSICAL MEMORY LEAK TEST ===\n");
    std::printf("Initial physical: %.2f MB\n", resident_mb());

    large_vector();
    many_vectors();

    std::puts("\n--- RESULT ---");
    std::printf("Physical memory used: %.2f MB\n", resident_mb());
    return 0;
}
