// SPDX-License-Identifier: MIT
// quorrin: the erase stress suite of the in-place edition. Fifteen tests of
// erase by index and by range, from small cases with known contents to a
// million elements and randomised rounds. The first assertion that fails ends
// the program; exit status 0 after the closing banner.
//
// The locals are called vec, vec2, res and i because a failed assertion
// reports its expression text, and these texts are the names of the checks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <support/arguments.hpp>
#include <support/live_assert.hpp>
#include <vec8/inplace.hpp>

using namespace vec8::inplace;

namespace {

// How the elements of a vector are made from their positions.
enum class Fill {
    // The tests use this for at most ten elements, so the contents run from 'a' to 'j' and can be
    // checked by hand.
    letters,  // 'a' + i
    // The value repeats after 256 positions: position 255 holds 255 and position 256 holds 0
    // again.
    bytes,    // i % 256
    // The value is never zero and repeats after 26 positions, so position 27 holds 'b'.
    alphabet, // i % 26 + 'a'
    random,   // rand() % 256, one draw per element
};

// Only the position decides the value, except for `random`, which ignores `i` and advances the
// shared rand sequence by one draw.
std::int32_t fill_value(Fill fill, std::int32_t i) {
    switch (fill) {
    case Fill::letters:
        return 'a' + i;
    case Fill::bytes:
        return i % 256;
    case Fill::alphabet:
        return i % 26 + 'a';
    // Leaves the switch for the draw below it, so that the function ends in a return whatever
    // `fill` holds.
    case Fill::random:
        break;
    }
    return std::rand() % 256;
}

// Appends the values of `fill` for the positions 0 .. n - 1. The in-place
// edition updates `vec` itself; the copy add_back returns is not needed.
void append_fill(Vec8_t* vec, std::int32_t n, Fill fill) {
    for (std::int32_t i = 0; i < n; ++i) {
        add_back(vec, static_cast<vec8::elem_t>(fill_value(fill, i)));
    }
}

// Reads every held element once, without examining it.
void read_all(const Vec8_t* vec) {
    // Each store to a volatile object has to be carried out, so the compiler cannot drop the loop
    // and with it the reads.
    volatile vec8::elem_t sink = 0;
    for (std::size_t i = 0; i < vec->size; ++i) {
        sink = vec->arr[i];
    }
    (void)sink;
}

// The remainder of one draw by a divisor that depends on the size.
std::size_t draw_below(std::size_t bound) {
    // `bound` must not be 0, since a remainder by zero is undefined. The loop conditions of both
    // callers see to that before they draw.
    return static_cast<std::size_t>(std::rand()) % bound;
}

void print_vec(const Vec8_t* vec) {
    // The signed index is widened for the comparison because `size` is unsigned. An empty vector
    // prints the size alone.
    for (std::int32_t i = 0; static_cast<std::size_t>(i) < vec->size; ++i) {
        std::printf("%c ", vec->arr[i]);
    }
    std::printf("(size=%zu)\n", vec->size);
}

void test_single_erase_basic() {
    std::printf("Test: Single erase basic\n");
    Vec8_t vec = create(nullptr);
    append_fill(&vec, 10, Fill::letters);
    // Removes 'c'. The seven letters behind it move down one place, so 'd' goes from 3 to 2 and
    // 'j' from 9 to 8.
    erase(&vec, 2);
    assert(vec.size == 9);
    assert(vec.arr[0] == 'a');
    assert(vec.arr[1] == 'b');
    assert(vec.arr[2] == 'd');
    assert(vec.arr[8] == 'j');
    std::printf("PASS\n\n");
    destroy(&vec);
}

void test_single_erase_boundaries() {
    std::printf("Test: Single erase at boundaries\n");
    Vec8_t vec = create(nullptr);
    append_fill(&vec, 5, Fill::letters);
    erase(&vec, 0);
    assert(vec.size == 4);
    assert(vec.arr[0] == 'b');
    std::printf("Erase first: PASS\n");
    destroy(&vec);

    // The record is used again only after its storage was released; create then gives it a new
    // start, so the second case does not depend on the first.
    vec = create(nullptr);
    append_fill(&vec, 5, Fill::letters);
    // Index 4 is the last of five, so no element has to move and 'd' stays at 3.
    erase(&vec, 4);
    assert(vec.size == 4);
    assert(vec.arr[3] == 'd');
    std::printf("Erase last: PASS\n");
    destroy(&vec);
    std::printf("\n");
}

void test_single_erase_invalid() {
    std::printf("Test: Single erase invalid inputs\n");
    Vec8_t vec = create(nullptr);
    append_fill(&vec, 5, Fill::letters);
    // A refusal is a null return. The calls stand inside the assertions, so they run only as long
    // as `assert` evaluates its expression in the build at hand.
    assert(erase(&vec, -1) == nullptr);
    assert(erase(&vec, 10) == nullptr);
    // The index equals the size. This is the nearest one to refuse, as five elements have the
    // indexes 0 to 4.
    assert(erase(&vec, 5) == nullptr);
    assert(erase(nullptr, 0) == nullptr);
    // A hand-made record without storage; it owns nothing to release.
    Vec8_t vec2{nullptr, 0, 0};
    assert(erase(&vec2, 0) == nullptr);
    std::printf("PASS\n\n");
    destroy(&vec);
}

void test_range_erase_basic() {
    std::printf("Test: Range erase basic\n");
    Vec8_t vec = create(nullptr);
    append_fill(&vec, 10, Fill::letters);
    // The end is exclusive: indexes 2 and 3 go, which are 'c' and 'd'. So 'e' moves from 4 to 2
    // and 'j' from 9 to 7, leaving eight elements.
    erase(&vec, 2, 4);
    std::printf("After erase(2,4): ");
    print_vec(&vec);
    assert(vec.size == 8);
    assert(vec.arr[0] == 'a');
    assert(vec.arr[1] == 'b');
    assert(vec.arr[2] == 'e');
    assert(vec.arr[7] == 'j');
    // No letter is zero, so a zero among the held elements would mean that the removal had cleared
    // a slot it should have kept.
    for (std::int32_t i = 0; static_cast<std::size_t>(i) < vec.size; ++i) {
        assert(vec.arr[i] != 0);
    }
    std::printf("PASS\n\n");
    destroy(&vec);
}

void test_range_erase_zeroing_fixed() {
    std::printf("Test: Range erase zeroing verification\n");
    Vec8_t vec = create(nullptr);
    append_fill(&vec, 10, Fill::letters);
    erase(&vec, 2, 4);
    std::printf("After erase(2,4): ");
    print_vec(&vec);
    for (std::int32_t i = 0; static_cast<std::size_t>(i) < vec.size; ++i) {
        assert(vec.arr[i] != 0);
    }
    std::printf("Zeroing verification: ");
    bool pass = true;
    for (std::int32_t i = 0; static_cast<std::size_t>(i) < vec.size; ++i) {
        if (vec.arr[i] == 0) {
            std::printf("BUG: arr[%d] is zero but should be valid! ", i);
            pass = false;
        }
    }
    if (pass) {
        std::printf("PASS");
    }
    std::printf("\n\n");
    destroy(&vec);
}

void test_range_erase_to_end() {
    std::printf("Test: Range erase to end\n");
    Vec8_t vec = create(nullptr);
    append_fill(&vec, 10, Fill::letters);
    // An end equal to the size is valid because it is exclusive. Nothing lies behind the range, so
    // no element moves and the first two remain.
    const Vec8_t* res = erase(&vec, 2, 10);
    assert(res != nullptr);
    assert(vec.size == 2);
    assert(vec.arr[0] == 'a');
    assert(vec.arr[1] == 'b');
    std::printf("PASS\n\n");
    destroy(&vec);
}

void test_range_erase_invalid() {
    std::printf("Test: Range erase invalid inputs\n");
    Vec8_t vec = create(nullptr);
    append_fill(&vec, 5, Fill::letters);
    // Four refusals follow: a negative start, an end before the start, an empty range and a null
    // vector. The empty range (2, 2) counts as an invalid argument, not as a removal of nothing.
    assert(erase(&vec, -1, 3) == nullptr);
    assert(erase(&vec, 3, 2) == nullptr);
    assert(erase(&vec, 2, 2) == nullptr);
    assert(erase(nullptr, 0, 1) == nullptr);
    std::printf("PASS\n\n");
    destroy(&vec);
}

void test_large_single_erase() {
    std::printf("Test: Large vector single erase (100k elements)\n");
    Vec8_t vec = create(nullptr);
    append_fill(&vec, 100000, Fill::bytes);
    // The longest possible move for this vector: 99999 elements shift down one place, and the 1
    // from position 1 arrives at 0.
    erase(&vec, 0);
    assert(vec.size == 99999);
    assert(vec.arr[0] == 1);
    erase(&vec, 50000);
    assert(vec.size == 99998);
    std::printf("PASS\n\n");
    destroy(&vec);
}

void test_large_range_erase() {
    std::printf("Test: Large vector range erase (100k elements, erase 10k)\n");
    Vec8_t vec = create(nullptr);
    append_fill(&vec, 100000, Fill::bytes);
    erase(&vec, 10000, 20000);
    assert(vec.size == 90000);
    // The element from position 20000 closes the gap at 10000. Its value is 20000 % 256 = 32,
    // because 78 * 256 = 19968.
    assert(vec.arr[10000] == (char)(20000 % 256));
    std::printf("PASS\n\n");
    destroy(&vec);
}

void test_repeated_single_erase() {
    std::printf("Test: Repeated single erasures until empty\n");
    Vec8_t vec = create(nullptr);
    append_fill(&vec, 100, Fill::alphabet);
    // The number of removals is fixed before the first one.
    const std::size_t count = vec.size;
    // Comparing with the live size would stop halfway: after 50 removals both `k` and the size
    // would be 50. With the saved count, index 0 is valid in each of the 100 passes.
    for (std::int32_t k = 0; static_cast<std::size_t>(k) < count; ++k) {
        erase(&vec, 0);
    }
    assert(vec.size == 0);
    std::printf("PASS\n\n");
    destroy(&vec);
}

void test_random_erasures() {
    std::printf("Test: Random erasures (1000 rounds)\n");
    // Lengths, contents, number of removals and positions all come from this one sequence, so an
    // added or dropped draw changes everything after it.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    for (int round = 0; round < 1000; ++round) {
        Vec8_t vec = create(nullptr);
        append_fill(&vec, std::rand() % 1000 + 10, Fill::random);
        const int planned = std::rand() % 50;
        // A vector starts with 10 to 1009 elements and up to 49 removals are planned, so a short
        // one can run empty. The size test ends the round then and keeps the divisor in draw_below
        // above zero.
        for (int k = 0; k < planned && vec.size > 0; ++k) {
            erase(&vec, static_cast<std::int32_t>(draw_below(vec.size)));
        }
        read_all(&vec);
        destroy(&vec);
    }
    std::printf("PASS\n\n");
}

