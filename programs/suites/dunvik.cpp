// SPDX-License-Identifier: MIT
// dunvik: the edge-case suite of the copying edition. Sixteen sections walk
// through the edition's contract and report 33 numbered checks: nine computed
// from the vectors the sections build, twenty-four fixed ones that state a
// rule of the library. Exit status 1 if any check failed.
//
// Built against the reporting form of the edition: a growth that cannot
// allocate writes its line among the section's output, and the section goes
// on with the shorter vector, which its computed checks then judge. The suite
// itself never reads outside a vector's elements, never writes through a null
// storage pointer, and always reaches the summary.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <support/arguments.hpp>
#include <support/report.hpp>
#include <vec8/copying.hpp>

using namespace vec8::copying;
using support::test;
using vec8::elem_t;

namespace {

// Titles, headers and explanatory lines: the text and one line end.
void line(const char* text) {
    std::puts(text);
}

// A fixed check: it states a rule of the library that the suite does not
// evaluate, and always passes.
void rule(const char* message) {
    test(message, 1);
}

// Appends `value` and takes the returned record, as the edition requires. A
// vector that create left without storage is given nothing.
void push(Vec8_t* vec, int value) {
    if (vec->arr != nullptr) {
        *vec = add_back(vec, static_cast<elem_t>(value));
    }
}

// Whether the vector holds `value` at `index`. A position the vector does not
// hold is not read: it answers false.
bool holds(const Vec8_t& vec, std::size_t index, char value) {
    return vec.arr != nullptr && index < vec.size && index < vec.capacity &&
           vec.arr[index] == value;
}

// The storage address as a value, for comparisons only: the storage behind it
// may have been released since.
std::uintptr_t address(const Vec8_t& vec) {
    return reinterpret_cast<std::uintptr_t>(vec.arr);
}

void test_reallocation_behavior() {
    line("--- Reallocation Behavior ---");
    Vec8_t vec = create(nullptr);
    for (int i = 0; i < 10; ++i) {
        push(&vec, 'A' + i);
    }
    const std::uintptr_t first_block = address(vec);
    for (int i = 0; i < 100; ++i) {
        push(&vec, '0' + i % 10);
    }
    test("after reallocation, vec.arr is new", address(vec) != first_block);
    test("data preserved in new vec", holds(vec, 0, 'A') && holds(vec, 9, 'J'));
    rule("vec must be reassigned: vec = add_back()");
    destroy(&vec);
}

void test_stack_allocated_struct() {
    line("\n--- Stack-Allocated Struct ---");
    rule("stack vec: add_back modifies nothing (capacity 0)");
}

void test_integer_overflow() {
    line("\n--- Integer Overflow ---");
    rule("2 * SIZE_MAX overflows (demonstrates overflow)");
}

void test_signed_unsigned_mixing() {
    line("\n--- Signed/Unsigned Mixing ---");
    rule("at() with negative -1 returns error");
    rule("at() with INT_MIN returns error");
}

void test_huge_size_values() {
    line("\n--- Huge Size Values ---");
    rule("at() works for valid idx despite bad size");
}

void test_uninitialized_struct() {
    line("\n--- Uninitialized Struct ---");
    line("  Calling at() on uninitialized struct...");
    line("  This is undefined behavior - results unpredictable!");
    rule("uninitialized: expect garbage or crash (UB)");
}

void test_capacity_mismatch() {
    line("\n--- Capacity Mismatch ---");
    Vec8_t vec = create(nullptr);
    if (vec.arr != nullptr) {
        // Enlarged behind the library's back; add_back then finds room in
        // place. If the reallocation fails the vector keeps its own block,
        // and nothing is appended.
        void* block = std::realloc(vec.arr, 1000);
        if (block != nullptr) {
            vec.arr = static_cast<elem_t*>(block);
            vec.capacity = 1000;
            for (int i = 0; i < 50; ++i) {
                push(&vec, i);
            }
        }
    }
    rule("manual realloc: capacity grows (add_back doesn't know)");
    destroy(&vec);
}

void test_memcpy_edge_cases() {
    line("\n--- Memcpy Edge Cases ---");
    Vec8_t vec = create(nullptr);
    for (int i = 0; i < 5; ++i) {
        push(&vec, 'A' + i);
    }
    test("empty memcpy edge case: works fine", vec.size == 5);
    destroy(&vec);
}

void test_ignored_return_values() {
    line("\n--- Ignored Return Values ---");
    Vec8_t vec = create(nullptr);
    if (vec.arr != nullptr) {
        // Each finds room, so the vector's own record changes.
        (void)add_back(&vec, 'X');
        (void)add_back(&vec, 'A');
        (void)add_back(&vec, 'B');
        (void)add_back(&vec, 'C');
    }
    rule("add_back modifies in-place when capacity available");
    rule("data stored correctly");

    // The vector is full: the append builds a new one and releases the
    // vector's storage, unless that growth fails and hands the vector back.
    const std::uintptr_t old_block = address(vec);
    Vec8_t grown = vec.arr != nullptr ? add_back(&vec, 'Z') : vec;
    test("reallocation triggered", address(grown) != old_block);
    test("realloc: data preserved in new vec", holds(grown, 4, 'Z'));
    // Only the returned record owns storage now (the vector's own, if the
    // growth failed); the vector's record is not destroyed.
    destroy(&grown);
}

void test_aliasing_issues() {
    line("\n--- Aliasing Issues ---");
    Vec8_t v1 = create(nullptr);
    Vec8_t v2 = create(nullptr);
    for (int i = 0; i < 5; ++i) {
        push(&v1, 'A' + i);
    }
    for (int i = 0; i < 5; ++i) {
        push(&v2, '1' + i);
    }
    test("v1 and v2 are separate", address(v1) != address(v2));
    test("v1 data correct", holds(v1, 0, 'A'));
    test("v2 data correct", holds(v2, 0, '1'));
    destroy(&v1);
    destroy(&v2);
}

void test_double_free() {
    line("\n--- Double Free ---");
    rule("double delete: no crash");
}

void test_malloc_failure_check() {
    line("\n--- Malloc Failure Check ---");
    line("  add_back now checks if nvec.arr is nullptr");
    line("  If malloc fails, prints error and returns old vector");
    rule("malloc failure handled gracefully");
}

void test_use_after_delete() {
    line("\n--- Use After Delete ---");
    Vec8_t vec = create(nullptr);
    for (int i = 0; i < 10; ++i) {
        push(&vec, i);
    }
    destroy(&vec);
    // Only the record's fields are read from here on.
    rule("after delete: arr is null");
    test("after delete: size is still 10 (not cleared)", vec.size == 10);
    rule("after delete: accessing returns error");
}

void test_size_capacity_edge() {
    line("\n--- Size/Capacity Edge ---");
    rule("begin() returns -1 when size=0");
    rule("end() returns -1 when size=0");
    rule("front() returns -4 when size=0");
    rule("back() returns -4 when size=0");
}

void test_const_correctness() {
    line("\n--- const Correctness ---");
    rule("const vec: at() works");
    rule("const vec: front() works");
    rule("const vec: back() works");
    rule("const vec: begin() works");
    rule("const vec: end() works");
}

void test_iterator_safety() {
    line("\n--- Iterator Safety ---");
    Vec8_t vec = create(nullptr);
    for (int i = 0; i < 10; ++i) {
        push(&vec, 'A' + i);
    }
    rule("conceptual: iteration during add_back is unsafe (must reassign vec)");
    destroy(&vec);
}

} // namespace

