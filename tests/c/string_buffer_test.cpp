// SPDX-License-Identifier: MIT
// The in-place operations a C string buffer is built on: an exact capacity
// (shrink_to), an exact NUL-ended block handed over (detach_cstr), a
// truncation that writes nothing, a terminator kept after the elements (cstr,
// append_terminated), the inline append with its source anywhere, and the
// calling thread's allocator over the process's. Each test that sets an
// allocator restores the C library's.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <vec8/buffer.hpp>
#include <vec8/inplace.hpp>
#include <vec8/vec8.h>

#include "checking_allocator.hpp"
#include "test_support.hpp"

namespace {

namespace inplace = vec8::inplace;
using vec8::elem_t;
using vec8::Vec8_t;
using vec8::test_support::CheckingAllocator;
using vec8::test_support::counting;
using vec8::test_support::hand_made;
using vec8::test_support::holds_counting_bytes;
using vec8::test_support::Snapshot;

const std::vector<elem_t> many = counting(20000);

class StringBuffer : public testing::Test {
protected:
    void SetUp() override { checker_.install(); }
    void TearDown() override {
        vec8_set_allocator(nullptr);
        EXPECT_EQ(checker_.report(), "");
    }
    // A vector of the first `size` counting bytes in a block of `capacity`
    // bytes from the checker.
    static Vec8_t filled(std::size_t size, std::size_t capacity) {
        const vec8_allocator* const with = vec8_get_allocator();
        void* const block = with->allocate(capacity, with->context);
        std::memcpy(block, many.data(), size);
        return vec8_adopt(block, size, capacity);
    }
    CheckingAllocator checker_;
};

// ---- shrink_to ----------------------------------------------------------------

// The capacity becomes exactly max(size, min) when that is below it, with one
// reallocation; otherwise nothing is asked of the allocator.
TEST_F(StringBuffer, ShrinkToMakesTheCapacityExact) {
    struct Case {
        std::size_t size, capacity, min, expected;
    } const cases[] = {
        {30, 1024, 0, 30},      // fits the size: below the sequence's 1024
        {30, 1024, 100, 100},   // the minimum asked for
        {30, 1024, 1024, 1024}, // already there
        {30, 1024, 5000, 1024}, // never grows
        {1024, 1024, 0, 1024},  // full
        {3000, 4096, 10, 3000}, // past the first capacity
        {1, 2048, SIZE_MAX, 2048},
    };
    for (const Case& c : cases) {
        Vec8_t vec = filled(c.size, c.capacity);
        const unsigned long before = checker_.reallocations;
        const Vec8_t got = inplace::shrink_to(&vec, c.min);
        EXPECT_EQ(vec.capacity, c.expected) << c.size << " " << c.min;
        EXPECT_EQ(got.capacity, vec.capacity);
        EXPECT_EQ(checker_.size_of(vec.arr), c.expected);
        EXPECT_EQ(checker_.reallocations - before, c.expected < c.capacity ? 1U : 0U);
        EXPECT_EQ(vec.size, c.size);
        EXPECT_TRUE(holds_counting_bytes(vec, c.size));
        inplace::destroy(&vec);
    }
}

// Growth doubles from the exact capacity, as after reserve_exact.
TEST_F(StringBuffer, GrowthAfterShrinkToDoublesFromIt) {
    Vec8_t vec = filled(30, 1024);
    (void)inplace::shrink_to(&vec, 0);
    ASSERT_EQ(vec.capacity, 30U);
    (void)inplace::add_back(&vec, 1);
    EXPECT_EQ(vec.capacity, 60U);
    (void)inplace::append(&vec, many.data(), 100);
    EXPECT_EQ(vec.capacity, 240U);
    inplace::destroy(&vec);
}

// An empty vector shrunk to 0 gives its storage back and becomes {NULL, 0, 0},
// a record the next append gives the first capacity again. What cannot or
// need not shrink is left exactly as it is: a refused reallocation, a record
// without storage, a size above the capacity, a null address.
TEST_F(StringBuffer, ShrinkToZeroReleasesAndWhatCannotShrinkStays) {
    Vec8_t vec = inplace::create(nullptr);
    const Vec8_t got = inplace::shrink_to(&vec, 0);
    EXPECT_EQ(vec.arr, nullptr);
    EXPECT_EQ(vec.size + vec.capacity + got.capacity, 0U);
    EXPECT_EQ(checker_.live(), 0U);
    (void)inplace::add_back(&vec, 7);
    EXPECT_EQ(vec.capacity, 1024U);
    inplace::destroy(&vec);

    vec = filled(30, 1024);
    checker_.set_cap(10);
    const Snapshot kept(vec);
    (void)inplace::shrink_to(&vec, 0);
    EXPECT_TRUE(kept.same_as(vec));
    checker_.set_cap(SIZE_MAX);
    inplace::destroy(&vec);

    Vec8_t none{nullptr, 5, 100};
    (void)inplace::shrink_to(&none, 0);
    EXPECT_TRUE(none.arr == nullptr && none.size == 5 && none.capacity == 100);
    Vec8_t claims = hand_made(50, 16);
    const Snapshot claimed(claims, 16);
    (void)inplace::shrink_to(&claims, 0);
    EXPECT_TRUE(claimed.same_as(claims));
    std::free(claims.arr);
    EXPECT_EQ(inplace::shrink_to(nullptr, 0).arr, nullptr);
}

// ---- detach_cstr ----------------------------------------------------------------

// The bytes in a block of exactly size + 1 ending in a NUL, the record left
// empty; the block goes back through the allocator with that size (the
// checker reports any other). A capacity already size + 1 is not reallocated.
TEST_F(StringBuffer, DetachCstrHandsOverAnExactTerminatedBlock) {
    struct Case {
        std::size_t size, capacity;
        unsigned reallocations;
    } const cases[] = {
        {30, 1024, 1},   // shrinks
        {0, 1024, 1},    // one byte: the NUL
        {1024, 1024, 1}, // full: grows by one
        {99, 100, 0},    // already exact
        {4000, 4096, 1},
    };
    for (const Case& c : cases) {
        Vec8_t vec = filled(c.size, c.capacity);
        const unsigned long before = checker_.reallocations;
        std::size_t size = 12345;
        char* const text = inplace::detach_cstr(&vec, &size);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(checker_.size_of(text), c.size + 1);
        EXPECT_EQ(checker_.reallocations - before, c.reallocations);
        EXPECT_EQ(std::memcmp(text, many.data(), c.size), 0);
        EXPECT_EQ(text[c.size], '\0');
        EXPECT_TRUE(vec.arr == nullptr && vec.size == 0 && vec.capacity == 0);
        const vec8_allocator* const with = vec8_get_allocator();
        with->release(text, size + 1, with->context);
    }
    EXPECT_EQ(checker_.live(), 0U);
}

// A record without storage hands over zero bytes and the NUL; a failed
// allocation, a size of SIZE_MAX and a null address give NULL and change
// nothing, *size included.
TEST_F(StringBuffer, DetachCstrWithoutStorageAndOnFailure) {
    Vec8_t none{nullptr, 3, 0};
    std::size_t size = 0;
    char* const zeros = vec8_inplace_detach_cstr(&none, &size);
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(size, 3U);
    EXPECT_EQ(checker_.size_of(zeros), 4U);
    EXPECT_EQ(std::memcmp(zeros, "\0\0\0\0", 4), 0);
    vec8_get_allocator()->release(zeros, 4, vec8_get_allocator()->context);

    Vec8_t vec = filled(30, 1024);
    checker_.set_cap(10);
    const Snapshot kept(vec);
    size = 77;
    EXPECT_EQ(vec8_inplace_detach_cstr(&vec, &size), nullptr);
    EXPECT_TRUE(kept.same_as(vec));
    EXPECT_EQ(size, 77U);
    checker_.set_cap(SIZE_MAX);
    inplace::destroy(&vec);

    Vec8_t endless{nullptr, SIZE_MAX, 0};
    EXPECT_EQ(vec8_inplace_detach_cstr(&endless, &size), nullptr);
    EXPECT_EQ(endless.size, SIZE_MAX);
    EXPECT_EQ(vec8_inplace_detach_cstr(nullptr, &size), nullptr);
    EXPECT_EQ(size, 77U);
}

// The buffer's release_cstr: the same block, and an empty buffer after it.
TEST_F(StringBuffer, BufferReleasesAnExactBlock) {
    vec8::inplace::buffer buf;
    ASSERT_TRUE(buf.append("paragraph", 9));
    std::size_t size = 0;
    char* const text = buf.release_cstr(&size);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "paragraph");
    EXPECT_EQ(checker_.size_of(text), 10U);
    EXPECT_EQ(buf.capacity(), 0U);
    EXPECT_FALSE(buf.failed());
    vec8_get_allocator()->release(text, size + 1, vec8_get_allocator()->context);
}

