// SPDX-License-Identifier: MIT
// The in-place edition's bulk operations: append, reserve, resize, insert and
// shrink_to_fit; the capacities they reach, bytes taken from the vector itself,
// refusals, zeroed slots, failed growths and hand-made records.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <vec8/inplace.hpp>

#include "bulk_test_support.hpp"
#include "test_support.hpp"

namespace {

using namespace vec8::inplace;
using vec8::elem_t;
using namespace vec8::test_support;

// A vector holding the characters of `text`, made by one append.
Vec8_t from_text(const std::string& text) {
    Vec8_t vec = create(nullptr);
    (void)append(&vec, bytes_of(text), text.size());
    return vec;
}

// The kinds of record an append may start from.
enum class Start { fresh, zero_record, null_storage_3000, capacity_3 };

Vec8_t started(Start start) {
    switch (start) {
    case Start::fresh:
        return create(nullptr);
    case Start::zero_record:
        return Vec8_t{nullptr, 0, 0};
    case Start::null_storage_3000:
        return Vec8_t{nullptr, 0, 3000};
    case Start::capacity_3:
        return hand_made(0, 3);
    }
    return Vec8_t{nullptr, 0, 0};
}

// n single appends and one append of n bytes reach the same capacity and
// contents, from every kind of start.
TEST(InplaceAppend, OneCallReachesTheCapacityOfSingleAppends) {
    const Start starts[] = {Start::fresh, Start::zero_record, Start::null_storage_3000,
                            Start::capacity_3};
    for (const Start start : starts) {
        const std::size_t counts[] = {1, 3, 4, 1023, 1024, 1025, 3001, 70000};
        for (const std::size_t n : counts) {
            const std::vector<elem_t> bytes = counting(n);
            Vec8_t single = started(start);
            for (const elem_t b : bytes) {
                (void)add_back(&single, b);
            }
            Vec8_t bulk = started(start);
            const Vec8_t result = append(&bulk, bytes.data(), n);
            const int s = static_cast<int>(start);
            EXPECT_EQ(result.capacity, single.capacity) << s << " n=" << n;
            EXPECT_EQ(bulk.capacity, single.capacity) << s << " n=" << n;
            ASSERT_EQ(bulk.size, n) << s;
            EXPECT_EQ(result.arr, bulk.arr) << s;
            EXPECT_TRUE(holds_counting_bytes(bulk, n)) << s << " n=" << n;
            destroy(&single);
            destroy(&bulk);
        }
    }
}

// Appends in pieces land where single appends of the same bytes would.
TEST(InplaceAppend, PiecesAddUpToTheSameVector) {
    const std::vector<elem_t> bytes = counting(5000);
    Vec8_t vec = create(nullptr);
    std::size_t done = 0;
    const std::size_t pieces[] = {0, 1, 1022, 1, 1, 2000, 1975};
    for (const std::size_t piece : pieces) {
        (void)append(&vec, bytes.data() + done, piece);
        done += piece;
    }
    EXPECT_EQ(vec.size, 5000U);
    EXPECT_EQ(vec.capacity, 8192U);
    EXPECT_TRUE(holds_counting_bytes(vec, 5000));
    destroy(&vec);
}

// Bytes taken from the vector itself, with room left and across a growth.
TEST(InplaceAppend, OwnBytesAreReadAsTheyWere) {
    struct Case {
        std::size_t size, offset, n, capacity;
    } const cases[] = {
        {3, 0, 3, 1024},      {512, 0, 512, 1024},    {1024, 0, 1024, 2048}, {700, 0, 700, 2048},
        {1000, 10, 24, 1024}, {1024, 1000, 24, 2048}, {1000, 999, 1, 1024},  {3000, 5, 2000, 8192},
    };
    for (const Case& c : cases) {
        Vec8_t vec = create(nullptr);
        const std::vector<elem_t> bytes = counting(c.size);
        (void)append(&vec, bytes.data(), c.size);
        std::vector<elem_t> want = bytes;
        want.insert(want.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset),
                    bytes.begin() + static_cast<std::ptrdiff_t>(c.offset + c.n));
        const Vec8_t result = append(&vec, vec.arr + c.offset, c.n);
        ASSERT_EQ(vec.size, c.size + c.n) << c.size << "+" << c.n;
        EXPECT_EQ(vec.capacity, c.capacity) << c.size << "+" << c.n;
        EXPECT_EQ(result.arr, vec.arr);
        EXPECT_EQ(std::memcmp(vec.arr, want.data(), want.size()), 0) << c.size << "+" << c.n;
        destroy(&vec);
    }
}

