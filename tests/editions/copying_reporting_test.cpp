// SPDX-License-Identifier: MIT
// The reporting form of the copying edition: one line per growth that cannot
// allocate, and nothing else.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <vec8/copying.hpp>
#include <vec8/vec8.h>

namespace {

using namespace vec8::copying;

// Drives growths of the copying edition that fail, are refused or succeed, and compares the
// captured standard output with the exact text expected. Failures come from records claiming far
// more elements than the few bytes they own, or from asking for a capacity no allocation can
// supply. Each capture starts before the calls it watches and ends when GetCapturedStdout takes
// the text, so captures do not overlap. A failed call hands back the storage it was given, which
// is why the failure tests destroy one record although two name the block.
TEST(CopyingReporting, FailedGrowthPrintsOneLine) {
    // Size equals capacity, so add_back has to grow. Twice SIZE_MAX / 4 still fits in size_t but
    // cannot be allocated. Just 8 bytes stand behind the claim, so the failure must come before
    // any element is copied or stored.
    Vec8_t vec{static_cast<vec8::elem_t*>(std::calloc(8, 1)), SIZE_MAX / 4, SIZE_MAX / 4};
    testing::internal::CaptureStdout();
    Vec8_t result = add_back(&vec, 'x');
    // The returned record is as full as the first one, so this call fails in the same way and
    // prints a second line.
    result = add_back(&result, 'y');
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Malloc failed and returned nullptr: Returning old vector\n"
              "Malloc failed and returned nullptr: Returning old vector\n");
    EXPECT_EQ(result.arr, vec.arr);
    EXPECT_EQ(result.size, SIZE_MAX / 4);
    // result names the same block, so destroying it as well would free the storage twice.
    destroy(&vec);
}

TEST(CopyingReporting, SuccessfulGrowthIsSilent) {
    testing::internal::CaptureStdout();
    // Created inside the capture, so output from create would be noticed too.
    Vec8_t vec = create(nullptr);
    for (int i = 0; i < 100; ++i) {
        // Capacities run 4, 8, 16, 32, 64, 128, with growths at appends 5, 9, 17, 33 and 65. The
        // assignment is required, because after a growth the old record names storage that is
        // gone.
        vec = add_back(&vec, 1);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(vec.size, 100U);
    destroy(&vec);
}

// Each failed growth of append, reserve and reserve_exact prints the line once; refusals,
// n = 0 and growths that succeed print nothing. Every call leaves the
// vector's bytes as they were unless it succeeded.
TEST(CopyingReporting, BulkOperationsPrintOnlyForFailedGrowths) {
    const std::string line = "Malloc failed and returned nullptr: Returning old vector\n";
    const vec8::elem_t byte = 'x';
    struct Case {
        const char* what;
        std::size_t size, capacity; // of a record with 16 bytes of storage
        // The second argument points to a single element, so the overflow case, which passes n =
        // 2, relies on being refused before the bytes are read.
        Vec8_t (*run)(Vec8_t*, const vec8::elem_t*);
        bool prints;
    } const cases[] = {
        {"append, cannot allocate", SIZE_MAX / 4, SIZE_MAX / 4,
         [](Vec8_t* v, const vec8::elem_t* b) { return append(v, b, 1); }, true},
        {"append, capacity would not fit", SIZE_MAX / 2 + 1, SIZE_MAX / 2 + 1,
         [](Vec8_t* v, const vec8::elem_t* b) { return append(v, b, 1); }, true},
        {"reserve, cannot allocate", 3, 16,
         [](Vec8_t* v, const vec8::elem_t*) { return reserve(v, SIZE_MAX / 4); }, true},
        {"reserve, capacity would not fit", 3, 16,
         [](Vec8_t* v, const vec8::elem_t*) { return reserve(v, SIZE_MAX); }, true},
        {"reserve_exact, cannot allocate", 3, 16,
         [](Vec8_t* v, const vec8::elem_t*) { return reserve_exact(v, SIZE_MAX / 4); }, true},
        {"reserve_exact, below the capacity", 3, 16,
         [](Vec8_t* v, const vec8::elem_t*) { return reserve_exact(v, 9); }, false},
        {"append, null bytes", 3, 16,
         [](Vec8_t* v, const vec8::elem_t*) { return append(v, nullptr, 1); }, false},
        {"append, size + n overflows", SIZE_MAX - 1, 16,
         [](Vec8_t* v, const vec8::elem_t* b) { return append(v, b, 2); }, false},
        {"append, n = 0 on a full vector", 16, 16,
         [](Vec8_t* v, const vec8::elem_t* b) { return append(v, b, 0); }, false},
        {"reserve, n = 0", 3, 16, [](Vec8_t* v, const vec8::elem_t*) { return reserve(v, 0); },
         false},
        {"reserve, below the capacity", 3, 16,
         [](Vec8_t* v, const vec8::elem_t*) { return reserve(v, 8); }, false},
        {"shrink_to_fit, size above the capacity", 40, 16,
         [](Vec8_t* v, const vec8::elem_t*) { return shrink_to_fit(v); }, false},
    };
    for (const Case& c : cases) {
        // A new block for each case, so one case cannot affect the next. Sizes such as 40 or
        // SIZE_MAX - 1 are claims beyond the 16 bytes that exist.
        Vec8_t vec{static_cast<vec8::elem_t*>(std::calloc(16, 1)), c.size, c.capacity};
        ASSERT_NE(vec.arr, nullptr);
        std::memcpy(vec.arr, "abcdefghijklmnop", 16);
        testing::internal::CaptureStdout();
        const Vec8_t result = c.run(&vec, &byte);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.prints ? line : "") << c.what;
        // Holds for the silent cases too, as none of them calls for a change of storage, size or
        // capacity.
        EXPECT_EQ(result.arr, vec.arr) << c.what;
        EXPECT_EQ(result.size, c.size) << c.what;
        EXPECT_EQ(result.capacity, c.capacity) << c.what;
        // Compares the whole block, so a stray write past a size of 3 is caught as well.
        EXPECT_EQ(std::memcmp(vec.arr, "abcdefghijklmnop", 16), 0) << c.what;
        destroy(&vec);
    }
}