// ---- truncate, cstr, append_terminated ----------------------------------------

// truncate writes no byte and asks nothing of the allocator: the bytes past
// the new size keep their values (clear and resize zero them).
TEST_F(StringBuffer, TruncateWritesNothing) {
    Vec8_t vec = filled(100, 1024);
    const unsigned long calls = checker_.allocations + checker_.reallocations;
    const Vec8_t got = inplace::truncate(&vec, 10);
    EXPECT_EQ(vec.size, 10U);
    EXPECT_EQ(got.size, 10U);
    EXPECT_TRUE(holds_counting_bytes(vec, 100));
    (void)inplace::truncate(&vec, 50); // never lengthens
    EXPECT_EQ(vec.size, 10U);
    EXPECT_EQ(checker_.allocations + checker_.reallocations, calls);
    Vec8_t claims{nullptr, 70, 0};
    (void)inplace::truncate(&claims, 5);
    EXPECT_EQ(claims.size, 5U);
    EXPECT_EQ(inplace::truncate(nullptr, 0).arr, nullptr);
    vec8::inplace::buffer buf{vec};
    buf.truncate(4);
    EXPECT_EQ(buf.size(), 4U);
    EXPECT_EQ(buf[9], 9);
}

// cstr puts the NUL after the elements: in the room when there is some, after
// a doubling when the vector is full, in first storage without any; NULL and
// nothing changed when it cannot grow.
TEST_F(StringBuffer, CstrTerminatesInsideTheCapacity) {
    Vec8_t vec = filled(1023, 1024);
    vec.arr[1023] = 'x';
    char* text = inplace::cstr(&vec);
    EXPECT_EQ(text, reinterpret_cast<char*>(vec.arr));
    EXPECT_EQ(vec.arr[1023], 0);
    EXPECT_EQ(vec.capacity, 1024U);
    (void)inplace::add_back(&vec, 5);
    checker_.set_cap(1024);
    const Snapshot kept(vec);
    EXPECT_EQ(inplace::cstr(&vec), nullptr);
    EXPECT_TRUE(kept.same_as(vec));
    checker_.set_cap(SIZE_MAX);
    text = vec8_inplace_cstr(&vec);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(vec.capacity, 2048U);
    EXPECT_EQ(vec.size, 1024U);
    EXPECT_EQ(text[1024], '\0');
    inplace::destroy(&vec);

    Vec8_t none{nullptr, 0, 0};
    text = vec8_inplace_cstr(&none);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(none.capacity, 1024U);
    inplace::destroy(&none);
    EXPECT_EQ(vec8_inplace_cstr(nullptr), nullptr);
}

