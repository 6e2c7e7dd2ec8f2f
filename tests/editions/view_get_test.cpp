// SPDX-License-Identifier: MIT
// get and view, shared by both editions: every byte value read back as
// itself, and the held elements of every kind of record as a span.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>
#include <vec8/vec8.hpp>

namespace {

using vec8::elem_t;
using vec8::Vec8_t;

// get answers the element, or nothing, for each kind of record and index.
TEST(Get, ElementOrNothing) {
    elem_t bytes[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    const Vec8_t three{bytes, 3, 8};
    const Vec8_t claimed{bytes, 20, 8}; // size above the capacity
    const Vec8_t no_storage{nullptr, 3, 8};
    const Vec8_t empty{bytes, 0, 8};
    struct Case {
        const char* what;
        const Vec8_t* vec;
        std::size_t index;
        std::optional<elem_t> want;
    } const cases[] = {
        {"first", &three, 0, 'a'},
        {"last", &three, 2, 'c'},
        {"at the size", &three, 3, std::nullopt},
        {"far out", &three, SIZE_MAX, std::nullopt},
        {"claimed, inside the storage", &claimed, 7, 'h'},
        {"claimed, past the storage", &claimed, 8, std::nullopt},
        {"claimed, below the size", &claimed, 19, std::nullopt},
        {"null storage", &no_storage, 0, std::nullopt},
        {"empty", &empty, 0, std::nullopt},
        {"null vec", nullptr, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vec8::get(c.vec, c.index), c.want) << c.what;
    }
}

// Every byte value, 0xFC..0xFF included, reads back as itself, where at()
// would answer a code.
TEST(Get, EveryByteValueReadsAsItself) {
    elem_t bytes[256];
    for (int i = 0; i < 256; ++i) {
        bytes[i] = static_cast<elem_t>(i);
    }
    const Vec8_t vec{bytes, 256, 256};
    for (std::size_t i = 0; i < 256; ++i) {
        const std::optional<elem_t> got = vec8::get(&vec, i);
        ASSERT_TRUE(got.has_value()) << i;
        EXPECT_EQ(*got, static_cast<elem_t>(i)) << i;
    }
    for (const std::size_t i : {0xFCU, 0xFDU, 0xFEU, 0xFFU}) {
        EXPECT_EQ(vec8::get(&vec, i), static_cast<elem_t>(static_cast<int>(i) - 256));
    }
}

// view holds the first min(size, capacity) bytes of the storage, and nothing
// for a null vec or storage.
TEST(View, HeldElementsOfEveryKindOfRecord) {
    elem_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        const char* what;
        Vec8_t record;
        std::size_t size;
    } const cases[] = {
        {"three", {bytes, 3, 8}, 3},
        {"full", {bytes, 8, 8}, 8},
        {"empty", {bytes, 0, 8}, 0},
        {"claimed", {bytes, 20, 8}, 8},
        {"huge claim", {bytes, SIZE_MAX, 8}, 8},
        {"null storage", {nullptr, 3, 8}, 0},
        {"capacity 0", {bytes, 3, 0}, 0},
    };
    for (const Case& c : cases) {
        Vec8_t vec = c.record;
        const Vec8_t& fixed = vec;
        const std::span<const elem_t> read = vec8::view(&fixed);
        const std::span<elem_t> write = vec8::view(&vec);
        EXPECT_EQ(read.size(), c.size) << c.what;
        EXPECT_EQ(write.size(), c.size) << c.what;
        if (c.size > 0) {
            EXPECT_EQ(read.data(), vec.arr) << c.what;
            EXPECT_EQ(write.data(), vec.arr) << c.what;
        }
    }
    EXPECT_TRUE(vec8::view(static_cast<const Vec8_t*>(nullptr)).empty());
    EXPECT_TRUE(vec8::view(static_cast<Vec8_t*>(nullptr)).empty());
    static_assert(std::is_same_v<decltype(vec8::view(std::declval<const Vec8_t*>())),
                                 std::span<const elem_t>>);
    static_assert(std::is_same_v<decltype(vec8::view(std::declval<Vec8_t*>())), std::span<elem_t>>);
}

// Range-for and the algorithms see the held elements only; through the
// writable view they change the vector's own bytes.
TEST(View, RangeForAndAlgorithms) {
    elem_t bytes[8] = {5, -1, 3, -4, 9, 100, 100, 100};
    Vec8_t vec{bytes, 5, 8};
    int sum = 0;
    for (const elem_t b : vec8::view(&vec)) {
        sum += b;
    }
    EXPECT_EQ(sum, 12);
    const std::span<const elem_t> read = vec8::view(static_cast<const Vec8_t*>(&vec));
    EXPECT_EQ(std::accumulate(read.begin(), read.end(), 0), 12);
    EXPECT_EQ(*std::max_element(read.begin(), read.end()), 9);
    EXPECT_EQ(std::count(read.begin(), read.end(), 100), 0);

    const std::span<elem_t> write = vec8::view(&vec);
    std::sort(write.begin(), write.end());
    const elem_t sorted[8] = {-4, -1, 3, 5, 9, 100, 100, 100};
    EXPECT_EQ(std::memcmp(bytes, sorted, 8), 0);
    std::fill(write.begin(), write.end(), elem_t{0});
    EXPECT_EQ(vec8::get(&vec, 4), elem_t{0});
    EXPECT_EQ(bytes[5], 100);
}

} // namespace