// Refused appends and n = 0 change nothing; a null vec gets no storage.
TEST(InplaceAppend, RefusalsAndNothingToAppendChangeNothing) {
    const elem_t byte = 'x';
    struct Case {
        const char* what;
        std::size_t size, capacity;
        const elem_t* bytes;
        std::size_t n;
    } const cases[] = {
        {"null bytes", 3, 16, nullptr, 1},
        {"null bytes, many", 3, 16, nullptr, SIZE_MAX},
        {"size + n overflows", SIZE_MAX - 2, 16, &byte, 3},
        {"n is SIZE_MAX", 1, 16, &byte, SIZE_MAX},
        {"n = 0", 3, 16, &byte, 0},
        {"n = 0, null bytes", 3, 16, nullptr, 0},
        {"n = 0, full", 16, 16, nullptr, 0},
    };
    for (const Case& c : cases) {
        Vec8_t vec = hand_made(c.size, c.capacity, "abc");
        const Snapshot before(vec);
        const Vec8_t result = append(&vec, c.bytes, c.n);
        EXPECT_TRUE(before.same_as(vec)) << c.what;
        EXPECT_TRUE(before.same_as(result)) << c.what;
        destroy(&vec);
    }
    // With n = 0 a record without storage obtains none.
    Vec8_t none{nullptr, 0, 0};
    EXPECT_EQ(append(&none, nullptr, 0).arr, nullptr);
    EXPECT_EQ(none.arr, nullptr);
    const Vec8_t from_null = append(nullptr, &byte, 1);
    EXPECT_EQ(from_null.arr, nullptr);
    EXPECT_EQ(from_null.size, 0U);
    EXPECT_EQ(from_null.capacity, 0U);
}

// Hand-made records: storage is obtained first, and a size above the
// capacity is grown past, the claimed bytes reading 0.
TEST(InplaceAppend, HandMadeRecordsGetStorageFirst) {
    struct Case {
        const char* what;
        std::size_t size, capacity, storage; // storage: bytes owned, 0 for none
        std::size_t want_size, want_capacity;
    } const cases[] = {
        {"zero record", 0, 0, 0, 2, 1024},
        {"null storage, capacity 3000", 0, 3000, 0, 2, 3000},
        {"destroyed vector", 10, 16, 0, 12, 16},
        {"null storage, size 5, capacity 0", 5, 0, 0, 7, 1024},
        {"size 10 in 4 bytes", 10, 4, 4, 12, 16},
        {"size 4000 in 1024 bytes", 4000, 1024, 1024, 4002, 4096},
    };
    for (const Case& c : cases) {
        Vec8_t vec{nullptr, c.size, c.capacity};
        if (c.storage != 0) {
            vec = hand_made(c.size, c.storage, "abcd");
        }
        (void)append(&vec, bytes_of("yz"), 2);
        ASSERT_NE(vec.arr, nullptr) << c.what;
        EXPECT_EQ(vec.size, c.want_size) << c.what;
        EXPECT_EQ(vec.capacity, c.want_capacity) << c.what;
        const std::size_t kept = c.storage != 0 ? 4 : 0;
        EXPECT_EQ(std::memcmp(vec.arr, "abcd", kept), 0) << c.what;
        EXPECT_TRUE(zero_between(vec, kept, c.size)) << c.what;
        EXPECT_EQ(held(vec).substr(c.size), "yz") << c.what;
        destroy(&vec);
    }
}

// A growth that cannot be allocated (or whose capacity would not fit in
// size_t) leaves storage, size, capacity and every byte as they were, for
// each operation that grows.
TEST(InplaceBulk, FailedGrowthChangesNothing) {
    const elem_t bytes[4] = {'w', 'x', 'y', 'z'};
    for (const std::size_t claimed : {std::size_t{1} << 62, SIZE_MAX / 2 + 1, SIZE_MAX - 4}) {
        // 16 bytes of storage behind a record claiming far more.
        Vec8_t vec = hand_made(claimed - 1, 16, "abcdefghijklmnop");
        vec.capacity = claimed;
        const Snapshot before(vec, 16);

        const Vec8_t appended = append(&vec, bytes, 4);
        EXPECT_TRUE(before.same_as(vec)) << "append " << claimed;
        EXPECT_TRUE(before.same_as(appended)) << "append " << claimed;

        EXPECT_EQ(insert(&vec, 0, bytes, 4), nullptr) << claimed;
        EXPECT_TRUE(before.same_as(vec)) << "insert " << claimed;

        const Vec8_t resized = resize(&vec, claimed + 2);
        EXPECT_TRUE(before.same_as(vec)) << "resize " << claimed;
        EXPECT_TRUE(before.same_as(resized)) << "resize " << claimed;

        const Vec8_t reserved = reserve(&vec, claimed + 2);
        EXPECT_TRUE(before.same_as(vec)) << "reserve " << claimed;
        EXPECT_TRUE(before.same_as(reserved)) << "reserve " << claimed;
        destroy(&vec);
    }

    // A real vector asked for more than can be had.
    Vec8_t vec = from_text("abc");
    const Snapshot before(vec);
    for (const std::size_t n : {std::size_t{1} << 62, SIZE_MAX / 2 + 2, SIZE_MAX}) {
        EXPECT_TRUE(before.same_as(reserve(&vec, n))) << n;
        EXPECT_TRUE(before.same_as(resize(&vec, n))) << n;
        EXPECT_TRUE(before.same_as(vec)) << n;
    }
    destroy(&vec);
}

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
        Vec8_t vec = c.capacity == 0 ? from_text("abc") : hand_made(3, c.capacity, "abc");
        const Vec8_t result = reserve(&vec, c.n);
        ASSERT_NE(vec.arr, nullptr);
        EXPECT_EQ(vec.capacity, c.want) << c.capacity << "/" << c.n;
        EXPECT_EQ(result.capacity, c.want) << c.capacity << "/" << c.n;
        EXPECT_EQ(vec.size, 3U);
        EXPECT_EQ(held(vec), "abc") << c.capacity << "/" << c.n;
        destroy(&vec);
    }
}