// Appending through append_terminated keeps the NUL after every call, across
// growths (which make room for it: 1023 + 1 bytes and the NUL need 2048), from
// a source inside the vector too; failures change nothing, the NUL included.
TEST_F(StringBuffer, AppendTerminatedKeepsTheNul) {
    Vec8_t vec{nullptr, 0, 0};
    std::string expected;
    const std::size_t pieces[] = {0, 5, 17, 1000, 1, 1, 2000};
    for (const std::size_t n : pieces) {
        const Vec8_t got = inplace::append_terminated(&vec, many.data() + expected.size(), n);
        expected.append(reinterpret_cast<const char*>(many.data()) + expected.size(), n);
        ASSERT_EQ(got.size, expected.size());
        ASSERT_LT(vec.size, vec.capacity);
        ASSERT_EQ(vec.arr[vec.size], 0);
        ASSERT_EQ(std::memcmp(vec.arr, expected.data(), expected.size()), 0);
    }
    EXPECT_EQ(vec.capacity, 4096U);
    (void)inplace::append_terminated(&vec, vec.arr, vec.size); // 6048 bytes and the NUL
    EXPECT_EQ(vec.capacity, 8192U);
    EXPECT_EQ(std::memcmp(vec.arr + expected.size(), expected.data(), expected.size()), 0);
    EXPECT_EQ(vec.arr[vec.size], 0);

    struct Failure {
        const char* what;
        const void* bytes;
        std::size_t n;
        std::size_t cap;
        int code;
    } const failures[] = {
        {"null bytes", nullptr, 4, SIZE_MAX, EINVAL},
        {"size + n past size_t", many.data(), SIZE_MAX, SIZE_MAX, EOVERFLOW},
        {"growth refused", many.data(), 8192, 8192, ENOMEM},
    };
    for (const Failure& f : failures) {
        checker_.set_cap(f.cap);
        const Snapshot kept(vec);
        errno = 0;
        EXPECT_EQ(inplace::try_append_terminated(&vec, f.bytes, f.n), -1) << f.what;
        EXPECT_EQ(errno, f.code) << f.what;
        EXPECT_TRUE(kept.same_as(vec)) << f.what;
        (void)inplace::append_terminated(&vec, f.bytes, f.n);
        EXPECT_TRUE(kept.same_as(vec)) << f.what;
    }
    checker_.set_cap(SIZE_MAX);
    // size + n fits in size_t, the NUL does not: a growth that cannot be.
    Vec8_t near_end{nullptr, SIZE_MAX - 4, 0};
    errno = 0;
    EXPECT_EQ(vec8_inplace_try_append_terminated(&near_end, many.data(), 4), -1);
    EXPECT_EQ(errno, ENOMEM);
    inplace::destroy(&vec);

    vec8::inplace::buffer buf;
    EXPECT_TRUE(buf.append_terminated("abc", 3));
    EXPECT_STREQ(buf.cstr(), "abc");
    EXPECT_EQ(buf.data()[3], 0);
}

