// SPDX-License-Identifier: MIT
// The in-place edition: growth, removal by index and by range, clear, and the
// records a caller may hand it by hand.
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

// A vector holding the characters of `text`.
Vec8_t from_text(const std::string& text) {
    Vec8_t vec = create(nullptr);
    for (const char c : text) {
        vec = add_back(&vec, static_cast<elem_t>(c));
    }
    return vec;
}

// A hand-made record owning `capacity` bytes of zeroed storage.
Vec8_t hand_made(std::size_t size, std::size_t capacity) {
    return Vec8_t{static_cast<elem_t*>(std::calloc(capacity, 1)), size, capacity};
}

// create gives 1024 zero bytes and no elements.
TEST(InplaceCreate, NewVectorIsZeroFilled) {
    Vec8_t vec = create(nullptr);
    ASSERT_NE(vec.arr, nullptr);
    EXPECT_EQ(vec.size, 0U);
    EXPECT_EQ(vec.capacity, 1024U);
    EXPECT_TRUE(zero_between(vec, 0, 1024));
    destroy(&vec);
}

// A source vector sets the size to its own plus one, with a capacity that
// holds it even past 1024.
TEST(InplaceCreate, FromSourceSizesAndHoldsIt) {
    struct Case {
        std::size_t from_size, size, capacity;
    } const cases[] = {
        {0, 0, 1024}, {5, 6, 1024}, {1023, 1024, 1024}, {1024, 1025, 2048}, {5000, 5001, 8192}};
    for (const Case& c : cases) {
        const Vec8_t from{nullptr, c.from_size, 0};
        Vec8_t vec = create(&from);
        EXPECT_EQ(vec.size, c.size) << c.from_size;
        EXPECT_EQ(vec.capacity, c.capacity) << c.from_size;
        EXPECT_TRUE(zero_between(vec, 0, vec.capacity));
        destroy(&vec);
    }
}

