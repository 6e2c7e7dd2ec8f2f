// SPDX-License-Identifier: MIT
// The bulk operations both editions offer, as typed tests over the two:
// append, reserve and shrink_to_fit; the capacities they reach, bytes taken
// from the vector itself, refusals, failed growths and hand-made records.
// What only one edition does is in inplace_bulk_test.cpp and
// copying_bulk_test.cpp.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace {

using vec8::elem_t;
using vec8::Vec8_t;
using namespace vec8::test_support;

template <class E> class EditionAppend : public testing::Test {};
template <class E> class EditionBulk : public testing::Test {};
template <class E> class EditionReserve : public testing::Test {};
template <class E> class EditionShrinkToFit : public testing::Test {};
TYPED_TEST_SUITE(EditionAppend, Editions, EditionName);
TYPED_TEST_SUITE(EditionBulk, Editions, EditionName);
TYPED_TEST_SUITE(EditionReserve, Editions, EditionName);
TYPED_TEST_SUITE(EditionShrinkToFit, Editions, EditionName);

// n single appends and one append of n bytes reach the same capacity and
// contents, from a new vector and from hand-made records.
TYPED_TEST(EditionAppend, OneCallReachesTheCapacityOfSingleAppends) {
    using E = TypeParam;
    struct Start {
        const char* what;
        bool created;         // from create(nullptr)
        std::size_t capacity; // else of zeroed storage; 0: none
        Vec8_t record;        // when there is none
    } const starts[] = {
        {"created", true, 0, {}},
        {"new vector", false, 4, {}},
        {"zero record", false, 0, {nullptr, 0, 0}},
        {"null storage, capacity 10", false, 0, {nullptr, 0, 10}},
        {"null storage, capacity 3000", false, 0, {nullptr, 0, 3000}},
        {"capacity 3", false, 3, {}},
        {"capacity 1", false, 1, {}},
    };
    const auto started = [](const Start& start) {
        if (start.created) {
            return E::create(nullptr);
        }
        return start.capacity != 0 ? hand_made(0, start.capacity) : start.record;
    };
    const std::size_t counts[] = {1,    3,    4,    5,    8,    9,    10,   11,
                                  1000, 1023, 1024, 1025, 3001, 4097, 70000};
    for (const Start& start : starts) {
        for (const std::size_t n : counts) {
            const std::vector<elem_t> bytes = counting(n);
            Vec8_t single = started(start);
            for (const elem_t b : bytes) {
                add<E>(single, b);
            }
            Vec8_t bulk = started(start);
            const Vec8_t result = E::append(&bulk, bytes.data(), n);
            E::keep(bulk, result);
            EXPECT_EQ(result.capacity, single.capacity) << start.what << " n=" << n;
            EXPECT_EQ(bulk.capacity, single.capacity) << start.what << " n=" << n;
            ASSERT_EQ(bulk.size, n) << start.what;
            EXPECT_EQ(result.arr, bulk.arr) << start.what;
            EXPECT_TRUE(holds_counting_bytes(bulk, n)) << start.what << " n=" << n;
            if constexpr (E::growth_zeroes_storage) {
                EXPECT_TRUE(zero_between(bulk, n, bulk.capacity)) << start.what << " n=" << n;
            }
            vec8::destroy(&single);
            vec8::destroy(&bulk);
        }
    }
}

// Appends in pieces land where single appends of the same bytes would.
TYPED_TEST(EditionAppend, PiecesAddUpToTheSameVector) {
    using E = TypeParam;
    const std::vector<elem_t> bytes = counting(5000);
    Vec8_t vec = E::create(nullptr);
    std::size_t done = 0;
    const std::size_t pieces[] = {0, 1, 1022, 1, 1, 2000, 1975};
    for (const std::size_t piece : pieces) {
        add<E>(vec, bytes.data() + done, piece);
        done += piece;
    }
    EXPECT_EQ(vec.size, 5000U);
    EXPECT_EQ(vec.capacity, 8192U);
    EXPECT_TRUE(holds_counting_bytes(vec, 5000));
    vec8::destroy(&vec);
}

