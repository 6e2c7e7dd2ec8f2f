// SPDX-License-Identifier: MIT
// What only the copying edition's bulk operations (silent form) do: a growth
// returns a new record and leaves the caller's as it was, reserve reaches its
// capacities in a new zeroed block, and a size above the capacity keeps only
// the bytes the old storage has. What both editions share is in bulk_test.cpp.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <vec8/copying.hpp>

#include "test_support.hpp"

namespace {

using namespace vec8::copying;
using vec8::elem_t;
using namespace vec8::test_support;

// With room left the caller's record is updated in place; a growth returns a
// new record and leaves the caller's one as it was.
TEST(CopyingAppend, RoomLeftUpdatesTheCallersRecordGrowthDoesNot) {
    Vec8_t vec = from_text<CopyingEdition>("ab");
    const Vec8_t same = append(&vec, bytes_of("cd"), 2);
    EXPECT_EQ(same.arr, vec.arr);
    EXPECT_EQ(vec.size, 4U);
    EXPECT_EQ(held(vec), "abcd");

    const Vec8_t before = vec;
    Vec8_t grown = append(&vec, bytes_of("efghijklm"), 9);
    EXPECT_EQ(vec.arr, before.arr);
    EXPECT_EQ(vec.size, before.size);
    EXPECT_EQ(vec.capacity, before.capacity);
    EXPECT_EQ(grown.size, 13U);
    EXPECT_EQ(grown.capacity, 16U);
    EXPECT_EQ(held(grown), "abcdefghijklm");
    destroy(&grown); // vec's storage went with the growth
}

// reserve reaches the least capacity of the doubling sequence that is at
// least n, in a zeroed block holding the elements; never shrinks.
TEST(CopyingReserve, ReachesTheLeastDoublingCapacity) {
    struct Case {
        std::size_t capacity, n, want;
    } const cases[] = {
        {4, 0, 4}, {4, 1, 4},   {4, 4, 4}, {4, 5, 8},    {4, 100, 128},         {16, 3, 16},
        {3, 4, 4}, {3, 10, 16}, {1, 2, 4}, {10, 11, 20}, {4, 1 << 20, 1 << 20},
    };
    for (const Case& c : cases) {
        Vec8_t vec = hand_made(0, c.capacity);
        vec = append(&vec, bytes_of("ab"), 2);
        ASSERT_EQ(vec.capacity, c.capacity < 2 ? 4U : c.capacity);
        const Vec8_t start = vec;
        vec = reserve(&vec, c.n);
        EXPECT_EQ(vec.capacity, c.want < start.capacity ? start.capacity : c.want)
            << c.capacity << "/" << c.n;
        EXPECT_EQ(vec.size, 2U);
        EXPECT_EQ(held(vec), "ab") << c.capacity << "/" << c.n;
        if (vec.capacity == start.capacity) {
            EXPECT_EQ(vec.arr, start.arr) << "left alone " << c.capacity << "/" << c.n;
        } else {
            EXPECT_TRUE(zero_between(vec, 2, vec.capacity)) << c.capacity << "/" << c.n;
        }
        destroy(&vec);
    }
}

// A size above the capacity keeps only the bytes the old storage has, the
// claimed ones beyond it reading 0.
TEST(CopyingReserve, SizeAboveCapacityKeepsOnlyTheStorageThereIs) {
    Vec8_t claimed = hand_made(10, 4, "abcd");
    claimed = reserve(&claimed, 32);
    EXPECT_EQ(claimed.capacity, 32U);
    EXPECT_EQ(claimed.size, 10U);
    EXPECT_EQ(std::memcmp(claimed.arr, "abcd", 4), 0);
    EXPECT_TRUE(zero_between(claimed, 4, 32));
    destroy(&claimed);
}

} // namespace