// ---- the inline append ----------------------------------------------------------

// With room, the append copies in the header; a source anywhere in the
// storage, overlapping the destination or not, gives the bytes the source held
// before the call, as the out-of-line memmove does. Each case: the source's
// offset in the storage, the count.
TEST_F(StringBuffer, AppendFromAnywhereInTheStorage) {
    constexpr std::size_t size = 100;
    struct Case {
        std::size_t offset, n;
    } const cases[] = {
        {0, 50},   {0, 100},   // the held bytes
        {60, 40},  {90, 20},   // running into the destination
        {99, 1},   {100, 30},  // at the destination itself
        {101, 8},  {120, 16},  // in the room after it
        {150, 64}, {1000, 24}, // further up, to the end
    };
    for (const Case& c : cases) {
        for (const bool terminated : {false, true}) {
            Vec8_t vec = filled(size, 1024);
            for (std::size_t i = size; i < vec.capacity; ++i) {
                vec.arr[i] = static_cast<elem_t>(i * 7);
            }
            const std::vector<elem_t> before(vec.arr, vec.arr + vec.capacity);
            const elem_t* const arr = vec.arr;
            if (terminated) {
                (void)inplace::append_terminated(&vec, vec.arr + c.offset, c.n);
            } else {
                (void)inplace::append(&vec, vec.arr + c.offset, c.n);
            }
            EXPECT_EQ(vec.arr, arr);
            ASSERT_EQ(vec.size, size + c.n);
            EXPECT_EQ(std::memcmp(vec.arr + size, before.data() + c.offset, c.n), 0)
                << c.offset << " " << c.n << " " << terminated;
            if (terminated) {
                EXPECT_EQ(vec.arr[vec.size], 0);
            }
            EXPECT_EQ(std::memcmp(vec.arr, before.data(), size), 0);
            inplace::destroy(&vec);
        }
    }
}

// ---- the thread's allocator ---------------------------------------------------

