// SPDX-License-Identifier: MIT
// What both editions share, as typed tests over the two: create, add_back's
// capacities and stored values, the records a caller may hand it by hand,
// growths that cannot allocate, and destroy. What only one edition does is
// in inplace_test.cpp and copying_test.cpp.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace {

using vec8::elem_t;
using vec8::Vec8_t;
using namespace vec8::test_support;

template <class E> class EditionCreate : public testing::Test {};
template <class E> class EditionAddBack : public testing::Test {};
template <class E> class EditionDestroy : public testing::Test {};
TYPED_TEST_SUITE(EditionCreate, Editions, EditionName);
TYPED_TEST_SUITE(EditionAddBack, Editions, EditionName);
TYPED_TEST_SUITE(EditionDestroy, Editions, EditionName);

// create gives the edition's first capacity of zero bytes (in place 1024,
// copying 4) and no elements.
TYPED_TEST(EditionCreate, NewVectorIsZeroFilled) {
    using E = TypeParam;
    Vec8_t vec = E::create(nullptr);
    ASSERT_NE(vec.arr, nullptr);
    EXPECT_EQ(vec.size, 0U);
    EXPECT_EQ(vec.capacity, E::first_capacity);
    EXPECT_TRUE(zero_between(vec, 0, E::first_capacity));
    vec8::destroy(&vec);
}

// create(from) is the growth step: one element longer than the source, in
// zeroed storage that holds it. In place the source's size alone decides
// (even past 1024); copying, the capacity doubles the source's.
TYPED_TEST(EditionCreate, FromSourceIsTheGrowthStep) {
    using E = TypeParam;
    struct Case {
        std::size_t from_size, from_capacity, size, capacity;
    };
    const Case inplace_cases[] = {
        {0, 0, 0, 1024},       {5, 0, 6, 1024},       {1023, 0, 1024, 1024},
        {1024, 0, 1025, 2048}, {5000, 0, 5001, 8192},
    };
    const Case copying_cases[] = {
        {0, 0, 0, 4},  {0, 2, 0, 4},    {3, 3, 4, 4},     {4, 4, 5, 8},
        {0, 8, 0, 16}, {20, 4, 21, 32}, {15, 16, 16, 32},
    };
    for (const Case& c : per_edition<E>(std::span<const Case>(inplace_cases),
                                        std::span<const Case>(copying_cases))) {
        const Vec8_t from{nullptr, c.from_size, c.from_capacity};
        Vec8_t vec = E::create(&from);
        EXPECT_EQ(vec.size, c.size) << c.from_size << "/" << c.from_capacity;
        EXPECT_EQ(vec.capacity, c.capacity) << c.from_size << "/" << c.from_capacity;
        ASSERT_NE(vec.arr, nullptr);
        EXPECT_TRUE(zero_between(vec, 0, vec.capacity));
        vec8::destroy(&vec);
    }
}

// Capacity is the least first_capacity * 2^k not below the number of
// appends, and every byte appended survives the growths.
TYPED_TEST(EditionAddBack, CapacitySequenceKeepsContents) {
    using E = TypeParam;
    struct Case {
        std::size_t appends, capacity;
    };
    const Case inplace_cases[] = {{1, 1024},      {1000, 1024},     {1024, 1024},      {1025, 2048},
                                  {10000, 16384}, {100000, 131072}, {1000000, 1048576}};
    const Case copying_cases[] = {{1, 4},   {4, 4},       {5, 8},          {10, 16},
                                  {17, 32}, {1000, 1024}, {100000, 131072}};
    for (const Case& c : per_edition<E>(std::span<const Case>(inplace_cases),
                                        std::span<const Case>(copying_cases))) {
        Vec8_t vec = E::create(nullptr);
        for (std::size_t i = 0; i < c.appends; ++i) {
            vec = E::add_back(&vec, static_cast<elem_t>(i % 256));
        }
        EXPECT_EQ(vec.size, c.appends);
        EXPECT_EQ(vec.capacity, c.capacity) << c.appends;
        EXPECT_TRUE(holds_counting_bytes(vec, c.appends)) << c.appends;
        vec8::destroy(&vec);
    }
}

// Values are truncated to 8 bits and read back signed.
TYPED_TEST(EditionAddBack, StoresSignedBytes) {
    using E = TypeParam;
    Vec8_t vec = E::create(nullptr);
    add<E>(vec, static_cast<elem_t>(0x80));
    add<E>(vec, static_cast<elem_t>(300));
    EXPECT_EQ(vec.arr[0], -128);
    EXPECT_EQ(vec.arr[1], 44);
    vec8::destroy(&vec);
}