// Capacity is the least 1024 * 2^k not below the number of appends, and every
// byte appended survives the reallocations.
TEST(InplaceAddBack, CapacitySequenceKeepsContents) {
    struct Case {
        std::size_t appends, capacity;
    } const cases[] = {{1, 1024},      {1000, 1024},     {1024, 1024},      {1025, 2048},
                       {10000, 16384}, {100000, 131072}, {1000000, 1048576}};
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

// Values are truncated to 8 bits and read back signed.
TEST(InplaceAddBack, StoresSignedBytes) {
    Vec8_t vec = create(nullptr);
    add_back(&vec, static_cast<elem_t>(0x80));
    add_back(&vec, static_cast<elem_t>(300));
    EXPECT_EQ(vec.arr[0], -128);
    EXPECT_EQ(vec.arr[1], 44);
    destroy(&vec);
}

// Records without storage, without capacity, or claiming more than they hold
// are given storage before anything is stored, never written through null.
TEST(InplaceAddBack, HandMadeRecordsGetStorageFirst) {
    struct Case {
        const char* what;
        Vec8_t record;
        std::size_t size, capacity;
    } const cases[] = {
        {"zero-filled record", {nullptr, 0, 0}, 1, 1024},
        {"null storage, size 5, capacity 0", {nullptr, 5, 0}, 6, 1024},
        {"failed create", {nullptr, 0, 1024}, 1, 1024},
        {"destroyed vector", {nullptr, 10, 16}, 11, 16},
        {"size 2000 beyond capacity 0", {nullptr, 2000, 0}, 2001, 2048},
    };
    for (const Case& c : cases) {
        Vec8_t vec = c.record;
        const Vec8_t result = add_back(&vec, 'v');
        ASSERT_NE(vec.arr, nullptr) << c.what;
        EXPECT_EQ(vec.size, c.size) << c.what;
        EXPECT_EQ(vec.capacity, c.capacity) << c.what;
        EXPECT_EQ(vec.arr[c.size - 1], 'v') << c.what;
        EXPECT_TRUE(zero_between(vec, 0, c.size - 1)) << c.what;
        EXPECT_EQ(result.arr, vec.arr) << c.what;
        destroy(&vec);
    }
}

// A size above the capacity is grown past before the store, and the claimed
// bytes that had no storage read 0.
TEST(InplaceAddBack, SizeAboveCapacityGrowsUntilItFits) {
    Vec8_t vec = hand_made(10, 4);
    std::memcpy(vec.arr, "abcd", 4);
    add_back(&vec, 'z');
    EXPECT_EQ(vec.size, 11U);
    EXPECT_EQ(vec.capacity, 16U);
    EXPECT_EQ(std::memcmp(vec.arr, "abcd", 4), 0);
    EXPECT_TRUE(zero_between(vec, 4, 10));
    EXPECT_EQ(vec.arr[10], 'z');
    destroy(&vec);
}

// A capacity whose double does not fit in size_t cannot grow: nothing changes.
TEST(InplaceAddBack, DoublingNeverWraps) {
    Vec8_t vec = hand_made(0, 8);
    elem_t* const storage = vec.arr;
    vec.size = vec.capacity = SIZE_MAX / 2 + 1;
    const Vec8_t result = add_back(&vec, 'x');
    EXPECT_EQ(vec.arr, storage);
    EXPECT_EQ(vec.size, SIZE_MAX / 2 + 1);
    EXPECT_EQ(vec.capacity, SIZE_MAX / 2 + 1);
    EXPECT_EQ(result.size, vec.size);
    destroy(&vec);
}

// An allocation that fails leaves the vector unchanged (a null storage record
// keeps its null pointer, so the caller can tell).
TEST(InplaceAddBack, FailedAllocationChangesNothing) {
    Vec8_t none{nullptr, 0, SIZE_MAX / 4};
    add_back(&none, 'x');
    EXPECT_EQ(none.arr, nullptr);
    EXPECT_EQ(none.size, 0U);

    Vec8_t full = hand_made(0, 16);
    elem_t* const storage = full.arr;
    full.size = full.capacity = SIZE_MAX / 4;
    add_back(&full, 'x');
    EXPECT_EQ(full.arr, storage);
    EXPECT_EQ(full.size, SIZE_MAX / 4);
    EXPECT_EQ(full.capacity, SIZE_MAX / 4);
    destroy(&full);

    EXPECT_EQ(add_back(nullptr, 'x').arr, nullptr);
}

// Single removal: the tail moves down one place and the vacated slot reads 0.
TEST(InplaceErase, RemovesOneAndZeroesTheVacatedSlot) {
    struct Case {
        std::int32_t index;
        const char* left;
    } const cases[] = {{2, "abdefghij"}, {0, "bcdefghij"}, {9, "abcdefghi"}};
    for (const Case& c : cases) {
        Vec8_t vec = from_text("abcdefghij");
        EXPECT_EQ(erase(&vec, c.index), &vec);
        EXPECT_EQ(held(vec), c.left);
        EXPECT_EQ(vec.arr[9], 0);
        destroy(&vec);
    }
    Vec8_t one = from_text("Q");
    erase(&one, 0);
    EXPECT_EQ(one.size, 0U);
    EXPECT_EQ(one.arr[0], 0);
    destroy(&one);
}

// Refusals return null and leave the vector as it was.
TEST(InplaceErase, RefusesBadPositionsAndRecords) {
    Vec8_t vec = from_text("ABCDE");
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
        Vec8_t vec = from_text("abcdefghij");
        EXPECT_EQ(erase(&vec, c.start, c.end), &vec);
        EXPECT_EQ(held(vec), c.left);
        EXPECT_TRUE(zero_between(vec, vec.size, 10)) << c.start << "," << c.end;
        destroy(&vec);
    }
}

TEST(InplaceEraseRange, RefusesEmptyReversedAndOutOfRange) {
    Vec8_t vec = from_text("abcde");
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

// destroy releases once, keeps the size, and is harmless twice.
TEST(Destroy, TwiceIsHarmlessAndSizeStays) {
    Vec8_t vec = from_text("abc");
    destroy(&vec);
    EXPECT_EQ(vec.arr, nullptr);
    EXPECT_EQ(vec.size, 3U);
    EXPECT_EQ(vec.capacity, 1024U);
    destroy(&vec);
    EXPECT_EQ(vec.arr, nullptr);
    destroy(nullptr);
}

} // namespace