void test_random_range_erasures() {
    std::printf("Test: Random range erasures (1000 rounds)\n");
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    for (int round = 0; round < 1000; ++round) {
        Vec8_t vec = create(nullptr);
        append_fill(&vec, std::rand() % 1000 + 10, Fill::random);
        const int planned = std::rand() % 20;
        for (int k = 0; k < planned && vec.size > 1; ++k) {
            // With more than one element the divisor is at least 1, and `start` falls in 0 .. size
            // - 2. For size 10 that is 0 to 8.
            const std::size_t start = draw_below(vec.size - 1);
            // Adding 1 makes the range hold at least one element. For size 10 and start 8 the draw
            // is 0 or 1, so the end is 9 or 10, and 10 removes the tail.
            std::size_t end = start + draw_below(vec.size - start) + 1;
            if (end > vec.size) {
                end = vec.size;
            }
            erase(&vec, static_cast<std::int32_t>(start), static_cast<std::int32_t>(end));
        }
        read_all(&vec);
        destroy(&vec);
    }
    std::printf("PASS\n\n");
}

void test_erase_all_single() {
    std::printf("Test: Erase all elements one by one\n");
    Vec8_t vec = create(nullptr);
    append_fill(&vec, 1000, Fill::alphabet);
    // Here the live size controls the loop, so it ends only because each removal at index 0
    // shortens the vector.
    while (vec.size > 0) {
        erase(&vec, 0);
    }
    assert(vec.size == 0);
    std::printf("PASS\n\n");
    destroy(&vec);
}