// Two vectors grown side by side keep storage and contents of their own.
TYPED_TEST(EditionAddBack, SeparateVectorsNeverShareStorage) {
    using E = TypeParam;
    Vec8_t v1 = E::create(nullptr);
    Vec8_t v2 = E::create(nullptr);
    for (int i = 0; i < 5; ++i) {
        v1 = E::add_back(&v1, static_cast<elem_t>('A' + i));
        v2 = E::add_back(&v2, static_cast<elem_t>('1' + i));
    }
    EXPECT_NE(v1.arr, v2.arr);
    EXPECT_EQ(held(v1), "ABCDE");
    EXPECT_EQ(held(v2), "12345");
    vec8::destroy(&v1);
    vec8::destroy(&v2);
}

// Records without storage, without capacity, or claiming more than they hold
// are given storage before anything is stored, never written through null.
// In place the caller's record is updated; copying, the result is the vector.
TYPED_TEST(EditionAddBack, HandMadeRecordsGetStorageFirst) {
    using E = TypeParam;
    struct Case {
        const char* what;
        Vec8_t record;
        std::size_t size, inplace_capacity, copying_capacity;
    } const cases[] = {
        {"zero-filled record", {nullptr, 0, 0}, 1, 1024, 4},
        {"null storage, size 5, capacity 0", {nullptr, 5, 0}, 6, 1024, 8},
        {"failed create, in place", {nullptr, 0, 1024}, 1, 1024, 1024},
        {"failed create, copying", {nullptr, 0, 4}, 1, 4, 4},
        {"destroyed vector", {nullptr, 10, 16}, 11, 16, 16},
        {"size 2000 beyond capacity 0", {nullptr, 2000, 0}, 2001, 2048, 2048},
    };
    for (const Case& c : cases) {
        Vec8_t vec = c.record;
        const Vec8_t result = E::add_back(&vec, 'v');
        E::keep(vec, result);
        ASSERT_NE(vec.arr, nullptr) << c.what;
        EXPECT_EQ(vec.size, c.size) << c.what;
        EXPECT_EQ(vec.capacity, per_edition<E>(c.inplace_capacity, c.copying_capacity)) << c.what;
        EXPECT_EQ(vec.arr[c.size - 1], 'v') << c.what;
        EXPECT_TRUE(zero_between(vec, 0, c.size - 1)) << c.what;
        EXPECT_EQ(result.arr, vec.arr) << c.what;
        vec8::destroy(&vec);
    }
}

// A size above the capacity is grown past before the store; only the bytes
// the old storage has are kept, and the claimed bytes beyond it read 0.
TYPED_TEST(EditionAddBack, SizeAboveCapacityGrowsUntilItFits) {
    using E = TypeParam;
    Vec8_t vec = hand_made(10, 4, "abcd");
    add<E>(vec, 'z');
    EXPECT_EQ(vec.size, 11U);
    EXPECT_EQ(vec.capacity, 16U);
    EXPECT_EQ(std::memcmp(vec.arr, "abcd", 4), 0);
    EXPECT_TRUE(zero_between(vec, 4, 10));
    EXPECT_EQ(vec.arr[10], 'z');
    vec8::destroy(&vec);
}

// A growth that cannot allocate, or whose capacity would not fit in size_t
// (a doubling never wraps), changes nothing: the caller's record and the
// result keep storage, size and capacity, and nothing is printed. A record
// without storage keeps its null pointer, so the caller can tell.
TYPED_TEST(EditionAddBack, FailedGrowthChangesNothing) {
    using E = TypeParam;
    Vec8_t vec = hand_made(0, 8);
    elem_t* const storage = vec.arr;
    for (const std::size_t capacity : {SIZE_MAX / 2 + 1, SIZE_MAX / 4, SIZE_MAX}) {
        vec.size = vec.capacity = capacity;
        testing::internal::CaptureStdout();
        const Vec8_t result = E::add_back(&vec, 'x');
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << capacity;
        EXPECT_EQ(vec.arr, storage) << capacity;
        EXPECT_EQ(vec.size, capacity);
        EXPECT_EQ(vec.capacity, capacity);
        EXPECT_EQ(result.arr, storage) << capacity;
        EXPECT_EQ(result.size, capacity);
        EXPECT_EQ(result.capacity, capacity);
    }
    vec8::destroy(&vec);

    Vec8_t none{nullptr, 0, SIZE_MAX / 4};
    add<E>(none, 'x');
    EXPECT_EQ(none.arr, nullptr);
    EXPECT_EQ(none.size, 0U);

    EXPECT_EQ(E::add_back(nullptr, 'x').arr, nullptr);
}

// destroy releases once, keeps the size, and is harmless twice.
TYPED_TEST(EditionDestroy, TwiceIsHarmlessAndSizeStays) {
    using E = TypeParam;
    Vec8_t vec = from_text<E>("abc");
    vec8::destroy(&vec);
    EXPECT_EQ(vec.arr, nullptr);
    EXPECT_EQ(vec.size, 3U);
    EXPECT_EQ(vec.capacity, E::first_capacity);
    vec8::destroy(&vec);
    EXPECT_EQ(vec.arr, nullptr);
    vec8::destroy(nullptr);
}

} // namespace