// An allocator that owns the blocks it handed out and aborts when asked to
// reallocate or release any other: a block that goes back to the wrong
// allocator ends the test binary.
class OwnBlocks {
public:
    vec8_allocator hook() { return vec8_allocator{allocate, nullptr, reallocate, release, this}; }
    std::size_t live() const { return blocks_.size(); }
    unsigned long calls = 0;

private:
    static OwnBlocks& self(void* context) { return *static_cast<OwnBlocks*>(context); }
    void claim(const void* block) {
        if (!blocks_.erase(block)) {
            std::abort();
        }
    }
    static void* allocate(std::size_t size, void* context) {
        void* const block = std::malloc(size);
        ++self(context).calls;
        self(context).blocks_.insert(block);
        return block;
    }
    static void* reallocate(void* block, std::size_t /*old_size*/, std::size_t size,
                            void* context) {
        self(context).claim(block);
        void* const moved = std::realloc(block, size);
        ++self(context).calls;
        self(context).blocks_.insert(moved);
        return moved;
    }
    static void release(void* block, std::size_t /*size*/, void* context) {
        self(context).claim(block);
        ++self(context).calls;
        std::free(block);
    }
    std::set<const void*> blocks_;
};

// Two threads, each under an allocator of its own, grow, shrink, detach and
// release vectors at the same time while the process's allocator (the
// checker) stays set: every block goes to its thread's allocator and back,
// none reaches the other's or the process's, and after NULL a thread uses
// the process's again.
TEST_F(StringBuffer, EachThreadUsesItsOwnAllocator) {
    OwnBlocks first;
    OwnBlocks second;
    std::mutex process_allocator; // the checker is for one thread at a time
    const auto work = [&process_allocator](OwnBlocks* own) {
        const vec8_allocator hook = own->hook();
        vec8_set_thread_allocator(&hook);
        for (int round = 0; round < 200; ++round) {
            Vec8_t vec = inplace::create(nullptr);
            for (int i = 0; i < 3000; ++i) {
                (void)inplace::add_back(&vec, static_cast<elem_t>(i));
            }
            (void)inplace::append_terminated(&vec, many.data(), 2000);
            (void)inplace::shrink_to(&vec, 0);
            std::size_t size = 0;
            char* const text = inplace::detach_cstr(&vec, &size);
            if (text == nullptr || size != 5000) {
                std::abort();
            }
            vec8_get_allocator()->release(text, size + 1, vec8_get_allocator()->context);
            vec8::inplace::buffer buf;
            (void)buf.append(many.data(), 1500);
        }
        vec8_set_thread_allocator(nullptr);
        const std::lock_guard<std::mutex> one_at_a_time(process_allocator);
        Vec8_t after = inplace::create(nullptr); // the process's allocator
        inplace::destroy(&after);
    };
    std::thread one(work, &first);
    std::thread two(work, &second);
    one.join();
    two.join();
    EXPECT_EQ(first.live(), 0U);
    EXPECT_EQ(second.live(), 0U);
    EXPECT_GT(first.calls, 1000U);
    EXPECT_GT(second.calls, 1000U);
    EXPECT_EQ(checker_.zeroed_allocations, 2U); // the two creates after NULL
    EXPECT_EQ(checker_.live(), 0U);
}

// The thread's allocator is what get_allocator and save_allocator see on that
// thread only; an incomplete one is ignored; NULL goes back to the process's.
TEST_F(StringBuffer, ThreadAllocatorIsTheThreadsOnly) {
    const vec8_allocator* const process = vec8_get_allocator();
    OwnBlocks own;
    const vec8_allocator hook = own.hook();
    vec8::set_thread_allocator(&hook);
    EXPECT_EQ(vec8_get_allocator()->context, &own);
    vec8_allocator saved{};
    vec8_save_allocator(&saved);
    EXPECT_EQ(saved.context, &own);
    const void* elsewhere = nullptr;
    std::thread([&] { elsewhere = vec8_get_allocator(); }).join();
    EXPECT_EQ(elsewhere, process);
    const vec8_allocator incomplete{nullptr, nullptr, nullptr, hook.release, nullptr};
    vec8_set_thread_allocator(&incomplete);
    EXPECT_EQ(vec8_get_allocator()->context, &own);
    vec8_set_thread_allocator(nullptr);
    EXPECT_EQ(vec8_get_allocator(), process);
    EXPECT_EQ(own.calls, 0U);
}

} // namespace