// Bytes taken from the vector itself, with room left and across a growth,
// are read before the old storage goes: append(&v, v.arr, v.size) doubles
// the contents.
TYPED_TEST(EditionAppend, OwnBytesAreReadAsTheyWere) {
    using E = TypeParam;
    struct Case {
        std::size_t size, offset, n, capacity;
    };
    const Case inplace_cases[] = {
        {3, 0, 3, 1024},      {512, 0, 512, 1024},    {1024, 0, 1024, 2048}, {700, 0, 700, 2048},
        {1000, 10, 24, 1024}, {1024, 1000, 24, 2048}, {1000, 999, 1, 1024},  {3000, 5, 2000, 8192},
    };
    const Case copying_cases[] = {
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
    for (const Case& c : per_edition<E>(std::span<const Case>(inplace_cases),
                                        std::span<const Case>(copying_cases))) {
        const std::vector<elem_t> bytes = counting(c.size);
        Vec8_t vec = E::create(nullptr);
        add<E>(vec, bytes.data(), c.size);
        std::vector<elem_t> want = bytes;
        want.insert(want.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset),
                    bytes.begin() + static_cast<std::ptrdiff_t>(c.offset + c.n));
        const Vec8_t result = E::append(&vec, vec.arr + c.offset, c.n);
        E::keep(vec, result);
        ASSERT_EQ(vec.size, want.size()) << c.size << "+" << c.n;
        EXPECT_EQ(vec.capacity, c.capacity) << c.size << "+" << c.n;
        EXPECT_EQ(result.arr, vec.arr);
        EXPECT_EQ(std::memcmp(vec.arr, want.data(), want.size()), 0) << c.size << "+" << c.n;
        vec8::destroy(&vec);
    }
}

// Refused appends and n = 0 return the vector unchanged and allocate
// nothing; a null vec gets no storage.
TYPED_TEST(EditionAppend, RefusalsAndNothingToAppendChangeNothing) {
    using E = TypeParam;
    const elem_t byte = 'x';
    struct Case {
        const char* what;
        std::size_t size, capacity;
        const elem_t* bytes;
        std::size_t n;
    } const cases[] = {
        {"null bytes", 3, 16, nullptr, 1},
        {"null bytes, many", 3, 16, nullptr, SIZE_MAX},
        {"null bytes, full", 16, 16, nullptr, 1},
        {"size + n overflows", SIZE_MAX - 2, 16, &byte, 3},
        {"n is SIZE_MAX", 1, 16, &byte, SIZE_MAX},
        {"n = 0", 3, 16, &byte, 0},
        {"n = 0, null bytes", 3, 16, nullptr, 0},
        {"n = 0, full, null bytes", 16, 16, nullptr, 0},
    };
    for (const Case& c : cases) {
        Vec8_t vec = hand_made(c.size, c.capacity, "abc");
        const Snapshot before(vec);
        const Vec8_t result = E::append(&vec, c.bytes, c.n);
        EXPECT_TRUE(before.same_as(vec)) << c.what;
        EXPECT_TRUE(before.same_as(result)) << c.what;
        vec8::destroy(&vec);
    }
    // With n = 0 a record without storage obtains none.
    for (const Vec8_t record : {Vec8_t{nullptr, 0, 0}, Vec8_t{nullptr, 0, 4}}) {
        Vec8_t none = record;
        EXPECT_EQ(E::append(&none, nullptr, 0).arr, nullptr) << record.capacity;
        EXPECT_EQ(none.arr, nullptr) << record.capacity;
    }
    const Vec8_t from_null = E::append(nullptr, &byte, 1);
    EXPECT_EQ(from_null.arr, nullptr);
    EXPECT_EQ(from_null.size, 0U);
    EXPECT_EQ(from_null.capacity, 0U);
}

// Hand-made records: storage is obtained first, and a size above the
// capacity is grown past, only the bytes the old storage has kept and the
// claimed bytes beyond it reading 0.
TYPED_TEST(EditionAppend, HandMadeRecordsGetStorageFirst) {
    using E = TypeParam;
    struct Case {
        const char* what;
        std::size_t size, capacity, storage; // storage: bytes owned, 0 for none
        std::size_t want_size, want_capacity;
    };
    const Case inplace_cases[] = {
        {"zero record", 0, 0, 0, 2, 1024},
        {"null storage, capacity 3000", 0, 3000, 0, 2, 3000},
        {"destroyed vector", 10, 16, 0, 12, 16},
        {"null storage, size 5, capacity 0", 5, 0, 0, 7, 1024},
        {"size 10 in 4 bytes", 10, 4, 4, 12, 16},
        {"size 4000 in 1024 bytes", 4000, 1024, 1024, 4002, 4096},
    };
    const Case copying_cases[] = {
        {"zero record", 0, 0, 0, 2, 4},
        {"null storage, capacity 10", 0, 10, 0, 2, 10},
        {"destroyed vector", 10, 16, 0, 12, 16},
        {"null storage, size 5, capacity 0", 5, 0, 0, 7, 8},
        {"size 10 in 4 bytes", 10, 4, 4, 12, 16},
        {"size 100 in 8 bytes", 100, 8, 8, 102, 128},
    };
    for (const Case& c : per_edition<E>(std::span<const Case>(inplace_cases),
                                        std::span<const Case>(copying_cases))) {
        Vec8_t vec{nullptr, c.size, c.capacity};
        if (c.storage != 0) {
            vec = hand_made(c.size, c.storage, "abcd");
        }
        const Vec8_t result = E::append(&vec, bytes_of("yz"), 2);
        E::keep(vec, result);
        ASSERT_NE(vec.arr, nullptr) << c.what;
        EXPECT_EQ(result.arr, vec.arr) << c.what;
        EXPECT_EQ(vec.size, c.want_size) << c.what;
        EXPECT_EQ(vec.capacity, c.want_capacity) << c.what;
        const std::size_t kept = c.storage != 0 ? 4 : 0;
        EXPECT_EQ(std::memcmp(vec.arr, "abcd", kept), 0) << c.what;
        EXPECT_TRUE(zero_between(vec, kept, c.size)) << c.what;
        EXPECT_EQ(held(vec).substr(c.size), "yz") << c.what;
        if constexpr (E::growth_zeroes_storage) {
            EXPECT_TRUE(zero_between(vec, c.want_size, c.want_capacity)) << c.what;
        }
        vec8::destroy(&vec);
    }
}

