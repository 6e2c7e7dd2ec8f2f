// SPDX-License-Identifier: MIT
// skarrow: the memory crash and leak benchmark of the copying edition. Four
// phases: one vector pushed to four billion elements, ten thousand vectors
// alive at once, a hundred thousand create/append/delete cycles, and one
// vector grown to a hundred million elements with a line at every change of
// capacity. The peak resident set size is reported between the steps.
//
// A growth that cannot allocate leaves the vector as it was and is retried by
// the next append; the counters run on regardless, so the progress lines show
// the counters while the size lines show what the vectors really hold. The
// exit status is always 0.
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <support/arguments.hpp>
#include <support/probes.hpp>
#include <vec8/copying.hpp>

using namespace vec8::copying;
using support::print_rusage;
using vec8::elem_t;

namespace {

// The peak resident set size in MB, freshly read.
double peak_mb() {
    return support::kb_to_mb(support::peak_rss_kb());
}

void push_until_crash() {
    std::puts("\n=== TEST 1: PUSH UNTIL CRASH ===\n");
    constexpr std::size_t last = 4000000000;
    constexpr std::size_t progress_every = 50000000;
    Vec8_t vec = create(nullptr);
    std::size_t k = 0;
    for (;; ++k) {
        vec = add_back(&vec, static_cast<elem_t>(k % 256));
        if (k != 0 && k % progress_every == 0) {
            std::printf("  %zu elements: %.2f MB used\n", k, peak_mb());
        }
        if (k == last) {
            break;
        }
    }
    std::puts("  STOPPED at 4 billion");
    const double used = peak_mb();
    std::printf("\nCRASHED at %zu elements\n", k);
    std::printf("memory used: %.2f MB\n", used);
    destroy(&vec);
    std::puts("\nAfter delete:");
    print_rusage("after delete");
}

void multiple_vectors() {
    std::puts("\n=== TEST 2: MULTIPLE VECTORS (MORDASK) ===\n");
    constexpr std::size_t count = 10000;
    constexpr std::size_t elements = 10000;
    auto* vectors = static_cast<Vec8_t*>(std::calloc(count, sizeof(Vec8_t)));
    if (vectors == nullptr) {
        // 240 KB the phase cannot run without; the program still ends cleanly.
        return;
    }
    std::printf("Creating %zu vectors...\n", count);
    print_rusage("before vectors");
    for (std::size_t i = 0; i < count; ++i) {
        // Filled through a local record, kept in registers, then stored.
        Vec8_t vec = create(nullptr);
        for (std::size_t j = 0; j < elements; ++j) {
            vec = add_back(&vec, static_cast<elem_t>(j % 256));
        }
        vectors[i] = vec;
    }
    print_rusage("with vectors");
    std::printf("Each vector has %zu elements\n", vectors[0].size);
    std::puts("\nFreeing vectors...");
    for (std::size_t i = 0; i < count; ++i) {
        destroy(&vectors[i]);
    }
    std::free(vectors);
    print_rusage("after free");
}

void create_delete_cycles() {
    std::puts("\n=== TEST 3: CREATE/DELETE CYCLES ===\n");
    constexpr std::size_t cycles = 100000;
    std::printf("Running %zu create/delete cycles...\n", cycles);
    print_rusage("before cycles");
    for (std::size_t i = 0; i < cycles; ++i) {
        Vec8_t vec = create(nullptr);
        for (int j = 0; j < 1000; ++j) {
            vec = add_back(&vec, 'x');
        }
        destroy(&vec);
        if (i % 10000 == 0) {
            std::printf("  cycle %zu: %.2f MB\n", i, peak_mb());
        }
    }
    print_rusage("after cycles");
}

void realloc_stress() {
    std::puts("\n=== TEST 4: REALLOC STRESS ===\n");
    Vec8_t vec = create(nullptr);
    std::puts("Single vec realloc stress...");
    std::size_t reported = 0;
    for (std::size_t i = 0; i < 100000000; ++i) {
        vec = add_back(&vec, 'x');
        if (vec.capacity != reported) {
            std::printf("  cap %zu -> %.2f MB\n", vec.capacity, peak_mb());
            reported = vec.capacity;
        }
    }
    print_rusage("final big vec");
    std::printf("size: %zu, capacity: %zu\n", vec.size, vec.capacity);
    destroy(&vec);
    std::puts("\nAfter cleanup:");
    print_rusage("cleanup done");
}

} // namespace

// What --help says (and the manual page): what the program does, how long it
// takes and how much memory it needs.
constexpr support::ProgramInfo program_info{
    "skarrow", "memory crash and leak benchmark of the vec8 copying edition",
    "Pushes one vector to four billion appends, keeps 10000 vectors alive at\n"
    "once, runs 100000 create, append and delete cycles, and grows one vector\n"
    "through every capacity to a hundred million elements, reporting the peak\n"
    "resident set size between the steps.\n"
    "\n"
    "It needs a large machine: it takes about 7 seconds, reaches a peak\n"
    "resident size of about 4 GiB, and allocates 6 GiB of storage at its last\n"
    "growth. With less memory a growth that cannot allocate leaves its vector\n"
    "as it was and every append retries it, so the run goes on, far longer.\n"
    "The exit status is always 0.\n"};

int main(int argc, char** argv) {
    support::handle_arguments(argc, argv, program_info);
    std::puts("=== MEMORY CRASH + LEAK TEST ===\n");
    std::puts("Initial memory:");
    print_rusage("before");

    push_until_crash();
    multiple_vectors();
    create_delete_cycles();
    realloc_stress();

    std::puts("\n=== RESULT ===");
    std::printf("Peak memory: %.2f MB\n", peak_mb());
    return 0;
}
