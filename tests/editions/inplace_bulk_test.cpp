// SPDX-License-Identifier: MIT
// The bulk operations only the in-place edition has, resize and insert, and
// the capacities its reserve reaches: bytes taken from the vector itself,
// refusals, zeroed slots and hand-made records. What both editions share is
// in bulk_test.cpp.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <vec8/inplace.hpp>

#include "test_support.hpp"

namespace {

using namespace vec8::inplace;
using vec8::elem_t;
using namespace vec8::test_support;

// reserve reaches the least capacity of the doubling sequence that holds n,
// keeps the elements, and never shrinks.
TEST(InplaceReserve, ReachesTheLeastDoublingCapacity) {
    struct Case {
        std::size_t capacity; // 0: a new vector
        std::size_t n, want;
    } const cases[] = {
        {0, 0, 1024},          {0, 1, 1024}, {0, 1024, 1024},    {0, 1025, 2048},   {0, 5000, 8192},
        {0, 1 << 20, 1 << 20}, {3, 10, 12},  {3000, 3001, 6000}, {3000, 100, 3000},
    };
    for (const Case& c : cases) {
        Vec8_t vec =
            c.capacity == 0 ? from_text<InplaceEdition>("abc") : hand_made(3, c.capacity, "abc");
        const Vec8_t result = reserve(&vec, c.n);
        ASSERT_NE(vec.arr, nullptr);
        EXPECT_EQ(vec.capacity, c.want) << c.capacity << "/" << c.n;
        EXPECT_EQ(result.capacity, c.want) << c.capacity << "/" << c.n;
        EXPECT_EQ(vec.size, 3U);
        EXPECT_EQ(held(vec), "abc") << c.capacity << "/" << c.n;
        destroy(&vec);
    }
}

// Growing, the new elements read 0 even where the storage held other bytes;
// shrinking, the vacated slots become 0.
TEST(InplaceResize, NewElementsAndVacatedSlotsReadZero) {
    struct Case {
        std::size_t from, to, capacity;
    } const cases[] = {
        {10, 0, 1024},   {10, 5, 1024},   {10, 10, 1024},     {5, 1000, 1024},
        {5, 1024, 1024}, {5, 1025, 2048}, {1000, 5000, 8192}, {3000, 10, 4096},
    };
    for (const Case& c : cases) {
        Vec8_t vec = create(nullptr);
        const std::vector<elem_t> bytes = counting(c.from);
        (void)append(&vec, bytes.data(), c.from);
        // Leave non-zero bytes past the size, as a caller writing into the
        // storage (or an earlier reserve) may.
        std::memset(vec.arr + c.from, 0x5A, vec.capacity - c.from);
        const Vec8_t result = resize(&vec, c.to);
        ASSERT_EQ(vec.size, c.to) << c.from << "->" << c.to;
        EXPECT_EQ(result.size, c.to);
        EXPECT_EQ(vec.capacity, c.capacity) << c.from << "->" << c.to;
        const std::size_t kept = c.from < c.to ? c.from : c.to;
        EXPECT_TRUE(holds_counting_bytes(vec, kept)) << c.from << "->" << c.to;
        EXPECT_TRUE(zero_between(vec, kept, c.to)) << c.from << "->" << c.to;
        if (c.to < c.from) {
            EXPECT_TRUE(zero_between(vec, c.to, c.from)) << c.from << "->" << c.to;
        }
        destroy(&vec);
    }
}

// Fill, shrink, grow again: the regrown elements read 0, also past a growth.
TEST(InplaceResize, RegrownElementsReadZero) {
    Vec8_t vec = create(nullptr);
    const std::vector<elem_t> ones(1024, 1);
    (void)append(&vec, ones.data(), ones.size());
    (void)resize(&vec, 10);
    EXPECT_TRUE(zero_between(vec, 10, 1024));
    (void)reserve(&vec, 4096);
    std::memset(vec.arr + 10, 0x7F, 4096 - 10);
    (void)resize(&vec, 3000);
    EXPECT_EQ(vec.capacity, 4096U);
    EXPECT_TRUE(zero_between(vec, 10, 3000));
    (void)resize(&vec, 9000);
    EXPECT_EQ(vec.capacity, 16384U);
    EXPECT_TRUE(zero_between(vec, 10, 9000));
    EXPECT_EQ(vec.arr[9], 1);
    destroy(&vec);
}

// Hand-made records: storage is obtained to grow, a size above the capacity
// is shrunk without a write past the storage, and grown past with the
// claimed bytes reading 0.
TEST(InplaceResize, HandMadeRecords) {
    struct Case {
        const char* what;
        Vec8_t record;
        std::size_t n, size, capacity;
        bool storage;
    } const cases[] = {
        {"zero record grows", {nullptr, 0, 0}, 5, 5, 1024, true},
        {"null storage grows", {nullptr, 2, 3000}, 2500, 2500, 3000, true},
        {"null storage grows past", {nullptr, 2, 3000}, 3001, 3001, 6000, true},
        {"null storage shrinks", {nullptr, 100, 3000}, 10, 10, 3000, false},
        {"null storage, n = 0", {nullptr, 100, 3000}, 0, 0, 3000, false},
    };
    for (const Case& c : cases) {
        Vec8_t vec = c.record;
        (void)resize(&vec, c.n);
        EXPECT_EQ(vec.size, c.size) << c.what;
        EXPECT_EQ(vec.capacity, c.capacity) << c.what;
        ASSERT_EQ(vec.arr != nullptr, c.storage) << c.what;
        if (c.storage) {
            EXPECT_TRUE(zero_between(vec, 0, vec.capacity)) << c.what;
        }
        destroy(&vec);
    }

    // Storage of 4 bytes under a size of 10.
    Vec8_t shrunk = hand_made(10, 4, "abcd");
    (void)resize(&shrunk, 6);
    EXPECT_EQ(shrunk.size, 6U);
    EXPECT_EQ(shrunk.capacity, 4U);
    (void)resize(&shrunk, 2);
    EXPECT_EQ(shrunk.size, 2U);
    EXPECT_EQ(std::memcmp(shrunk.arr, "ab\0\0", 4), 0);
    destroy(&shrunk);

    Vec8_t grown = hand_made(10, 4, "abcd");
    (void)resize(&grown, 12);
    EXPECT_EQ(grown.size, 12U);
    EXPECT_EQ(grown.capacity, 16U);
    EXPECT_EQ(std::memcmp(grown.arr, "abcd", 4), 0);
    EXPECT_TRUE(zero_between(grown, 4, 12));
    destroy(&grown);

    EXPECT_EQ(resize(nullptr, 10).arr, nullptr);
}

// insert at the front, the middle and the end, with and without a growth.
TEST(InplaceInsert, PutsBytesBeforeTheIndex) {
    struct Case {
        std::string text;
        std::int32_t index;
        std::string bytes;
    } const cases[] = {
        {"abcdef", 0, "XY"},
        {"abcdef", 3, "XY"},
        {"abcdef", 6, "XY"},
        {"", 0, "XYZ"},
        {"abcdef", 2, "Q"},
        {std::string(1020, 'a'), 500, "0123456789"},
        {std::string(1024, 'a'), 1024, "b"},
        {std::string(1024, 'a'), 0, std::string(3000, 'b')},
    };
    for (const Case& c : cases) {
        Vec8_t vec = from_text<InplaceEdition>(c.text);
        std::string want = c.text;
        want.insert(static_cast<std::size_t>(c.index), c.bytes);
        ASSERT_EQ(insert(&vec, c.index, bytes_of(c.bytes), c.bytes.size()), &vec);
        EXPECT_EQ(held(vec), want) << c.index;
        Vec8_t single = create(nullptr);
        for (const char ch : want) {
            (void)add_back(&single, static_cast<elem_t>(ch));
        }
        EXPECT_EQ(vec.capacity, single.capacity) << want.size();
        destroy(&single);
        destroy(&vec);
    }
}

// Bytes from the vector itself: before, after and straddling the insertion
// point, the whole vector, and across a growth.
TEST(InplaceInsert, OwnBytesAreReadAsTheyWere) {
    struct Case {
        std::size_t size;
        std::int32_t index;
        std::size_t offset, n;
    } const cases[] = {
        {6, 4, 0, 2},     {6, 1, 4, 2},         {6, 3, 2, 3},        {6, 3, 0, 6},
        {6, 0, 0, 6},     {6, 6, 0, 6},         {6, 5, 5, 1},        {6, 2, 2, 2},
        {1024, 5, 0, 10}, {1024, 500, 490, 30}, {1000, 10, 0, 1000}, {1024, 1024, 1, 1023},
    };
    for (const Case& c : cases) {
        const std::vector<elem_t> bytes = counting(c.size);
        Vec8_t vec = create(nullptr);
        (void)append(&vec, bytes.data(), c.size);
        std::vector<elem_t> want = bytes;
        want.insert(want.begin() + c.index, bytes.begin() + static_cast<std::ptrdiff_t>(c.offset),
                    bytes.begin() + static_cast<std::ptrdiff_t>(c.offset + c.n));
        ASSERT_EQ(insert(&vec, c.index, vec.arr + c.offset, c.n), &vec);
        ASSERT_EQ(vec.size, want.size());
        EXPECT_EQ(std::memcmp(vec.arr, want.data(), want.size()), 0)
            << c.size << " at " << c.index << " from " << c.offset << "+" << c.n;
        destroy(&vec);
    }
}

// Refused inserts return null and change nothing; n = 0 at a valid index
// returns the vector, unchanged.
TEST(InplaceInsert, RefusalsAndNothingToInsert) {
    const elem_t byte = 'x';
    struct Case {
        const char* what;
        std::size_t size;
        std::int32_t index;
        const elem_t* bytes;
        std::size_t n;
        bool returns_vec;
    } const cases[] = {
        {"index -1", 3, -1, &byte, 1, false},
        {"index INT32_MIN", 3, INT32_MIN, &byte, 1, false},
        {"index above size", 3, 4, &byte, 1, false},
        {"index -1, n = 0", 3, -1, &byte, 0, false},
        {"index above size, n = 0", 3, 4, nullptr, 0, false},
        {"null bytes", 3, 1, nullptr, 1, false},
        {"size + n overflows", SIZE_MAX - 1, 1, &byte, 2, false},
        {"n = 0", 3, 1, &byte, 0, true},
        {"n = 0, null bytes", 3, 3, nullptr, 0, true},
    };
    for (const Case& c : cases) {
        Vec8_t vec = hand_made(c.size, 16, "abc");
        const Snapshot before(vec);
        Vec8_t* const result = insert(&vec, c.index, c.bytes, c.n);
        EXPECT_EQ(result, c.returns_vec ? &vec : nullptr) << c.what;
        EXPECT_TRUE(before.same_as(vec)) << c.what;
        destroy(&vec);
    }
    EXPECT_EQ(insert(nullptr, 0, &byte, 1), nullptr);
    EXPECT_EQ(insert(nullptr, 0, nullptr, 0), nullptr);
}

// A record without storage obtains it; a size above the capacity is grown
// past, the claimed bytes reading 0.
TEST(InplaceInsert, HandMadeRecords) {
    Vec8_t none{nullptr, 0, 0};
    ASSERT_EQ(insert(&none, 0, bytes_of("hi"), 2), &none);
    EXPECT_EQ(held(none), "hi");
    EXPECT_EQ(none.capacity, 1024U);
    destroy(&none);

    Vec8_t claimed = hand_made(8, 4, "abcd");
    ASSERT_EQ(insert(&claimed, 6, bytes_of("XY"), 2), &claimed);
    EXPECT_EQ(claimed.size, 10U);
    EXPECT_EQ(claimed.capacity, 16U);
    EXPECT_EQ(held(claimed), std::string("abcd\0\0XY\0\0", 10));
    destroy(&claimed);
}

} // namespace
