// SPDX-License-Identifier: MIT
// What only the in-place edition does: add_back keeping the caller's record up
// to date, removal by index and by range, and clear, with the records a caller
// may hand it by hand. What both editions share is in edition_test.cpp.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <vec8/inplace.hpp>

#include "test_support.hpp"

namespace {

using namespace vec8::inplace;
using vec8::elem_t;
using namespace vec8::test_support;

// The caller's record is updated in place; the returned copy equals it.
TEST(InplaceAddBack, UpdatesCallersRecord) {
    Vec8_t vec = create(nullptr);
    for (int i = 0; i < 1024; ++i) {
        add_back(&vec, 1);
    }
    const Vec8_t copy = add_back(&vec, 2);
    EXPECT_EQ(vec.size, 1025U);
    EXPECT_EQ(vec.capacity, 2048U);
    EXPECT_EQ(copy.arr, vec.arr);
    EXPECT_EQ(copy.size, vec.size);
    EXPECT_EQ(vec.arr[1024], 2);
    destroy(&vec);
}

// Single removal: the tail moves down one place and the vacated slot reads 0.
TEST(InplaceErase, RemovesOneAndZeroesTheVacatedSlot) {
    struct Case {
        std::int32_t index;
        const char* left;
    } const cases[] = {{2, "abdefghij"}, {0, "bcdefghij"}, {9, "abcdefghi"}};
    for (const Case& c : cases) {
        Vec8_t vec = from_text<InplaceEdition>("abcdefghij");
        EXPECT_EQ(erase(&vec, c.index), &vec);
        EXPECT_EQ(held(vec), c.left);
        EXPECT_EQ(vec.arr[9], 0);
        destroy(&vec);
    }
    Vec8_t one = from_text<InplaceEdition>("Q");
    erase(&one, 0);
    EXPECT_EQ(one.size, 0U);
    EXPECT_EQ(one.arr[0], 0);
    destroy(&one);
}

// Refusals return null and leave the vector as it was.
TEST(InplaceErase, RefusesBadPositionsAndRecords) {
    Vec8_t vec = from_text<InplaceEdition>("ABCDE");
    for (const std::int32_t index : {-1, 5, 10, INT_MIN, INT_MAX}) {
        EXPECT_EQ(erase(&vec, index), nullptr) << index;
    }
    EXPECT_EQ(held(vec), "ABCDE");
    EXPECT_EQ(erase(nullptr, 0), nullptr);
    Vec8_t no_storage{nullptr, 5, 1024};
    EXPECT_EQ(erase(&no_storage, 0), nullptr);
    Vec8_t overclaimed = hand_made(100, 4);
    EXPECT_EQ(erase(&overclaimed, 50), nullptr);
    EXPECT_EQ(overclaimed.size, 100U);
    destroy(&overclaimed);
    destroy(&vec);
}

// Removing at 0 exactly size times empties the vector.
TEST(InplaceErase, RepeatedFrontRemovalEmpties) {
    Vec8_t vec = create(nullptr);
    for (int i = 0; i < 100; ++i) {
        add_back(&vec, static_cast<elem_t>(i % 26 + 'a'));
    }
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(erase(&vec, 0), &vec) << i;
    }
    EXPECT_EQ(vec.size, 0U);
    EXPECT_EQ(erase(&vec, 0), nullptr);
    destroy(&vec);
}

// Range removal [start, end): the tail moves down and count slots read 0.
TEST(InplaceEraseRange, RemovesRangeAndZeroesTheTail) {
    struct Case {
        std::int32_t start, end;
        const char* left;
    } const cases[] = {
        {2, 4, "abefghij"}, {2, 10, "ab"}, {0, 10, ""}, {0, 1, "bcdefghij"}, {9, 10, "abcdefghi"}};
    for (const Case& c : cases) {
        Vec8_t vec = from_text<InplaceEdition>("abcdefghij");
        EXPECT_EQ(erase(&vec, c.start, c.end), &vec);
        EXPECT_EQ(held(vec), c.left);
        EXPECT_TRUE(zero_between(vec, vec.size, 10)) << c.start << "," << c.end;
        destroy(&vec);
    }
}

TEST(InplaceEraseRange, RefusesEmptyReversedAndOutOfRange) {
    Vec8_t vec = from_text<InplaceEdition>("abcde");
    struct Case {
        std::int32_t start, end;
    } const cases[] = {{-1, 3}, {3, 2}, {2, 2}, {0, 6}, {INT_MIN, 2}, {0, -1}, {5, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(erase(&vec, c.start, c.end), nullptr) << c.start << "," << c.end;
    }
    EXPECT_EQ(held(vec), "abcde");
    EXPECT_EQ(erase(nullptr, 0, 1), nullptr);
    Vec8_t no_storage{nullptr, 5, 1024};
    EXPECT_EQ(erase(&no_storage, 0, 1), nullptr);
    destroy(&vec);
}

// A large range keeps every remaining value in place.
TEST(InplaceEraseRange, LargeVector) {
    Vec8_t vec = create(nullptr);
    for (int i = 0; i < 100000; ++i) {
        add_back(&vec, static_cast<elem_t>(i % 256));
    }
    ASSERT_EQ(erase(&vec, 10000, 20000), &vec);
    EXPECT_EQ(vec.size, 90000U);
    EXPECT_EQ(vec.arr[10000], 32);
    EXPECT_EQ(vec.arr[9999], static_cast<elem_t>(9999 % 256));
    EXPECT_EQ(vec.arr[89999], static_cast<elem_t>(99999 % 256));
    EXPECT_TRUE(zero_between(vec, 90000, 100000));
    destroy(&vec);
}

// clear zeroes what is held and resets the size, guarded by the capacity.
TEST(InplaceClear, ZeroesHeldBytesAndSharesStorage) {
    Vec8_t vec = create(nullptr);
    for (int i = 0; i < 1000; ++i) {
        add_back(&vec, static_cast<elem_t>(i % 256 + 1));
    }
    const Vec8_t result = clear(&vec);
    EXPECT_EQ(vec.size, 0U);
    EXPECT_TRUE(zero_between(vec, 0, 1000));
    EXPECT_EQ(result.arr, vec.arr);
    EXPECT_EQ(result.size, 0U);
    destroy(&vec);
}

TEST(InplaceClear, CapacityIsTheGuard) {
    Vec8_t no_capacity{nullptr, 5, 0};
    clear(&no_capacity);
    EXPECT_EQ(no_capacity.size, 5U);

    Vec8_t no_storage{nullptr, 5, 4};
    clear(&no_storage);
    EXPECT_EQ(no_storage.size, 0U);

    // A size above the capacity clears only the storage there is.
    Vec8_t overclaimed = hand_made(100, 4);
    std::memset(overclaimed.arr, 7, 4);
    clear(&overclaimed);
    EXPECT_EQ(overclaimed.size, 0U);
    EXPECT_TRUE(zero_between(overclaimed, 0, 4));
    destroy(&overclaimed);

    EXPECT_EQ(clear(nullptr).arr, nullptr);
}

} // namespace