void test_erase_all_range() {
    std::printf("Test: Erase all elements with range erase\n");
    Vec8_t vec = create(nullptr);
    append_fill(&vec, 1000, Fill::alphabet);
    // The size is read before the call, so the range is 0 to 1000 and covers the whole vector.
    erase(&vec, 0, static_cast<std::int32_t>(vec.size));
    assert(vec.size == 0);
    std::printf("PASS\n\n");
    destroy(&vec);
}

void test_memory_stress() {
    std::printf("Test: Memory stress - large vector, repeated middle erasure\n");
    Vec8_t vec = create(nullptr);
    append_fill(&vec, 1000000, Fill::bytes);
    std::printf("  Created vector with %zu elements\n", vec.size);
    // Half the size, rounded down, is a valid index for any vector that is not empty; a single
    // element gives 0. The first pass removes index 500000 and moves the 499999 elements behind
    // it.
    for (int k = 0; k < 10000 && vec.size > 0; ++k) {
        erase(&vec, static_cast<std::int32_t>(vec.size / 2));
    }
    std::printf("  After 10k middle erasures, size = %zu\n", vec.size);
    destroy(&vec);
    std::printf("PASS\n\n");
}

} // namespace

// What --help says (and the manual page): what the program does, how long it
// takes and how much memory it needs.
constexpr support::ProgramInfo program_info{
    "quorrin", "erase stress suite of the vec8 in-place edition",
    "Runs 15 assertion-based tests of erase by index and by range, from small\n"
    "cases with known contents to a million elements; two of them are 1000\n"
    "random rounds each, seeded from the clock. The first assertion that fails\n"
    "reports its expression and ends the program.\n"
    "\n"
    "Takes well under a second and a few megabytes of memory. Exit status 0\n"
    "after the closing banner; a failed assertion aborts the program.\n"};

int main(int argc, char** argv) {
    support::handle_arguments(argc, argv, program_info);
    // An abort need not flush the stdio buffers, which is why this call stands ahead of the first
    // printf.
    support::keep_lines_on_abort();
    std::printf("=== QUORRIN SUITE ===\n\n");

    // Each test creates and releases its own vectors, so none relies on the contents another one
    // left.
    test_single_erase_basic();
    test_single_erase_boundaries();
    test_single_erase_invalid();
    test_range_erase_basic();
    test_range_erase_zeroing_fixed();
    test_range_erase_to_end();
    test_range_erase_invalid();
    test_large_single_erase();
    test_large_range_erase();
    test_repeated_single_erase();
    test_random_erasures();
    test_random_range_erasures();
    test_erase_all_single();
    test_erase_all_range();
    test_memory_stress();

    std::printf("=== ALL TESTS COMPLETED ===\n");
    return 0;
}
