// SPDX-License-Identifier: MIT
// A library's own allocator: the _with forms, which take the allocator as an
// argument, and vec8_swap_thread_allocator, which sets one by address and
// hands back the one before. The process's allocator is a checker that must
// see nothing of what goes through the library's; every test restores the
// C library's.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <vec8/vec8.h>
#include <vec8/vec8.hpp>

#include "checking_allocator.hpp"

namespace {

using vec8::test_support::CheckingAllocator;

class LibraryAllocator : public testing::Test {
protected:
    void SetUp() override { process_.install(); }
    void TearDown() override {
        vec8_set_thread_allocator(nullptr);
        vec8_set_allocator(nullptr);
        EXPECT_EQ(process_.report(), "");
        EXPECT_EQ(library_.report(), "");
        EXPECT_EQ(library_.live(), 0U);
    }
    unsigned long process_calls() const {
        return process_.allocations + process_.zeroed_allocations + process_.reallocations +
               process_.releases;
    }
    CheckingAllocator process_;
    CheckingAllocator library_;
};

// Every _with form grows, shrinks, hands over and releases through the
// allocator handed in, with the results of the plain form; the process's
// allocator is never called and the thread's setting stays as it was.
TEST_F(LibraryAllocator, WithFormsUseTheAllocatorHandedIn) {
    const vec8_allocator mine = library_.hook();
    const vec8_allocator* const current = vec8_get_allocator();
    Vec8_t v = {nullptr, 0, 0};
    const std::string text(3000, 'x');

    ASSERT_EQ(vec8_inplace_try_append_terminated_with(&v, "ab", 2, &mine), 0);
    EXPECT_EQ(v.capacity, 1024U);
    EXPECT_EQ(library_.size_of(v.arr), 1024U);
    EXPECT_EQ(std::memcmp(v.arr, "ab", 3), 0);
    const unsigned long after_first = library_.zeroed_allocations;
    EXPECT_EQ(after_first, 1U); // a first block is zero-filled, as ever

    // Appends that fit call no allocator.
    const unsigned long calls = library_.reallocations;
    ASSERT_EQ(vec8_inplace_try_add_back_with(&v, 'c', &mine), 0);
    ASSERT_EQ(vec8_inplace_try_append_with(&v, v.arr, 3, &mine), 0); // its own bytes
    EXPECT_EQ(library_.reallocations, calls);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(v.arr), v.size), "abcabc");

    // A growth: one reallocation, by the doubling sequence.
    ASSERT_EQ(vec8_inplace_try_append_with(&v, text.data(), text.size(), &mine), 0);
    EXPECT_EQ(v.capacity, 4096U);
    EXPECT_EQ(library_.reallocations, calls + 1);
    EXPECT_EQ(library_.size_of(v.arr), 4096U);
    ASSERT_EQ(vec8_inplace_try_add_back_with(&v, 'd', &mine), 0);
    ASSERT_EQ(vec8_inplace_try_reserve_with(&v, 9000, &mine), 0);
    EXPECT_EQ(v.capacity, 16384U);
    const Vec8_t shrunk = vec8_inplace_shrink_to_with(&v, 0, &mine);
    EXPECT_EQ(shrunk.capacity, v.size);
    EXPECT_EQ(library_.size_of(v.arr), v.size);

    std::size_t length = 0;
    char* const block = vec8_inplace_detach_cstr_with(&v, &length, &mine);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(length, 3007U);
    EXPECT_EQ(library_.size_of(block), length + 1);
    EXPECT_EQ(block[length], 0);
    mine.release(block, length + 1, mine.context);

    Vec8_t w = {nullptr, 0, 0};
    ASSERT_EQ(vec8_inplace_try_add_back_with(&w, 'e', &mine), 0);
    vec8_destroy_with(&w, &mine);
    EXPECT_EQ(w.arr, nullptr);
    vec8_destroy_with(&w, &mine); // twice is harmless

    EXPECT_EQ(process_calls(), 0UL);
    EXPECT_EQ(vec8_get_allocator(), current);
}

// Refusals and failures as the plain forms have them: nothing changes.
TEST_F(LibraryAllocator, WithFormsFailAsThePlainForms) {
    library_.set_cap(2000);
    const vec8_allocator mine = library_.hook();
    Vec8_t v = {nullptr, 0, 0};
    ASSERT_EQ(vec8_inplace_try_append_with(&v, "abc", 3, &mine), 0);
    const Vec8_t before = v;
    const std::string text(1500, 'y');
    const char* const bytes = text.data();
    const vec8_allocator* const with = &mine;
    struct Case {
        const char* what;
        int (*call)(Vec8_t* vec, const char* bytes, const vec8_allocator* with);
        bool null_vec;
        int error;
    } const cases[] = {
        {"append",
         [](Vec8_t* vec, const char* b, const vec8_allocator* w) {
             return vec8_inplace_try_append_with(vec, b, 1500, w);
         },
         false, ENOMEM},
        {"append_terminated",
         [](Vec8_t* vec, const char* b, const vec8_allocator* w) {
             return vec8_inplace_try_append_terminated_with(vec, b, 1500, w);
         },
         false, ENOMEM},
        {"reserve",
         [](Vec8_t* vec, const char*, const vec8_allocator* w) {
             return vec8_inplace_try_reserve_with(vec, 1500, w);
         },
         false, ENOMEM},
        {"null bytes",
         [](Vec8_t* vec, const char*, const vec8_allocator* w) {
             return vec8_inplace_try_append_with(vec, nullptr, 1, w);
         },
         false, EINVAL},
        {"append to null",
         [](Vec8_t* vec, const char* b, const vec8_allocator* w) {
             return vec8_inplace_try_append_terminated_with(vec, b, 1, w);
         },
         true, EINVAL},
        {"add_back to null",
         [](Vec8_t* vec, const char*, const vec8_allocator* w) {
             return vec8_inplace_try_add_back_with(vec, 1, w);
         },
         true, EINVAL},
        {"reserve null",
         [](Vec8_t* vec, const char*, const vec8_allocator* w) {
             return vec8_inplace_try_reserve_with(vec, 1, w);
         },
         true, EINVAL},
    };
    for (const Case& c : cases) {
        errno = 0;
        EXPECT_EQ(c.call(c.null_vec ? nullptr : &v, bytes, with), -1) << c.what;
        EXPECT_EQ(errno, c.error) << c.what;
        EXPECT_EQ(v.arr, before.arr) << c.what;
        EXPECT_EQ(v.size, before.size) << c.what;
        EXPECT_EQ(v.capacity, before.capacity) << c.what;
    }
    EXPECT_EQ(vec8_inplace_detach_cstr_with(nullptr, nullptr, &mine), nullptr);
    vec8_destroy_with(nullptr, &mine);
    vec8_destroy_with(&v, &mine);
    EXPECT_EQ(process_calls(), 0UL);
}