// A growth that cannot be allocated (or whose capacity would not fit in
// size_t) leaves storage, size, capacity and every byte as they were, in the
// caller's record and the result, for each operation that grows; the silent
// forms print nothing.
TYPED_TEST(EditionBulk, FailedGrowthChangesNothing) {
    using E = TypeParam;
    const elem_t bytes[4] = {'w', 'x', 'y', 'z'};
    for (const std::size_t claimed : {std::size_t{1} << 62, SIZE_MAX / 2 + 1, SIZE_MAX - 4}) {
        // 16 bytes of storage behind a record claiming far more.
        Vec8_t vec = hand_made(claimed - 1, 16, "abcdefghijklmnop");
        vec.capacity = claimed;
        const Snapshot before(vec, 16);
        testing::internal::CaptureStdout();

        const Vec8_t appended = E::append(&vec, bytes, 4);
        EXPECT_TRUE(before.same_as(vec)) << "append " << claimed;
        EXPECT_TRUE(before.same_as(appended)) << "append " << claimed;

        if constexpr (E::editing) {
            EXPECT_EQ(E::insert(&vec, 0, bytes, 4), nullptr) << claimed;
            EXPECT_TRUE(before.same_as(vec)) << "insert " << claimed;

            const Vec8_t resized = E::resize(&vec, claimed + 2);
            EXPECT_TRUE(before.same_as(vec)) << "resize " << claimed;
            EXPECT_TRUE(before.same_as(resized)) << "resize " << claimed;
        }

        const Vec8_t reserved = E::reserve(&vec, claimed + 2);
        EXPECT_TRUE(before.same_as(vec)) << "reserve " << claimed;
        EXPECT_TRUE(before.same_as(reserved)) << "reserve " << claimed;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << claimed;
        vec8::destroy(&vec);
    }

    // A real vector asked for more than can be had.
    Vec8_t vec = from_text<E>("abc");
    const Snapshot before(vec);
    for (const std::size_t n : {std::size_t{1} << 62, SIZE_MAX / 2 + 2, SIZE_MAX}) {
        EXPECT_TRUE(before.same_as(E::reserve(&vec, n))) << n;
        if constexpr (E::editing) {
            EXPECT_TRUE(before.same_as(E::resize(&vec, n))) << n;
        }
        EXPECT_TRUE(before.same_as(vec)) << n;
    }
    vec8::destroy(&vec);
}

// Records without storage obtain zero-filled storage of their capacity, or
// of the grown capacity when that is below n; a reserve to n then takes n
// single appends without moving the storage.
TYPED_TEST(EditionReserve, RecordsWithoutStorageAndAppendsAfterwards) {
    using E = TypeParam;
    struct Case {
        std::size_t size, capacity, n, want;
    };
    const Case inplace_cases[] = {
        {0, 0, 1, 1024},        {0, 0, 3000, 4096},    {0, 3000, 10, 3000},
        {10, 3000, 3000, 3000}, {0, 3000, 3001, 6000}, {10, 16, 16, 16},
    };
    const Case copying_cases[] = {
        {0, 0, 1, 4}, {0, 0, 5, 8}, {0, 10, 5, 10}, {3, 10, 10, 10}, {0, 10, 11, 20},
    };
    for (const Case& c : per_edition<E>(std::span<const Case>(inplace_cases),
                                        std::span<const Case>(copying_cases))) {
        Vec8_t vec{nullptr, c.size, c.capacity};
        E::keep(vec, E::reserve(&vec, c.n));
        ASSERT_NE(vec.arr, nullptr) << c.capacity << "/" << c.n;
        EXPECT_EQ(vec.capacity, c.want) << c.capacity << "/" << c.n;
        EXPECT_EQ(vec.size, c.size);
        EXPECT_TRUE(zero_between(vec, 0, vec.capacity)) << c.capacity << "/" << c.n;
        vec8::destroy(&vec);
    }

    Vec8_t vec = E::create(nullptr);
    E::keep(vec, E::reserve(&vec, 100000));
    const elem_t* const storage = vec.arr;
    for (std::size_t i = 0; i < 100000; ++i) {
        add<E>(vec, static_cast<elem_t>(i % 256));
    }
    EXPECT_EQ(vec.arr, storage);
    EXPECT_EQ(vec.capacity, 131072U);
    EXPECT_TRUE(holds_counting_bytes(vec, 100000));
    vec8::destroy(&vec);
    EXPECT_EQ(E::reserve(nullptr, 10).arr, nullptr);
}

