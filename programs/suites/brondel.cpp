// SPDX-License-Identifier: MIT
// brondel: the basic erase check of the in-place edition. Four tests of erase
// by index and by range, two of them listing the vector before and after, one
// dumping the raw storage bytes. The first assertion that fails ends the
// program; exit status 0 after the last test.
//
// The locals are called vec and res because a failed assertion reports its
// expression text, and these texts are the names of the checks.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <support/arguments.hpp>
#include <support/live_assert.hpp>
#include <vec8/inplace.hpp>

using namespace vec8::inplace;

namespace {

// Appends 'a' + i (letters) or i % 256 (bytes) for the positions 0 .. n - 1.
// The in-place edition updates `vec` itself.
void append_letters(Vec8_t* vec, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) {
        add_back(vec, static_cast<vec8::elem_t>('a' + i));
    }
}

void append_bytes(Vec8_t* vec, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) {
        add_back(vec, static_cast<vec8::elem_t>(i % 256));
    }
}

// One line: the label, each element as a character and a blank, the size.
void print_listing(const char* label, const Vec8_t* vec) {
    std::printf("%s", label);
    for (std::int32_t i = 0; static_cast<std::size_t>(i) < vec->size; ++i) {
        std::printf("%c ", vec->arr[i]);
    }
    std::printf("(size=%zu)\n", vec->size);
}

void test_single_erase() {
    std::printf("=== Testing Single Erase ===\n");
    Vec8_t vec = create(nullptr);
    append_letters(&vec, 10);
    print_listing("Before: ", &vec);
    erase(&vec, 2);
    print_listing("After erase(2): ", &vec);
    assert(vec.size == 9);
    assert(vec.arr[0] == 'a');
    assert(vec.arr[1] == 'b');
    assert(vec.arr[2] == 'd');
    std::printf("Single erase: PASS\n\n");
    destroy(&vec);
}

void test_single_erase_large() {
    std::printf("=== Testing Single Erase (100k elements) ===\n");
    Vec8_t vec = create(nullptr);
    append_bytes(&vec, 100000);
    erase(&vec, 0);
    assert(vec.size == 99999);
    assert(vec.arr[0] == 1);
    erase(&vec, 50000);
    assert(vec.size == 99998);
    std::printf("Large single erase: PASS\n\n");
    destroy(&vec);
}

void test_range_erase() {
    std::printf("=== Testing Range Erase (exclusive end) ===\n");
    Vec8_t vec = create(nullptr);
    append_letters(&vec, 10);
    print_listing("Before: ", &vec);
    erase(&vec, 2, 4);
    print_listing("After erase(2,4): ", &vec);
    assert(vec.size == 8);
    assert(vec.arr[0] == 'a');
    assert(vec.arr[1] == 'b');
    assert(vec.arr[2] == 'e');
    // Ten storage bytes whatever the size: past the eight elements lie the
    // two slots the removal vacated. A vector that passed the assertions has
    // its 1024 bytes of storage, so all ten are inside it.
    std::printf("Raw array: ");
    for (std::size_t i = 0; i < 10 && i < vec.capacity; ++i) {
        std::printf("%c", vec.arr[i] == 0 ? '0' : vec.arr[i]);
    }
    std::printf("\n");
    destroy(&vec);
}

void test_range_erase_to_end() {
    std::printf("=== Testing Range Erase to End ===\n");
    Vec8_t vec = create(nullptr);
    append_letters(&vec, 10);
    const Vec8_t* res = erase(&vec, 2, 10);
    assert(res != nullptr);
    assert(vec.size == 2);
    assert(vec.arr[0] == 'a');
    assert(vec.arr[1] == 'b');
    std::printf("Erase to end: PASS\n\n");
    destroy(&vec);
}

} // namespace

// What --help says (and the manual page): what the program does, how long it
// takes and how much memory it needs.
constexpr support::ProgramInfo program_info{
    "brondel", "basic erase check of the vec8 in-place edition",
    "Runs 4 assertion-based tests of erase by index and by range, two of them\n"
    "listing the vector before and after, one dumping the raw storage bytes.\n"
    "The first assertion that fails reports its expression and ends the\n"
    "program.\n"
    "\n"
    "Takes a few milliseconds and a few megabytes of memory. Exit status 0\n"
    "after the last test; a failed assertion aborts the program.\n"};

int main(int argc, char** argv) {
    support::handle_arguments(argc, argv, program_info);
    support::keep_lines_on_abort();
    test_single_erase();
    test_single_erase_large();
    test_range_erase();
    test_range_erase_to_end();
    std::printf("All tests completed.\n");
    return 0;
}