// Growths and shrinks that succeed print nothing.
TEST(CopyingReporting, SuccessfulBulkOperationsAreSilent) {
    testing::internal::CaptureStdout();
    Vec8_t vec = create(nullptr);
    // Doubling from 4 reaches 1024, the first capacity of at least 1000.
    vec = reserve(&vec, 1000);
    // The source is the vector's own storage. Its first 50 bytes lie within the capacity although
    // the size is still 0.
    vec = append(&vec, vec.arr, 50);
    vec = append(&vec, vec.arr, vec.size);
    // 1024 comes down to 128, the least doubling of 4 that holds 100 elements.
    vec = shrink_to_fit(&vec);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(vec.size, 100U);
    EXPECT_EQ(vec.capacity, 128U);
    destroy(&vec);
}

// The C functions are the same library: the same line, from the same growths.
TEST(CopyingReporting, CInterfaceReportsAlike) {
    Vec8_t vec{static_cast<vec8::elem_t*>(std::calloc(8, 1)), SIZE_MAX / 4, SIZE_MAX / 4};
    const vec8::elem_t byte = 1;
    testing::internal::CaptureStdout();
    Vec8_t result = vec8_copying_add_back(&vec, 'x');
    result = vec8_copying_append(&result, &byte, 1);
    result = vec8_copying_reserve(&result, SIZE_MAX);
    result = vec8_copying_reserve_exact(&result, SIZE_MAX);
    // Size equals capacity here, so there is nothing to give back and no line: five calls, four
    // lines.
    result = vec8_copying_shrink_to_fit(&result);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Malloc failed and returned nullptr: Returning old vector\n"
              "Malloc failed and returned nullptr: Returning old vector\n"
              "Malloc failed and returned nullptr: Returning old vector\n"
              "Malloc failed and returned nullptr: Returning old vector\n");
    EXPECT_EQ(result.arr, vec.arr);
    EXPECT_EQ(result.size, SIZE_MAX / 4);
    destroy(&vec);
}

} // namespace