// The capacity becomes the least first_capacity * 2^k that holds the size,
// keeping the bytes; never larger than it was. Copying, the new block is a
// zeroed one, so the bytes past the size (not elements) read 0.
TYPED_TEST(EditionShrinkToFit, ReducesToTheLeastCapacityThatHolds) {
    using E = TypeParam;
    struct Case {
        std::size_t size, capacity, want;
    };
    const Case inplace_cases[] = {
        {0, 1024, 1024},    {0, 4096, 1024},    {1024, 4096, 1024}, {1025, 8192, 2048},
        {2048, 2048, 2048}, {100, 1000, 1000},  {10, 3000, 1024},   {5000, 1 << 16, 8192},
        {3000, 3000, 3000}, {1500, 3000, 2048},
    };
    const Case copying_cases[] = {
        {0, 4, 4},          {0, 64, 4}, {4, 64, 4},  {5, 64, 8},   {8, 8, 8},
        {3, 3, 3},          {1, 2, 2},  {9, 10, 10}, {9, 100, 16}, {1000, 1 << 16, 1024},
        {1025, 4096, 2048},
    };
    for (const Case& c : per_edition<E>(std::span<const Case>(inplace_cases),
                                        std::span<const Case>(copying_cases))) {
        Vec8_t vec = hand_made(0, c.capacity);
        const std::vector<elem_t> bytes = counting(c.size);
        add<E>(vec, bytes.data(), c.size);
        ASSERT_EQ(vec.capacity, c.capacity);
        // Bytes past the size are not elements: a new block need not keep them.
        std::memset(vec.arr + c.size, 0x5A, c.capacity - c.size);
        const elem_t* const storage = vec.arr;
        const Vec8_t result = E::shrink_to_fit(&vec);
        E::keep(vec, result);
        ASSERT_NE(vec.arr, nullptr);
        EXPECT_EQ(vec.capacity, c.want) << c.size << "/" << c.capacity;
        EXPECT_EQ(result.capacity, c.want);
        EXPECT_EQ(vec.size, c.size);
        EXPECT_TRUE(holds_counting_bytes(vec, c.size)) << c.size << "/" << c.capacity;
        if (c.want == c.capacity) {
            EXPECT_EQ(vec.arr, storage) << "left alone " << c.size << "/" << c.capacity;
        } else if constexpr (E::growth_zeroes_storage) {
            EXPECT_TRUE(zero_between(vec, c.size, c.want)) << c.size << "/" << c.capacity;
        }
        vec8::destroy(&vec);
    }
}

// Records without storage or with a size above the capacity are left alone.
TYPED_TEST(EditionShrinkToFit, LeavesHandMadeRecordsAlone) {
    using E = TypeParam;
    for (const Vec8_t record :
         {Vec8_t{nullptr, 0, 0}, Vec8_t{nullptr, 10, 8192}, Vec8_t{nullptr, 3, 64}}) {
        Vec8_t vec = record;
        const Vec8_t result = E::shrink_to_fit(&vec);
        EXPECT_EQ(vec.arr, nullptr);
        EXPECT_EQ(vec.capacity, record.capacity);
        EXPECT_EQ(result.arr, nullptr);
        EXPECT_EQ(result.size, record.size);
        EXPECT_EQ(result.capacity, record.capacity);
    }
    struct Claimed {
        std::size_t size, capacity;
    } const claims[] = {{5000, 4096}, {100, 64}};
    for (const Claimed& c : claims) {
        Vec8_t claimed = hand_made(c.size, c.capacity, "abc");
        const Snapshot before(claimed);
        EXPECT_TRUE(before.same_as(E::shrink_to_fit(&claimed))) << c.size;
        EXPECT_TRUE(before.same_as(claimed)) << c.size;
        vec8::destroy(&claimed);
    }
    EXPECT_EQ(E::shrink_to_fit(nullptr).arr, nullptr);
}

} // namespace
