// SPDX-License-Identifier: MIT
// The bulk operations of both editions seen through the allocation hook: at
// most one allocation per call and none for n = 0, all or nothing when the
// allocation fails, and bytes taken from the vector's own storage when the
// growth moves it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <vec8/copying.hpp>
#include <vec8/inplace.hpp>

#include "alloc_fault.hpp"
#include "test_support.hpp"

namespace {

namespace inplace = vec8::inplace;
namespace copying = vec8::copying;
using vec8::elem_t;
using vec8::Vec8_t;
using vec8::test_support::alloc_fault::Rules;
using vec8::test_support::alloc_fault::Scope;
using namespace vec8::test_support;

// One call of an operation on a prepared vector. The copying operations
// reassign the vector, as their callers must.
struct Case {
    const char* what;
    bool storage;              // false: start from the record {null, 0, 0}
    std::size_t reserved;      // capacity asked for before the elements go in
    std::size_t size;          // counting bytes appended before the call
    unsigned long allocations; // made by the call, every one succeeding
    void (*run)(Vec8_t& vec);
};

const elem_t text[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
const std::vector<elem_t> many = counting(70000);

Vec8_t prepared_inplace(const Case& c) {
    Vec8_t vec{nullptr, 0, 0};
    if (c.storage) {
        vec = inplace::create(nullptr);
        (void)inplace::reserve(&vec, c.reserved);
        (void)inplace::append(&vec, many.data(), c.size);
    }
    return vec;
}

Vec8_t prepared_copying(const Case& c) {
    Vec8_t vec{nullptr, 0, 0};
    if (c.storage) {
        vec = copying::create(nullptr);
        vec = copying::reserve(&vec, c.reserved);
        vec = copying::append(&vec, many.data(), c.size);
    }
    return vec;
}

const Case inplace_cases[] = {
    {"append 5000 to a new vector", true, 0, 0, 1,
     [](Vec8_t& v) { (void)inplace::append(&v, many.data(), 5000); }},
    {"append 70000 to {null, 0, 0}", false, 0, 0, 1,
     [](Vec8_t& v) { (void)inplace::append(&v, many.data(), 70000); }},
    {"append 1 to a full vector", true, 0, 1024, 1,
     [](Vec8_t& v) { (void)inplace::append(&v, text, 1); }},
    {"append own bytes past the capacity", true, 0, 1024, 1,
     [](Vec8_t& v) { (void)inplace::append(&v, v.arr, v.size); }},
    {"append with room left", true, 0, 10, 0,
     [](Vec8_t& v) { (void)inplace::append(&v, text, 10); }},
    {"append n = 0", true, 0, 1024, 0, [](Vec8_t& v) { (void)inplace::append(&v, text, 0); }},
    {"append n = 0 to {null, 0, 0}", false, 0, 0, 0,
     [](Vec8_t& v) { (void)inplace::append(&v, nullptr, 0); }},
    {"append null bytes", true, 0, 1024, 0,
     [](Vec8_t& v) { (void)inplace::append(&v, nullptr, 5); }},
    {"reserve 2^20", true, 0, 10, 1, [](Vec8_t& v) { (void)inplace::reserve(&v, 1 << 20); }},
    {"reserve 5000 on {null, 0, 0}", false, 0, 0, 1,
     [](Vec8_t& v) { (void)inplace::reserve(&v, 5000); }},
    {"reserve below the capacity", true, 0, 10, 0,
     [](Vec8_t& v) { (void)inplace::reserve(&v, 1000); }},
    {"reserve 0 on {null, 0, 0}", false, 0, 0, 0, [](Vec8_t& v) { (void)inplace::reserve(&v, 0); }},
    {"resize to 70000", true, 0, 10, 1, [](Vec8_t& v) { (void)inplace::resize(&v, 70000); }},
    {"resize {null, 0, 0} to 3000", false, 0, 0, 1,
     [](Vec8_t& v) { (void)inplace::resize(&v, 3000); }},
    {"resize down", true, 0, 3000, 0, [](Vec8_t& v) { (void)inplace::resize(&v, 10); }},
    {"resize to 0", true, 0, 3000, 0, [](Vec8_t& v) { (void)inplace::resize(&v, 0); }},
    {"insert 3000 at the front", true, 0, 10, 1,
     [](Vec8_t& v) { (void)inplace::insert(&v, 0, many.data(), 3000); }},
    {"insert own bytes past the capacity", true, 0, 1024, 1,
     [](Vec8_t& v) { (void)inplace::insert(&v, 3, v.arr, 1000); }},
    {"insert into {null, 0, 0}", false, 0, 0, 1,
     [](Vec8_t& v) { (void)inplace::insert(&v, 0, text, 10); }},
    {"insert n = 0", true, 0, 1024, 0, [](Vec8_t& v) { (void)inplace::insert(&v, 5, text, 0); }},
    {"insert at a bad index", true, 0, 1024, 0,
     [](Vec8_t& v) { (void)inplace::insert(&v, 2000, text, 10); }},
    {"shrink_to_fit", true, 1 << 16, 10, 1, [](Vec8_t& v) { (void)inplace::shrink_to_fit(&v); }},
    {"shrink_to_fit, nothing to give back", true, 0, 10, 0,
     [](Vec8_t& v) { (void)inplace::shrink_to_fit(&v); }},
};

const Case copying_cases[] = {
    {"append 5000 to a new vector", true, 0, 0, 1,
     [](Vec8_t& v) { v = copying::append(&v, many.data(), 5000); }},
    {"append 70000 to {null, 0, 0}", false, 0, 0, 1,
     [](Vec8_t& v) { v = copying::append(&v, many.data(), 70000); }},
    {"append 1 to a full vector", true, 0, 4, 1,
     [](Vec8_t& v) { v = copying::append(&v, text, 1); }},
    {"append own bytes past the capacity", true, 0, 1024, 1,
     [](Vec8_t& v) { v = copying::append(&v, v.arr, v.size); }},
    {"append with room left", true, 0, 2, 0, [](Vec8_t& v) { v = copying::append(&v, text, 2); }},
    {"append n = 0", true, 0, 4, 0, [](Vec8_t& v) { v = copying::append(&v, text, 0); }},
    {"append n = 0 to {null, 0, 0}", false, 0, 0, 0,
     [](Vec8_t& v) { v = copying::append(&v, nullptr, 0); }},
    {"append null bytes", true, 0, 4, 0, [](Vec8_t& v) { v = copying::append(&v, nullptr, 5); }},
    {"reserve 2^20", true, 0, 10, 1, [](Vec8_t& v) { v = copying::reserve(&v, 1 << 20); }},
    {"reserve 5000 on {null, 0, 0}", false, 0, 0, 1,
     [](Vec8_t& v) { v = copying::reserve(&v, 5000); }},
    {"reserve below the capacity", true, 0, 10, 0, [](Vec8_t& v) { v = copying::reserve(&v, 16); }},
    {"reserve 0 on {null, 0, 0}", false, 0, 0, 0, [](Vec8_t& v) { v = copying::reserve(&v, 0); }},
    {"shrink_to_fit", true, 1 << 16, 10, 1, [](Vec8_t& v) { v = copying::shrink_to_fit(&v); }},
    {"shrink_to_fit, nothing to give back", true, 0, 10, 0,
     [](Vec8_t& v) { v = copying::shrink_to_fit(&v); }},
};

// At most one allocation per call, and none for n = 0, refusals, or room
// already there.
TEST(BulkAllocations, AtMostOnePerCall) {
    for (const Case& c : inplace_cases) {
        Vec8_t vec = prepared_inplace(c);
        {
            const Scope watch(Rules{});
            c.run(vec);
            EXPECT_EQ(watch.calls(), c.allocations) << "in place: " << c.what;
        }
        inplace::destroy(&vec);
    }
    for (const Case& c : copying_cases) {
        Vec8_t vec = prepared_copying(c);
        {
            const Scope watch(Rules{});
            c.run(vec);
            EXPECT_EQ(watch.calls(), c.allocations) << "copying: " << c.what;
        }
        copying::destroy(&vec);
    }
}

// When the allocation fails, storage, size, capacity and every byte stay as
// they were: for the in-place edition in the caller's record, for the copying
// one in the returned record and the caller's.
TEST(BulkAllocations, FailedAllocationChangesNothing) {
    for (const Case& c : inplace_cases) {
        if (c.allocations == 0) {
            continue;
        }
        Vec8_t vec = prepared_inplace(c);
        const Snapshot before(vec);
        {
            const Scope watch(Rules{.fail_all = true});
            c.run(vec);
            EXPECT_EQ(watch.calls(), 1U) << "in place: " << c.what;
        }
        EXPECT_TRUE(before.same_as(vec)) << "in place: " << c.what;
        inplace::destroy(&vec);
    }
    for (const Case& c : copying_cases) {
        if (c.allocations == 0) {
            continue;
        }
        Vec8_t vec = prepared_copying(c);
        const Snapshot before(vec);
        Vec8_t result = vec;
        {
            const Scope watch(Rules{.fail_all = true});
            c.run(result);
            EXPECT_EQ(watch.calls(), 1U) << "copying: " << c.what;
        }
        EXPECT_TRUE(before.same_as(result)) << "copying: " << c.what;
        EXPECT_TRUE(before.same_as(vec)) << "copying: " << c.what;
        copying::destroy(&vec);
    }
    // insert says so in its result.
    Vec8_t vec = inplace::create(nullptr);
    (void)inplace::append(&vec, many.data(), 1024);
    const Scope watch(Rules{.fail_all = true});
    EXPECT_EQ(inplace::insert(&vec, 0, text, 1), nullptr);
    EXPECT_EQ(inplace::insert(&vec, 0, vec.arr, 1), nullptr);
    inplace::destroy(&vec);
}

// The in-place growths read bytes of the vector's own storage correctly also
// when the reallocation moves it (the old block is overwritten as it goes).
TEST(BulkAllocations, OwnBytesSurviveAMovingGrowth) {
    struct Own {
        std::size_t size;
        std::int32_t index; // -1: append
        std::size_t offset, n;
    } const cases[] = {
        {1024, -1, 0, 1024},  {1024, -1, 1000, 24},  {3000, -1, 7, 2000},
        {1024, 0, 0, 1024},   {1024, 1024, 0, 1024}, {1024, 500, 0, 100},
        {1024, 10, 500, 100}, {1024, 520, 500, 100}, {1020, 510, 505, 10},
    };
    for (const Own& c : cases) {
        const std::vector<elem_t> bytes = counting(c.size);
        Vec8_t vec = inplace::create(nullptr);
        (void)inplace::append(&vec, bytes.data(), c.size);
        const elem_t* const storage = vec.arr;
        std::vector<elem_t> want = bytes;
        const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(c.offset);
        const auto last = first + static_cast<std::ptrdiff_t>(c.n);
        {
            const Scope watch(Rules{.moving = true});
            if (c.index < 0) {
                (void)inplace::append(&vec, vec.arr + c.offset, c.n);
                want.insert(want.end(), first, last);
            } else {
                ASSERT_EQ(inplace::insert(&vec, c.index, vec.arr + c.offset, c.n), &vec);
                want.insert(want.begin() + c.index, first, last);
            }
        }
        ASSERT_NE(vec.arr, storage) << c.size << " " << c.index;
        ASSERT_EQ(vec.size, want.size());
        EXPECT_EQ(std::memcmp(vec.arr, want.data(), want.size()), 0)
            << c.size << " at " << c.index << " from " << c.offset << "+" << c.n;
        inplace::destroy(&vec);
    }

    // The copying edition always moves: the old block goes only after the
    // bytes were copied out of it.
    Vec8_t vec = copying::create(nullptr);
    vec = copying::append(&vec, many.data(), 4096);
    {
        const Scope watch(Rules{.moving = true});
        vec = copying::append(&vec, vec.arr + 96, 4000);
    }
    ASSERT_EQ(vec.size, 8096U);
    EXPECT_TRUE(holds_counting_bytes(vec, 4096));
    EXPECT_EQ(std::memcmp(vec.arr + 4096, many.data() + 96, 4000), 0);
    copying::destroy(&vec);
}

// Bytes a reallocation brought (0xA5 here) never show as elements: resize
// zeroes them, and claimed bytes of a hand-made record read 0.
TEST(BulkAllocations, GrownElementsReadZeroAfterAMovingGrowth) {
    Vec8_t vec = inplace::create(nullptr);
    (void)inplace::append(&vec, many.data(), 1024);
    {
        const Scope watch(Rules{.moving = true});
        (void)inplace::resize(&vec, 3000);
    }
    EXPECT_TRUE(holds_counting_bytes(vec, 1024));
    EXPECT_TRUE(zero_between(vec, 1024, 3000));
    {
        const Scope watch(Rules{.moving = true});
        (void)inplace::reserve(&vec, 1 << 14);
    }
    // reserve does not clear: the storage past the size holds the hook's bytes.
    ASSERT_EQ(static_cast<unsigned char>(vec.arr[5000]), 0xA5);
    (void)inplace::resize(&vec, 10000);
    EXPECT_TRUE(zero_between(vec, 1024, 10000));
    inplace::destroy(&vec);

    for (const std::size_t n : {std::size_t{1}, std::size_t{100}}) {
        Vec8_t claimed = hand_made(10, 4, "abcd");
        {
            const Scope watch(Rules{.moving = true});
            (void)inplace::append(&claimed, many.data(), n);
        }
        ASSERT_EQ(claimed.size, 10 + n);
        EXPECT_EQ(std::memcmp(claimed.arr, "abcd", 4), 0);
        EXPECT_TRUE(zero_between(claimed, 4, 10)) << n;
        EXPECT_EQ(std::memcmp(claimed.arr + 10, many.data(), n), 0) << n;
        inplace::destroy(&claimed);
    }
}

} // namespace