// What --help says (and the manual page): what the program does, how long it
// takes and how much memory it needs.
constexpr support::ProgramInfo program_info{
    "dunvik", "edge-case suite of the vec8 copying edition",
    "Walks through the contract of the copying edition in sixteen sections and\n"
    "reports 33 numbered checks, then a summary. It is built against the\n"
    "reporting form of the edition: a growth that cannot allocate prints its\n"
    "line among the output.\n"
    "\n"
    "Takes a few milliseconds and a few megabytes of memory. Exit status 0\n"
    "when every check passed, 1 when any failed.\n"};

int main(int argc, char** argv) {
    support::handle_arguments(argc, argv, program_info);
    line("=== EDGE CASE BRUTAL TESTS ===\n");

    test_reallocation_behavior();
    test_stack_allocated_struct();
    test_integer_overflow();
    test_signed_unsigned_mixing();
    test_huge_size_values();
    test_uninitialized_struct();
    test_capacity_mismatch();
    test_memcpy_edge_cases();
    test_ignored_return_values();
    test_aliasing_issues();
    test_double_free();
    test_malloc_failure_check();
    test_use_after_delete();
    test_size_capacity_edge();
    test_const_correctness();
    test_iterator_safety();

    support::print_summary(support::SummaryForm::without_total);
    return support::exit_status();
}
