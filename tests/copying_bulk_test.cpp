// SPDX-License-Identifier: MIT
// The copying edition's bulk operations (silent form): append, reserve and
// shrink_to_fit; the capacities they reach, bytes taken from the vector's own
// storage across a growth, refusals, failed growths and hand-made records.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <vec8/copying.hpp>

#include "bulk_test_support.hpp"
#include "test_support.hpp"

namespace {

using namespace vec8::copying;
using vec8::elem_t;
using namespace vec8::test_support;

// A vector holding the characters of `text`, made by one append.
Vec8_t from_text(const std::string& text) {
    Vec8_t vec = create(nullptr);
    vec = append(&vec, bytes_of(text), text.size());
    return vec;
}

// n single appends and one append of n bytes reach the same capacity and
// contents, from a new vector and from hand-made records.
TEST(CopyingAppend, OneCallReachesTheCapacityOfSingleAppends) {
    struct Start {
        const char* what;
        std::size_t capacity; // of zeroed storage; 0: none
        Vec8_t record;        // when there is none
    } const starts[] = {
        {"new vector", 4, {}},
        {"zero record", 0, {nullptr, 0, 0}},
        {"null storage, capacity 10", 0, {nullptr, 0, 10}},
        {"capacity 3", 3, {}},
        {"capacity 1", 1, {}},
    };
    const std::size_t counts[] = {1, 3, 4, 5, 8, 9, 10, 11, 1000, 4097, 70000};
    for (const Start& start : starts) {
        for (const std::size_t n : counts) {
            const std::vector<elem_t> bytes = counting(n);
            Vec8_t single = start.capacity != 0 ? hand_made(0, start.capacity) : start.record;
            for (const elem_t b : bytes) {
                single = add_back(&single, b);
            }
            Vec8_t bulk = start.capacity != 0 ? hand_made(0, start.capacity) : start.record;
            bulk = append(&bulk, bytes.data(), n);
            EXPECT_EQ(bulk.capacity, single.capacity) << start.what << " n=" << n;
            ASSERT_EQ(bulk.size, n) << start.what;
            EXPECT_TRUE(holds_counting_bytes(bulk, n)) << start.what << " n=" << n;
            EXPECT_TRUE(zero_between(bulk, n, bulk.capacity)) << start.what << " n=" << n;
            destroy(&single);
            destroy(&bulk);
        }
    }
}

// With room left the caller's record is updated in place; a growth returns a
// new record and leaves the caller's one as it was.
TEST(CopyingAppend, RoomLeftUpdatesTheCallersRecordGrowthDoesNot) {
    Vec8_t vec = from_text("ab");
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

// Bytes from the vector's own storage, with room left and across a growth:
// vec = append(&vec, vec.arr, vec.size) doubles the contents.
TEST(CopyingAppend, OwnBytesAreReadBeforeTheOldStorageGoes) {
    struct Case {
        std::size_t size, offset, n, capacity;
    } const cases[] = {
        {1, 0, 1, 4},
        {2, 0, 2, 4},
        {3, 0, 3, 8},
        {4, 0, 4, 8},
        {4, 3, 1, 8},
        {5, 1, 3, 8},
        {8, 0, 8, 16},
        {100, 50, 50, 256},
        {100, 99, 1, 128},
        {4096, 0, 4096, 8192},
        {3000, 100, 1000, 4096},
    };
    for (const Case& c : cases) {
        const std::vector<elem_t> bytes = counting(c.size);
        Vec8_t vec = create(nullptr);
        vec = append(&vec, bytes.data(), c.size);
        std::vector<elem_t> want = bytes;
        want.insert(want.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset),
                    bytes.begin() + static_cast<std::ptrdiff_t>(c.offset + c.n));
        vec = append(&vec, vec.arr + c.offset, c.n);
        ASSERT_EQ(vec.size, want.size()) << c.size << "+" << c.n;
        EXPECT_EQ(vec.capacity, c.capacity) << c.size << "+" << c.n;
        EXPECT_EQ(std::memcmp(vec.arr, want.data(), want.size()), 0) << c.size << "+" << c.n;
        destroy(&vec);
    }
}

// Refused appends and n = 0 return the vector unchanged and allocate nothing.
TEST(CopyingAppend, RefusalsAndNothingToAppendChangeNothing) {
    const elem_t byte = 'x';
    struct Case {
        const char* what;
        std::size_t size, capacity;
        const elem_t* bytes;
        std::size_t n;
    } const cases[] = {
        {"null bytes", 3, 16, nullptr, 1},
        {"null bytes, full", 16, 16, nullptr, 1},
        {"size + n overflows", SIZE_MAX - 2, 16, &byte, 3},
        {"n is SIZE_MAX", 1, 16, &byte, SIZE_MAX},
        {"n = 0", 3, 16, &byte, 0},
        {"n = 0, full, null bytes", 16, 16, nullptr, 0},
    };
    for (const Case& c : cases) {
        Vec8_t vec = hand_made(c.size, c.capacity, "abc");
        const Snapshot before(vec);
        const Vec8_t result = append(&vec, c.bytes, c.n);
        EXPECT_TRUE(before.same_as(vec)) << c.what;
        EXPECT_TRUE(before.same_as(result)) << c.what;
        destroy(&vec);
    }
    Vec8_t none{nullptr, 0, 4};
    EXPECT_EQ(append(&none, nullptr, 0).arr, nullptr);
    const Vec8_t from_null = append(nullptr, &byte, 1);
    EXPECT_EQ(from_null.arr, nullptr);
    EXPECT_EQ(from_null.size, 0U);
    EXPECT_EQ(from_null.capacity, 0U);
}

// Hand-made records: storage is obtained first, and only the bytes the old
// storage has are copied; claimed bytes beyond it read 0.
TEST(CopyingAppend, HandMadeRecordsGetStorageFirst) {
    struct Case {
        const char* what;
        std::size_t size, capacity, storage; // storage: bytes owned, 0 for none
        std::size_t want_size, want_capacity;
    } const cases[] = {
        {"zero record", 0, 0, 0, 2, 4},
        {"null storage, capacity 10", 0, 10, 0, 2, 10},
        {"destroyed vector", 10, 16, 0, 12, 16},
        {"null storage, size 5, capacity 0", 5, 0, 0, 7, 8},
        {"size 10 in 4 bytes", 10, 4, 4, 12, 16},
        {"size 100 in 8 bytes", 100, 8, 8, 102, 128},
    };
    for (const Case& c : cases) {
        Vec8_t vec{nullptr, c.size, c.capacity};
        if (c.storage != 0) {
            vec = hand_made(c.size, c.storage, "abcd");
        }
        Vec8_t result = append(&vec, bytes_of("yz"), 2);
        ASSERT_NE(result.arr, nullptr) << c.what;
        EXPECT_EQ(result.size, c.want_size) << c.what;
        EXPECT_EQ(result.capacity, c.want_capacity) << c.what;
        const std::size_t kept = c.storage != 0 ? 4 : 0;
        EXPECT_EQ(std::memcmp(result.arr, "abcd", kept), 0) << c.what;
        EXPECT_TRUE(zero_between(result, kept, c.size)) << c.what;
        EXPECT_EQ(held(result).substr(c.size), "yz") << c.what;
        EXPECT_TRUE(zero_between(result, c.want_size, c.want_capacity)) << c.what;
        destroy(&result);
    }
}

// A growth that cannot be allocated, or whose capacity would not fit in
// size_t, returns the caller's vector unchanged, every byte as it was.
TEST(CopyingBulk, FailedGrowthReturnsTheOldVectorUnchanged) {
    const elem_t bytes[4] = {'w', 'x', 'y', 'z'};
    for (const std::size_t claimed : {std::size_t{1} << 62, SIZE_MAX / 2 + 1, SIZE_MAX - 4}) {
        // 16 bytes of storage behind a record claiming far more.
        Vec8_t vec = hand_made(claimed - 1, 16, "abcdefghijklmnop");
        vec.capacity = claimed;
        const Snapshot before(vec, 16);
        testing::internal::CaptureStdout();
        const Vec8_t appended = append(&vec, bytes, 4);
        const Vec8_t reserved = reserve(&vec, claimed + 2);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(before.same_as(appended)) << "append " << claimed;
        EXPECT_TRUE(before.same_as(reserved)) << "reserve " << claimed;
        EXPECT_TRUE(before.same_as(vec)) << claimed;
        destroy(&vec);
    }

    Vec8_t vec = from_text("abc");
    const Snapshot before(vec);
    for (const std::size_t n : {std::size_t{1} << 62, SIZE_MAX / 2 + 2, SIZE_MAX}) {
        EXPECT_TRUE(before.same_as(reserve(&vec, n))) << n;
        EXPECT_TRUE(before.same_as(vec)) << n;
    }
    destroy(&vec);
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

// Records without storage obtain zeroed storage of their capacity, or of the
// grown capacity when that is below n; a size above the capacity keeps only
// the bytes the old storage has. Then n single appends do not move it.
TEST(CopyingReserve, HandMadeRecordsAndAppendsAfterwards) {
    struct Case {
        std::size_t size, capacity, n, want;
    } const cases[] = {
        {0, 0, 1, 4}, {0, 0, 5, 8}, {0, 10, 5, 10}, {3, 10, 10, 10}, {0, 10, 11, 20},
    };
    for (const Case& c : cases) {
        Vec8_t vec{nullptr, c.size, c.capacity};
        vec = reserve(&vec, c.n);
        ASSERT_NE(vec.arr, nullptr) << c.capacity << "/" << c.n;
        EXPECT_EQ(vec.capacity, c.want) << c.capacity << "/" << c.n;
        EXPECT_EQ(vec.size, c.size);
        EXPECT_TRUE(zero_between(vec, 0, vec.capacity));
        destroy(&vec);
    }

    Vec8_t claimed = hand_made(10, 4, "abcd");
    claimed = reserve(&claimed, 32);
    EXPECT_EQ(claimed.capacity, 32U);
    EXPECT_EQ(claimed.size, 10U);
    EXPECT_EQ(std::memcmp(claimed.arr, "abcd", 4), 0);
    EXPECT_TRUE(zero_between(claimed, 4, 32));
    destroy(&claimed);

    Vec8_t vec = create(nullptr);
    vec = reserve(&vec, 100000);
    const elem_t* const storage = vec.arr;
    for (std::size_t i = 0; i < 100000; ++i) {
        vec = add_back(&vec, static_cast<elem_t>(i % 256));
    }
    EXPECT_EQ(vec.arr, storage);
    EXPECT_EQ(vec.capacity, 131072U);
    EXPECT_TRUE(holds_counting_bytes(vec, 100000));
    destroy(&vec);
    EXPECT_EQ(reserve(nullptr, 10).arr, nullptr);
}

// The capacity becomes the least 4 * 2^k that holds the size, in a new
// zeroed block; never larger than it was.
TEST(CopyingShrinkToFit, MovesToTheLeastCapacityThatHolds) {
    struct Case {
        std::size_t size, capacity, want;
    } const cases[] = {
        {0, 4, 4},          {0, 64, 4}, {4, 64, 4},  {5, 64, 8},   {8, 8, 8},
        {3, 3, 3},          {1, 2, 2},  {9, 10, 10}, {9, 100, 16}, {1000, 1 << 16, 1024},
        {1025, 4096, 2048},
    };
    for (const Case& c : cases) {
        Vec8_t vec = hand_made(0, c.capacity);
        const std::vector<elem_t> bytes = counting(c.size);
        vec = append(&vec, bytes.data(), c.size);
        ASSERT_EQ(vec.capacity, c.capacity);
        // Bytes past the size are not elements: the new block need not keep them.
        std::memset(vec.arr + c.size, 0x5A, c.capacity - c.size);
        const elem_t* const storage = vec.arr;
        vec = shrink_to_fit(&vec);
        ASSERT_NE(vec.arr, nullptr);
        EXPECT_EQ(vec.capacity, c.want) << c.size << "/" << c.capacity;
        EXPECT_EQ(vec.size, c.size);
        EXPECT_TRUE(holds_counting_bytes(vec, c.size)) << c.size << "/" << c.capacity;
        if (c.want == c.capacity) {
            EXPECT_EQ(vec.arr, storage) << "left alone " << c.size << "/" << c.capacity;
        } else {
            EXPECT_TRUE(zero_between(vec, c.size, c.want)) << c.size << "/" << c.capacity;
        }
        destroy(&vec);
    }
}

// Records without storage or with a size above the capacity are left alone.
TEST(CopyingShrinkToFit, LeavesHandMadeRecordsAlone) {
    for (const Vec8_t record : {Vec8_t{nullptr, 0, 0}, Vec8_t{nullptr, 3, 64}}) {
        Vec8_t vec = record;
        const Vec8_t result = shrink_to_fit(&vec);
        EXPECT_EQ(result.arr, nullptr);
        EXPECT_EQ(result.size, record.size);
        EXPECT_EQ(result.capacity, record.capacity);
    }
    Vec8_t claimed = hand_made(100, 64, "abc");
    const Snapshot before(claimed);
    EXPECT_TRUE(before.same_as(shrink_to_fit(&claimed)));
    EXPECT_TRUE(before.same_as(claimed));
    destroy(&claimed);
    EXPECT_EQ(shrink_to_fit(nullptr).arr, nullptr);
}

} // namespace