// Records without storage obtain zero-filled storage of their capacity, or
// of the grown capacity when that is below n; a reserve to n then takes n
// single appends without moving the storage.
TEST(InplaceReserve, RecordsWithoutStorageAndAppendsAfterwards) {
    struct Case {
        std::size_t size, capacity, n, want;
    } const cases[] = {
        {0, 0, 1, 1024},        {0, 0, 3000, 4096},    {0, 3000, 10, 3000},
        {10, 3000, 3000, 3000}, {0, 3000, 3001, 6000}, {10, 16, 16, 16},
    };
    for (const Case& c : cases) {
        Vec8_t vec{nullptr, c.size, c.capacity};
        (void)reserve(&vec, c.n);
        ASSERT_NE(vec.arr, nullptr) << c.capacity << "/" << c.n;
        EXPECT_EQ(vec.capacity, c.want) << c.capacity << "/" << c.n;
        EXPECT_EQ(vec.size, c.size);
        EXPECT_TRUE(zero_between(vec, 0, vec.capacity)) << c.capacity << "/" << c.n;
        destroy(&vec);
    }
    Vec8_t vec = create(nullptr);
    (void)reserve(&vec, 100000);
    const elem_t* const storage = vec.arr;
    for (std::size_t i = 0; i < 100000; ++i) {
        (void)add_back(&vec, static_cast<elem_t>(i % 256));
    }
    EXPECT_EQ(vec.arr, storage);
    EXPECT_EQ(vec.capacity, 131072U);
    EXPECT_TRUE(holds_counting_bytes(vec, 100000));
    destroy(&vec);
    EXPECT_EQ(reserve(nullptr, 10).arr, nullptr);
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
        Vec8_t vec = from_text(c.text);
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

// The capacity becomes the least 1024 * 2^k that holds the size, keeping the
// bytes; never larger than it was.
TEST(InplaceShrinkToFit, ReducesToTheLeastCapacityThatHolds) {
    struct Case {
        std::size_t size, capacity, want;
    } const cases[] = {
        {0, 1024, 1024},    {0, 4096, 1024},    {1024, 4096, 1024}, {1025, 8192, 2048},
        {2048, 2048, 2048}, {100, 1000, 1000},  {10, 3000, 1024},   {5000, 1 << 16, 8192},
        {3000, 3000, 3000}, {1500, 3000, 2048},
    };
    for (const Case& c : cases) {
        Vec8_t vec = hand_made(0, c.capacity);
        const std::vector<elem_t> bytes = counting(c.size);
        (void)append(&vec, bytes.data(), c.size);
        const elem_t* const storage = vec.arr;
        const Vec8_t result = shrink_to_fit(&vec);
        ASSERT_NE(vec.arr, nullptr);
        EXPECT_EQ(vec.capacity, c.want) << c.size << "/" << c.capacity;
        EXPECT_EQ(result.capacity, c.want);
        EXPECT_EQ(vec.size, c.size);
        EXPECT_TRUE(holds_counting_bytes(vec, c.size)) << c.size << "/" << c.capacity;
        if (c.want == c.capacity) {
            EXPECT_EQ(vec.arr, storage) << "left alone " << c.size << "/" << c.capacity;
        }
        destroy(&vec);
    }
}

// Records without storage or with a size above the capacity are left alone.
TEST(InplaceShrinkToFit, LeavesHandMadeRecordsAlone) {
    for (const Vec8_t record : {Vec8_t{nullptr, 0, 0}, Vec8_t{nullptr, 10, 8192}}) {
        Vec8_t vec = record;
        const Vec8_t result = shrink_to_fit(&vec);
        EXPECT_EQ(vec.arr, nullptr);
        EXPECT_EQ(vec.capacity, record.capacity);
        EXPECT_EQ(result.capacity, record.capacity);
    }
    Vec8_t claimed = hand_made(5000, 4096, "abc");
    const Snapshot before(claimed);
    EXPECT_TRUE(before.same_as(shrink_to_fit(&claimed)));
    EXPECT_TRUE(before.same_as(claimed));
    destroy(&claimed);
    EXPECT_EQ(shrink_to_fit(nullptr).arr, nullptr);
}

} // namespace
