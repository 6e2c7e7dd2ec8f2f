// SPDX-License-Identifier: MIT
// The allocator hook: every block of vector storage comes from the allocator
// set, goes back to it with the size it was allocated with, and a request it
// refuses is a failed allocation, with the rules of every failed growth.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <vec8/buffer.hpp>
#include <vec8/copying.hpp>
#include <vec8/inplace.hpp>
#include <vec8/vec8.h>

#include "checking_allocator.hpp"
#include "test_support.hpp"

namespace {

namespace inplace = vec8::inplace;
namespace copying = vec8::copying;
using vec8::elem_t;
using vec8::Vec8_t;
using vec8::test_support::CheckingAllocator;
using vec8::test_support::counting;
using vec8::test_support::holds_counting_bytes;
using vec8::test_support::Snapshot;
using vec8::test_support::zero_between;

// Every test leaves the process with the C library's allocator.
class AllocatorHook : public testing::Test {
protected:
    void TearDown() override { vec8_set_allocator(nullptr); }
};

const std::vector<elem_t> many = counting(100000);

// The in-place script: each operation's capacity, and the allocator's books
// balanced at the end (every size handed back was the size handed out).
TEST_F(AllocatorHook, InplaceScriptHandsBackEverySize) {
    CheckingAllocator checker;
    checker.install();
    Vec8_t vec = inplace::create(nullptr);
    ASSERT_EQ(checker.size_of(vec.arr), 1024U);
    EXPECT_TRUE(zero_between(vec, 0, 1024));
    for (std::size_t i = 0; i < 3000; ++i) {
        (void)inplace::add_back(&vec, static_cast<elem_t>(i % 256));
    }
    EXPECT_EQ(vec.capacity, 4096U);
    (void)inplace::append(&vec, many.data() + 3000, 5000);
    EXPECT_EQ(vec.capacity, 8192U);
    (void)inplace::reserve(&vec, 20000);
    EXPECT_EQ(vec.capacity, 32768U);
    (void)inplace::reserve_exact(&vec, 40000);
    EXPECT_EQ(vec.capacity, 40000U);
    (void)inplace::resize(&vec, 50000);
    EXPECT_EQ(vec.capacity, 80000U);
    EXPECT_TRUE(holds_counting_bytes(vec, 8000));
    EXPECT_TRUE(zero_between(vec, 8000, 50000));
    (void)inplace::shrink_to_fit(&vec);
    EXPECT_EQ(vec.capacity, 65536U);
    EXPECT_EQ(checker.size_of(vec.arr), 65536U);
    inplace::destroy(&vec);
    EXPECT_EQ(checker.live(), 0U);
    EXPECT_EQ(checker.zeroed_allocations, 1U);
    EXPECT_EQ(checker.reallocations, 7U); // two add_back growths, then one per call
    EXPECT_EQ(checker.releases, 1U);
    EXPECT_EQ(checker.report(), "");
}

TEST_F(AllocatorHook, CopyingScriptHandsBackEverySize) {
    CheckingAllocator checker;
    checker.install();
    Vec8_t vec = copying::create(nullptr);
    ASSERT_EQ(checker.size_of(vec.arr), 4U);
    for (std::size_t i = 0; i < 100; ++i) {
        vec = copying::add_back(&vec, static_cast<elem_t>(i % 256));
    }
    EXPECT_EQ(vec.capacity, 128U); // 4 -> 8 -> ... -> 128: five growths
    vec = copying::append(&vec, many.data() + 100, 900);
    EXPECT_EQ(vec.capacity, 1024U);
    vec = copying::reserve(&vec, 3000);
    EXPECT_EQ(vec.capacity, 4096U);
    vec = copying::reserve_exact(&vec, 5000);
    EXPECT_EQ(vec.capacity, 5000U);
    EXPECT_TRUE(holds_counting_bytes(vec, 1000));
    EXPECT_TRUE(zero_between(vec, 1000, 5000)); // the allocator filled them with 0xA5
    vec = copying::shrink_to_fit(&vec);
    EXPECT_EQ(vec.capacity, 1024U);
    EXPECT_EQ(checker.size_of(vec.arr), 1024U);
    copying::destroy(&vec);
    EXPECT_EQ(checker.live(), 0U);
    EXPECT_EQ(checker.zeroed_allocations, 1U);
    EXPECT_EQ(checker.allocations, 9U); // 5 add_back growths, append, reserve, exact, shrink
    EXPECT_EQ(checker.releases, 10U);
    EXPECT_EQ(checker.report(), "");
}

// A block the caller allocated is adopted, grown and handed back; the caller
// releases it with the size of the capacity it was handed back with.
TEST_F(AllocatorHook, AdoptedBlockGrowsAndDetachesThroughTheHook) {
    CheckingAllocator checker;
    checker.install();
    const vec8_allocator* hook = vec8_get_allocator();
    void* block = hook->allocate(100, hook->context);
    ASSERT_NE(block, nullptr);
    std::memcpy(block, many.data(), 100);
    Vec8_t vec = vec8_adopt(block, 100, 100);
    (void)inplace::add_back(&vec, 100);
    EXPECT_EQ(vec.capacity, 200U); // doubles from the adopted capacity
    vec = vec8_inplace_reserve_exact(&vec, 300);
    EXPECT_TRUE(holds_counting_bytes(vec, 101));
    const std::size_t capacity = vec.capacity;
    void* const out = vec8_detach(&vec);
    EXPECT_EQ(checker.size_of(out), 300U);
    hook->release(out, capacity, hook->context);

    // The copying edition, and an owner.
    block = hook->allocate(6, hook->context);
    Vec8_t copied = vec8_adopt(block, 6, 6);
    copied = copying::add_back(&copied, 'x');
    EXPECT_EQ(copied.capacity, 12U);
    {
        const vec8::copying::buffer owner{copied}; // its destructor releases the block
        EXPECT_EQ(owner.size(), 7U);
    }
    EXPECT_EQ(checker.live(), 0U);
    EXPECT_EQ(checker.report(), "");
}

// An allocator that refuses above a cap: each growth past it is asked for
// once, fails, and changes nothing.
TEST_F(AllocatorHook, RefusalAboveTheCapChangesNothing) {
    // Each case starts from a vector filled to the cap: 4096 bytes in place,
    // 64 copying.
    struct Case {
        const char* what;
        bool in_place;
        std::function<Vec8_t(Vec8_t&)> run;
    };
    const Case cases[] = {
        {"add_back", true, [](Vec8_t& v) { return inplace::add_back(&v, 1); }},
        {"append", true, [](Vec8_t& v) { return inplace::append(&v, many.data(), 10); }},
        {"append own bytes", true, [](Vec8_t& v) { return inplace::append(&v, v.arr, v.size); }},
        {"reserve", true, [](Vec8_t& v) { return inplace::reserve(&v, 5000); }},
        {"reserve_exact", true, [](Vec8_t& v) { return inplace::reserve_exact(&v, 4097); }},
        {"resize", true, [](Vec8_t& v) { return inplace::resize(&v, 4097); }},
        {"insert", true,
         [](Vec8_t& v) {
             (void)inplace::insert(&v, 3, many.data(), 10);
             return v;
         }},
        {"copying add_back", false, [](Vec8_t& v) { return copying::add_back(&v, 1); }},
        {"copying append", false, [](Vec8_t& v) { return copying::append(&v, many.data(), 10); }},
        {"copying append own bytes", false,
         [](Vec8_t& v) { return copying::append(&v, v.arr, v.size); }},
        {"copying reserve", false, [](Vec8_t& v) { return copying::reserve(&v, 65); }},
        {"copying reserve_exact", false, [](Vec8_t& v) { return copying::reserve_exact(&v, 65); }},
    };
    for (const Case& c : cases) {
        const std::size_t cap = c.in_place ? 4096 : 64;
        CheckingAllocator checker({.cap = cap});
        checker.install();
        Vec8_t vec{nullptr, 0, 0};
        if (c.in_place) {
            (void)inplace::append(&vec, many.data(), cap);
        } else {
            vec = copying::append(&vec, many.data(), cap);
        }
        ASSERT_EQ(vec.capacity, cap) << c.what;
        const Snapshot before(vec);
        const Vec8_t result = c.run(vec);
        EXPECT_TRUE(before.same_as(vec)) << c.what;
        EXPECT_TRUE(before.same_as(result)) << c.what;
        EXPECT_EQ(checker.refusals, 1U) << c.what;
        vec8::destroy(&vec);
        EXPECT_EQ(checker.live(), 0U) << c.what;
        EXPECT_EQ(checker.report(), "") << c.what;
    }
}

// create under a cap below its first capacity: no storage, the fields of a
// vector that has none; a later add_back retries and succeeds once the cap
// allows.
TEST_F(AllocatorHook, RefusedCreateKeepsNoStorage) {
    CheckingAllocator checker({.cap = 3});
    checker.install();
    Vec8_t in_place = inplace::create(nullptr);
    Vec8_t copied = copying::create(nullptr);
    EXPECT_EQ(in_place.arr, nullptr);
    EXPECT_EQ(in_place.capacity, 1024U);
    EXPECT_EQ(copied.arr, nullptr);
    EXPECT_EQ(copied.capacity, 4U);
    checker.set_cap(SIZE_MAX);
    (void)inplace::add_back(&in_place, 7);
    copied = copying::add_back(&copied, 7);
    EXPECT_EQ(checker.size_of(in_place.arr), 1024U);
    EXPECT_EQ(checker.size_of(copied.arr), 4U);
    inplace::destroy(&in_place);
    copying::destroy(&copied);
    EXPECT_EQ(checker.live(), 0U);
    EXPECT_EQ(checker.report(), "");
}

// Without allocate_zeroed or reallocate the library zeroes, copies and
// releases itself: the bytes it promises are the same, and so are the sizes.
TEST_F(AllocatorHook, FallbacksWithoutZeroedOrReallocate) {
    struct Case {
        const char* what;
        bool zeroed, reallocate;
    } const cases[] = {
        {"no allocate_zeroed", false, true},
        {"no reallocate", true, false},
        {"neither", false, false},
    };
    for (const Case& c : cases) {
        CheckingAllocator checker({.allocate_zeroed = c.zeroed, .reallocate = c.reallocate});
        checker.install();
        Vec8_t in_place = inplace::create(nullptr);
        EXPECT_TRUE(zero_between(in_place, 0, 1024)) << c.what;
        (void)inplace::append(&in_place, many.data(), 3000);
        (void)inplace::resize(&in_place, 5000); // grows, then zeroes the new elements
        EXPECT_EQ(in_place.capacity, 8192U) << c.what;
        EXPECT_TRUE(holds_counting_bytes(in_place, 3000)) << c.what;
        EXPECT_TRUE(zero_between(in_place, 3000, 5000)) << c.what;
        (void)inplace::resize(&in_place, 1500);
        (void)inplace::shrink_to_fit(&in_place);
        EXPECT_EQ(in_place.capacity, 2048U) << c.what;
        EXPECT_TRUE(holds_counting_bytes(in_place, 1500)) << c.what;
        inplace::destroy(&in_place);

        Vec8_t copied = copying::create(nullptr);
        EXPECT_TRUE(zero_between(copied, 0, 4)) << c.what;
        copied = copying::append(&copied, many.data(), 5);
        EXPECT_EQ(copied.capacity, 8U) << c.what;
        EXPECT_TRUE(holds_counting_bytes(copied, 5)) << c.what;
        EXPECT_TRUE(zero_between(copied, 5, 8)) << c.what;
        copying::destroy(&copied);
        EXPECT_EQ(checker.live(), 0U) << c.what;
        EXPECT_EQ(checker.report(), "") << c.what;
        EXPECT_EQ(checker.zeroed_allocations, c.zeroed ? 2U : 0U) << c.what;
        EXPECT_EQ(checker.reallocations, c.reallocate ? 3U : 0U) << c.what;
    }
}

// The current allocator is a copy of the one set, never null; null restores
// the C library's; an allocator without allocate or release is ignored.
TEST_F(AllocatorHook, SettingGettingAndRestoring) {
    const vec8_allocator* const standard = vec8_get_allocator();
    ASSERT_NE(standard, nullptr);
    EXPECT_NE(standard->allocate, nullptr);
    EXPECT_NE(standard->allocate_zeroed, nullptr);
    EXPECT_NE(standard->reallocate, nullptr);
    EXPECT_NE(standard->release, nullptr);
    EXPECT_EQ(vec8::get_allocator(), standard);

    CheckingAllocator checker;
    vec8_allocator hook = checker.hook();
    vec8::set_allocator(&hook);
    hook.allocate = nullptr; // a copy was taken
    const vec8_allocator* const set = vec8_get_allocator();
    ASSERT_NE(set, nullptr);
    EXPECT_NE(set->allocate, nullptr);
    EXPECT_EQ(set->context, &checker);

    const vec8_allocator without_allocate{nullptr, nullptr, nullptr, set->release, &checker};
    const vec8_allocator without_release{set->allocate, nullptr, nullptr, nullptr, &checker};
    vec8_set_allocator(&without_allocate);
    vec8_set_allocator(&without_release);
    EXPECT_EQ(vec8_get_allocator()->context, &checker);
    EXPECT_NE(vec8_get_allocator()->allocate, nullptr);
    Vec8_t vec = inplace::create(nullptr);
    EXPECT_EQ(checker.size_of(vec.arr), 1024U);
    inplace::destroy(&vec);

    vec8::set_allocator(nullptr);
    EXPECT_EQ(vec8_get_allocator(), standard);
    vec = inplace::create(nullptr);
    (void)inplace::append(&vec, many.data(), 10000);
    inplace::destroy(&vec);
    EXPECT_EQ(checker.zeroed_allocations, 1U);
    EXPECT_EQ(checker.reallocations, 0U);
    EXPECT_EQ(checker.releases, 1U);

    // An ignored allocator leaves the C library's in place as well.
    vec8_set_allocator(&without_release);
    EXPECT_EQ(vec8_get_allocator(), standard);
    EXPECT_EQ(checker.report(), "");
}

// saved = save; set(&b); set(&saved) makes the saved allocator current
// again, the default included (get_allocator's pointer, overwritten by the
// second set, could not); nested saves unwind in order.
TEST_F(AllocatorHook, SaveAndRestore) {
    const vec8_allocator* const standard = vec8_get_allocator();
    CheckingAllocator outer_checker;
    CheckingAllocator inner_checker;
    const vec8_allocator outer = outer_checker.hook();
    const vec8_allocator inner = inner_checker.hook();

    vec8_allocator saved_default{};
    vec8_save_allocator(&saved_default);
    vec8_set_allocator(&outer);
    const vec8::allocator saved_outer = vec8::save_allocator();
    vec8_set_allocator(&inner);
    EXPECT_EQ(vec8_get_allocator()->context, &inner_checker);
    vec8_set_allocator(&saved_outer);
    EXPECT_EQ(vec8_get_allocator()->context, &outer_checker);
    Vec8_t vec = inplace::create(nullptr);
    EXPECT_EQ(outer_checker.size_of(vec.arr), 1024U);
    inplace::destroy(&vec);
    vec8_set_allocator(&saved_default);
    EXPECT_EQ(vec8_get_allocator(), standard);
    vec8_save_allocator(nullptr); // ignored
    EXPECT_EQ(inner_checker.zeroed_allocations + inner_checker.reallocations, 0U);
    EXPECT_EQ(outer_checker.report(), "");
}

// The owners allocate through the hook as the free functions do, and their
// destructors release with the capacity.
TEST_F(AllocatorHook, BuffersUseTheHook) {
    CheckingAllocator checker;
    checker.install();
    {
        vec8::inplace::buffer in_place;
        vec8::copying::buffer copied;
        for (int i = 0; i < 2000; ++i) {
            in_place.push_back(static_cast<elem_t>(i));
            copied.push_back(static_cast<elem_t>(i));
        }
        EXPECT_TRUE(in_place.reserve_exact(3000));
        EXPECT_TRUE(copied.reserve_exact(3000));
        EXPECT_EQ(in_place.capacity(), 3000U);
        EXPECT_EQ(copied.capacity(), 3000U);
        checker.set_cap(4000);
        EXPECT_FALSE(in_place.reserve_exact(4001));
        EXPECT_FALSE(copied.reserve(4001));
        EXPECT_EQ(in_place.capacity(), 3000U);
        EXPECT_EQ(copied.capacity(), 3000U);
        EXPECT_EQ(checker.live(), 2U);
    }
    EXPECT_EQ(checker.live(), 0U);
    EXPECT_EQ(checker.report(), "");
}

} // namespace
