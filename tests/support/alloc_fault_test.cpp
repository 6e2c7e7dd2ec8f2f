// SPDX-License-Identifier: MIT
// The allocation hook's own rules, on direct calls: the numbering every fault
// sweep depends on, each way of failing a call, what a failed call leaves, and
// a Scope giving the earlier rules back.
#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "alloc_fault.hpp"

namespace {

using vec8::test_support::alloc_fault::Rules;
using vec8::test_support::alloc_fault::Scope;
namespace alloc_fault = vec8::test_support::alloc_fault;

// Called through pointers the compiler cannot see through, so that no call
// is folded away: each one reaches the hook.
void* (*volatile do_malloc)(std::size_t) = std::malloc;
void* (*volatile do_calloc)(std::size_t, std::size_t) = std::calloc;
void* (*volatile do_realloc)(void*, std::size_t) = std::realloc;
void (*volatile do_free)(void*) = std::free;

// Makes `n` malloc calls of 16 bytes, releasing each; which of them failed,
// as a string of '+' (granted) and '-' (failed, with errno ENOMEM).
std::string outcomes(int n) {
    std::string seen;
    for (int i = 0; i < n; ++i) {
        errno = 0;
        void* block = do_malloc(16);
        seen += block != nullptr ? '+' : (errno == ENOMEM ? '-' : '?');
        do_free(block);
    }
    return seen;
}

// Calls are numbered from the start of the process: a rule given a number
// names the call that number, here the next ones after `calls()`.
TEST(AllocFault, NumberedCallsFailAtAndFrom) {
    struct Case {
        const char* what;
        std::uint64_t at, from; // relative to the next call, 1 first; 0: none
        const char* seen;
    } const cases[] = {
        {"none", 0, 0, "++++++"},
        {"at 1", 1, 0, "-+++++"},
        {"at 4", 4, 0, "+++-++"},
        {"from 1", 0, 1, "------"},
        {"from 5", 0, 5, "++++--"},
        {"at 2, from 5", 2, 5, "+-++--"},
        {"at 7, past the calls", 7, 0, "++++++"},
    };
    for (const Case& c : cases) {
        const std::uint64_t base = alloc_fault::calls();
        const std::uint64_t failed = alloc_fault::failed();
        Rules rules;
        rules.fail_at = c.at == 0 ? 0 : base + c.at;
        rules.fail_from = c.from == 0 ? 0 : base + c.from;
        const Scope scope(rules);
        // Read before any check, which might allocate itself.
        const std::string seen = outcomes(6);
        const std::uint64_t calls = scope.calls();
        const std::uint64_t numbered = alloc_fault::calls() - base;
        const std::uint64_t fails = alloc_fault::failed() - failed;
        EXPECT_EQ(seen, c.seen) << c.what;
        EXPECT_EQ(calls, 6U) << c.what;
        EXPECT_EQ(numbered, 6U) << c.what;
        EXPECT_EQ(fails, static_cast<std::uint64_t>(std::count(seen.begin(), seen.end(), '-')))
            << c.what;
    }
}

// fail_above refuses a request of more bytes than its limit, whichever call
// makes it; a calloc whose product does not fit asks for more than any limit.
TEST(AllocFault, FailAboveJudgesTheBytesAsked) {
    const Scope scope(Rules{.fail_above = 4096});
    void* at_limit = do_malloc(4096);
    EXPECT_NE(at_limit, nullptr);
    EXPECT_EQ(do_malloc(4097), nullptr);
    void* product_at_limit = do_calloc(64, 64);
    EXPECT_NE(product_at_limit, nullptr);
    EXPECT_EQ(do_calloc(65, 64), nullptr);
    EXPECT_EQ(do_calloc(SIZE_MAX / 2, 4), nullptr);
    EXPECT_EQ(do_realloc(at_limit, 4097), nullptr);
    void* shrunk = do_realloc(at_limit, 100);
    EXPECT_NE(shrunk, nullptr);
    EXPECT_EQ(scope.calls(), 7U);
    do_free(shrunk);
    do_free(product_at_limit);
}

// A failed realloc leaves the block where it was, every byte as it was; a
// moving one hands back a new block with the bytes kept and the ones past the
// old block reading 0xA5.
TEST(AllocFault, FailedReallocKeepsTheBlockMovingReallocMovesIt) {
    auto* block = static_cast<unsigned char*>(do_malloc(64));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i) {
        block[i] = static_cast<unsigned char>(i);
    }
    {
        const Scope scope(Rules{.fail_all = true});
        errno = 0;
        EXPECT_EQ(do_realloc(block, 1 << 20), nullptr);
        EXPECT_EQ(errno, ENOMEM);
        EXPECT_EQ(do_malloc(1), nullptr);
        EXPECT_EQ(do_calloc(1, 1), nullptr);
        EXPECT_EQ(scope.calls(), 3U);
    }
    for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(block[i], i);
    }
    const std::size_t old_block = malloc_usable_size(block);
    ASSERT_LT(old_block, 128U);
    {
        const Scope scope(Rules{.moving = true});
        auto* moved = static_cast<unsigned char*>(do_realloc(block, 128));
        ASSERT_NE(moved, nullptr);
        EXPECT_NE(moved, block);
        for (int i = 0; i < 64; ++i) {
            ASSERT_EQ(moved[i], i);
        }
        for (std::size_t i = old_block; i < 128; ++i) {
            ASSERT_EQ(moved[i], 0xA5) << i;
        }
        block = moved;
        EXPECT_EQ(scope.calls(), 1U);
    }
    do_free(block);
}

// A Scope gives back the rules in force before it, also when nested.
TEST(AllocFault, ScopeRestoresTheEarlierRules) {
    const Rules before = alloc_fault::rules();
    {
        const Scope outer(Rules{.fail_above = 100});
        {
            const Scope inner(Rules{.fail_all = true});
            EXPECT_EQ(outcomes(1), "-");
        }
        EXPECT_EQ(alloc_fault::rules().fail_above, 100U);
        EXPECT_FALSE(alloc_fault::rules().fail_all);
        EXPECT_EQ(do_malloc(101), nullptr);
        EXPECT_EQ(outcomes(1), "+");
    }
    const Rules after = alloc_fault::rules();
    EXPECT_EQ(after.fail_at, before.fail_at);
    EXPECT_EQ(after.fail_from, before.fail_from);
    EXPECT_EQ(after.fail_above, before.fail_above);
    EXPECT_EQ(after.fail_all, before.fail_all);
    EXPECT_EQ(after.moving, before.moving);
}

} // namespace
