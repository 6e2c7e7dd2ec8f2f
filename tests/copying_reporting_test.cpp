// The reporting form of the copying edition: one line per growth that cannot
// allocate, and nothing else.
#include <cstdint>
#include <cstdlib>

#include <gtest/gtest.h>
#include <vec8/copying.hpp>

namespace {

using namespace vec8::copying;

TEST(CopyingReporting, FailedGrowthPrintsOneLine) {
    // Size equals capacity, so the next append must grow; doubling gives about SIZE_MAX / 2, which
    // does not wrap but which no allocator can serve.
    Vec8_t vec{static_cast<vec8::elem_t*>(std::calloc(8, 1)), SIZE_MAX / 4, SIZE_MAX / 4};
    testing::internal::CaptureStdout();
    Vec8_t result = add_back(&vec, 'x');
    // The failed call handed back the old, still full record, so this append fails too and prints
    // the second line.
    result = add_back(&result, 'y');
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Malloc failed and returned nullptr: Returning old vector\n"
              "Malloc failed and returned nullptr: Returning old vector\n");
    EXPECT_EQ(result.arr, vec.arr);
    EXPECT_EQ(result.size, SIZE_MAX / 4);
    // Frees result's storage as well, since both records name one block.
    destroy(&vec);
}

TEST(CopyingReporting, SuccessfulGrowthIsSilent) {
    testing::internal::CaptureStdout();
    Vec8_t vec = create(nullptr);
    for (int i = 0; i < 100; ++i) {
        // Five growths happen here, from capacity 4 to 128, each returning a new record that must
        // replace vec.
        vec = add_back(&vec, 1);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(vec.size, 100U);
    destroy(&vec);
}

} // namespace