// A null allocator is the current one, as the plain forms use.
TEST_F(LibraryAllocator, NullWithIsTheCurrentAllocator) {
    Vec8_t v = {nullptr, 0, 0};
    ASSERT_EQ(vec8_inplace_try_append_terminated_with(&v, "ab", 2, nullptr), 0);
    EXPECT_EQ(process_.size_of(v.arr), 1024U);
    vec8_destroy_with(&v, nullptr);
    EXPECT_EQ(process_.live(), 0U);
}

// The swap restores exactly what the thread had: no allocator of its own (a
// later vec8_set_allocator reaches it), or its own (a host's), kept.
TEST_F(LibraryAllocator, SwapRestoresTheThreadsSettingExactly) {
    const vec8_allocator mine = library_.hook();

    // No allocator of the thread's own: NULL comes back, and after the
    // restore a new process allocator serves the thread.
    const vec8_allocator* const none = vec8_swap_thread_allocator(&mine);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(vec8_get_allocator(), &mine); // by address, not copied
    Vec8_t v = {nullptr, 0, 0};
    ASSERT_EQ(vec8_inplace_try_append(&v, "ab", 2), 0);
    EXPECT_EQ(library_.size_of(v.arr), 1024U);
    vec8_destroy(&v);
    EXPECT_EQ(vec8_swap_thread_allocator(none), &mine);
    CheckingAllocator later;
    later.install();
    EXPECT_EQ(vec8_get_allocator()->context, &later);
    process_.install();

    // A host's own thread allocator survives a library's swap, nested too.
    CheckingAllocator host;
    const vec8_allocator host_hook = host.hook();
    vec8_set_thread_allocator(&host_hook);
    const vec8_allocator* const host_current = vec8_get_allocator();
    const vec8_allocator* const outer = vec8_swap_thread_allocator(&mine);
    EXPECT_EQ(outer, host_current);
    const vec8_allocator process_hook = process_.hook();
    const vec8_allocator* const inner = vec8_swap_thread_allocator(&process_hook);
    EXPECT_EQ(inner, &mine);
    EXPECT_EQ(vec8_swap_thread_allocator(inner), &process_hook);
    EXPECT_EQ(vec8_swap_thread_allocator(outer), &mine);
    EXPECT_EQ(vec8_get_allocator(), host_current);
    EXPECT_EQ(vec8_get_allocator()->context, &host);

    // An incomplete allocator changes nothing; the result is the current one.
    const vec8_allocator incomplete{nullptr, nullptr, nullptr, mine.release, nullptr};
    EXPECT_EQ(vec8_swap_thread_allocator(&incomplete), host_current);
    EXPECT_EQ(vec8_get_allocator(), host_current);

    // The setting is the thread's only.
    (void)vec8_swap_thread_allocator(&mine);
    const vec8_allocator* elsewhere = nullptr;
    std::thread([&] { elsewhere = vec8_get_allocator(); }).join();
    EXPECT_EQ(elsewhere->context, &process_);
    EXPECT_EQ(vec8::swap_thread_allocator(nullptr), &mine); // the C++ name
    EXPECT_EQ(vec8_get_allocator()->context, &process_);
    EXPECT_EQ(host.live(), 0U);
}

// Setting allocators on and off leaves every block with the allocator it
// came from: the default's small blocks (malloc) while none is set, the
// thread's while it is set, even when another thread clears its own.
TEST_F(LibraryAllocator, DefaultRoadFollowsTheSettings) {
    vec8_set_allocator(nullptr);
    Vec8_t plain = {nullptr, 0, 0};
    ASSERT_EQ(vec8_inplace_try_append(&plain, "ab", 2), 0); // malloc's
    const vec8_allocator mine = library_.hook();
    vec8_set_thread_allocator(&mine);
    std::thread([] {
        CheckingAllocator other;
        const vec8_allocator hook = other.hook();
        vec8_set_thread_allocator(&hook);
        vec8_set_thread_allocator(nullptr);
    }).join();
    Vec8_t own = {nullptr, 0, 0};
    ASSERT_EQ(vec8_inplace_try_append(&own, "cd", 2), 0);
    EXPECT_EQ(library_.size_of(own.arr), 1024U);
    vec8_destroy(&own);
    vec8_set_thread_allocator(nullptr);
    vec8_destroy(&plain); // free's
    EXPECT_EQ(library_.live(), 0U);
    process_.install();
}

} // namespace
