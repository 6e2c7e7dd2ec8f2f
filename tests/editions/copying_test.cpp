// SPDX-License-Identifier: MIT
// What only the copying edition (silent form) does: growth by a new vector and
// the caller's rule "vec = add_back()", also from hand-made records. What both
// editions share is in edition_test.cpp.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>
#include <vec8/copying.hpp>

#include "test_support.hpp"

namespace {

using namespace vec8::copying;
using vec8::elem_t;
using namespace vec8::test_support;

// A source whose capacity's double does not fit gives a record without storage
// (in place only the source's size counts).
TEST(CopyingCreate, FromSourceWhoseDoubleDoesNotFit) {
    const Vec8_t huge{nullptr, 1, SIZE_MAX / 2 + 1};
    const Vec8_t none = create(&huge);
    EXPECT_EQ(none.arr, nullptr);
    EXPECT_EQ(none.capacity, 0U);
}

// Appending 'A' to 'J': storage moves at appends 5 and 9 only.
TEST(CopyingAddBack, WorkedExample) {
    Vec8_t vec = create(nullptr);
    const elem_t* storage = vec.arr;
    int moves = 0;
    for (char c = 'A'; c <= 'J'; ++c) {
        vec = add_back(&vec, static_cast<elem_t>(c));
        if (vec.arr != storage) {
            ++moves;
            storage = vec.arr;
        }
    }
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(vec.size, 10U);
    EXPECT_EQ(vec.capacity, 16U);
    EXPECT_EQ(held(vec), "ABCDEFGHIJ");
    destroy(&vec);
}

// A growth returns the new vector and leaves the caller's record as it was.
TEST(CopyingAddBack, GrowthReturnsNewRecordAndLeavesOldOne) {
    Vec8_t vec = create(nullptr);
    for (const char c : std::string("XABC")) {
        (void)add_back(&vec, static_cast<elem_t>(c)); // room left: updates vec itself
    }
    ASSERT_EQ(vec.size, 4U);
    Vec8_t grown = add_back(&vec, 'Z');
    EXPECT_NE(grown.arr, vec.arr);
    EXPECT_EQ(vec.size, 4U);
    EXPECT_EQ(vec.capacity, 4U);
    EXPECT_EQ(grown.size, 5U);
    EXPECT_EQ(grown.capacity, 8U);
    EXPECT_EQ(held(grown), "XABCZ");
    EXPECT_TRUE(zero_between(grown, 5, 8));
    destroy(&grown); // vec's storage went with the growth
}

// A zero-filled record (capacity 0) keeps the appended value in the returned
// record; the caller's own record is left unchanged.
TEST(CopyingAddBack, CapacityZeroRecordStoresTheValue) {
    Vec8_t stack{};
    const Vec8_t result = add_back(&stack, 'q');
    EXPECT_EQ(stack.arr, nullptr);
    EXPECT_EQ(stack.size, 0U);
    EXPECT_EQ(stack.capacity, 0U);
    ASSERT_NE(result.arr, nullptr);
    EXPECT_EQ(result.size, 1U);
    EXPECT_EQ(result.capacity, 4U);
    EXPECT_EQ(result.arr[0], 'q');
    Vec8_t owned = result;
    destroy(&owned);
}

} // namespace
