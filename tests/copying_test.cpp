// SPDX-License-Identifier: MIT
// The copying edition (silent form): growth by a new vector, the caller's
// rule "vec = add_back()", and hand-made records.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <vec8/copying.hpp>

#include "test_support.hpp"

namespace {

using namespace vec8::copying;
using vec8::elem_t;
using namespace vec8::test_support;

TEST(CopyingCreate, NewVectorHasFourZeroBytes) {
    Vec8_t vec = create(nullptr);
    ASSERT_NE(vec.arr, nullptr);
    EXPECT_EQ(vec.size, 0U);
    EXPECT_EQ(vec.capacity, 4U);
    EXPECT_TRUE(zero_between(vec, 0, 4));
    destroy(&vec);
}

// create(from) is the growth step: one element longer, twice as large.
TEST(CopyingCreate, FromSourceIsTheGrowthStep) {
    struct Case {
        std::size_t from_size, from_capacity, size, capacity;
    } const cases[] = {
        {0, 0, 0, 4},  {0, 2, 0, 4},    {3, 3, 4, 4},     {4, 4, 5, 8},
        {0, 8, 0, 16}, {20, 4, 21, 32}, {15, 16, 16, 32},
    };
    for (const Case& c : cases) {
        const Vec8_t from{nullptr, c.from_size, c.from_capacity};
        Vec8_t vec = create(&from);
        EXPECT_EQ(vec.size, c.size) << c.from_size << "/" << c.from_capacity;
        EXPECT_EQ(vec.capacity, c.capacity) << c.from_size << "/" << c.from_capacity;
        ASSERT_NE(vec.arr, nullptr);
        EXPECT_TRUE(zero_between(vec, 0, vec.capacity));
        destroy(&vec);
    }
    // A capacity whose double does not fit gives a record without storage.
    const Vec8_t huge{nullptr, 1, SIZE_MAX / 2 + 1};
    const Vec8_t none = create(&huge);
    EXPECT_EQ(none.arr, nullptr);
    EXPECT_EQ(none.capacity, 0U);
}

// Capacity is the least 4 * 2^k not below the number of appends.
TEST(CopyingAddBack, CapacitySequenceKeepsContents) {
    struct Case {
        std::size_t appends, capacity;
    } const cases[] = {{1, 4}, {4, 4}, {5, 8}, {10, 16}, {17, 32}, {1000, 1024}, {100000, 131072}};
    for (const Case& c : cases) {
        Vec8_t vec = create(nullptr);
        for (std::size_t i = 0; i < c.appends; ++i) {
            vec = add_back(&vec, static_cast<elem_t>(i % 256));
        }
        EXPECT_EQ(vec.size, c.appends);
        EXPECT_EQ(vec.capacity, c.capacity) << c.appends;
        EXPECT_TRUE(holds_counting_bytes(vec, c.appends)) << c.appends;
        destroy(&vec);
    }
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

TEST(CopyingAddBack, SeparateVectorsNeverShareStorage) {
    Vec8_t v1 = create(nullptr);
    Vec8_t v2 = create(nullptr);
    for (int i = 0; i < 5; ++i) {
        v1 = add_back(&v1, static_cast<elem_t>('A' + i));
        v2 = add_back(&v2, static_cast<elem_t>('1' + i));
    }
    EXPECT_NE(v1.arr, v2.arr);
    EXPECT_EQ(held(v1), "ABCDE");
    EXPECT_EQ(held(v2), "12345");
    destroy(&v1);
    destroy(&v2);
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

// Records without storage or claiming more than they hold are given storage
// before the store.
TEST(CopyingAddBack, HandMadeRecordsGetStorageFirst) {
    struct Case {
        const char* what;
        Vec8_t record;
        std::size_t size, capacity;
    } const cases[] = {
        {"failed create", {nullptr, 0, 4}, 1, 4},
        {"destroyed vector", {nullptr, 10, 16}, 11, 16},
        {"null storage, size 5, capacity 0", {nullptr, 5, 0}, 6, 8},
    };
    for (const Case& c : cases) {
        Vec8_t vec = c.record;
        Vec8_t result = add_back(&vec, 'v');
        ASSERT_NE(result.arr, nullptr) << c.what;
        EXPECT_EQ(result.size, c.size) << c.what;
        EXPECT_EQ(result.capacity, c.capacity) << c.what;
        EXPECT_EQ(result.arr[c.size - 1], 'v') << c.what;
        EXPECT_TRUE(zero_between(result, 0, c.size - 1)) << c.what;
        destroy(&result);
    }

    // Only the bytes the old storage has are copied.
    Vec8_t overclaimed{static_cast<elem_t*>(std::calloc(4, 1)), 10, 4};
    std::memcpy(overclaimed.arr, "abcd", 4);
    Vec8_t grown = add_back(&overclaimed, 'z');
    EXPECT_EQ(grown.size, 11U);
    EXPECT_EQ(grown.capacity, 16U);
    EXPECT_EQ(std::memcmp(grown.arr, "abcd", 4), 0);
    EXPECT_TRUE(zero_between(grown, 4, 10));
    EXPECT_EQ(grown.arr[10], 'z');
    destroy(&grown);
}

// Growth that cannot allocate, or whose capacity would wrap, returns the
// caller's vector unchanged, and the silent form prints nothing.
TEST(CopyingAddBack, FailedGrowthReturnsOldVectorSilently) {
    Vec8_t vec{static_cast<elem_t*>(std::calloc(8, 1)), 0, 8};
    elem_t* const storage = vec.arr;
    for (const std::size_t capacity : {SIZE_MAX / 2 + 1, SIZE_MAX / 4, SIZE_MAX}) {
        vec.size = vec.capacity = capacity;
        testing::internal::CaptureStdout();
        const Vec8_t result = add_back(&vec, 'x');
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(result.arr, storage);
        EXPECT_EQ(result.size, capacity);
        EXPECT_EQ(result.capacity, capacity);
    }
    destroy(&vec);
    EXPECT_EQ(add_back(nullptr, 'x').arr, nullptr);
}

} // namespace
