// SPDX-License-Identifier: MIT
// The reporting form of the copying edition when an ordinary allocation
// fails (through the allocation hook): a failed growth prints its line once
// and returns the vector unchanged; a failed shrink is silent.
#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <vec8/copying.hpp>

#include "alloc_fault.hpp"
#include "test_support.hpp"

namespace {

using namespace vec8::copying;
using vec8::elem_t;
using vec8::test_support::Snapshot;
using vec8::test_support::alloc_fault::Rules;
using vec8::test_support::alloc_fault::Scope;

// One row per operation whose allocation fails.
TEST(CopyingReportingAllocations, FailedGrowthPrintsFailedShrinkDoesNot) {
    const std::string line = "Malloc failed and returned nullptr: Returning old vector\n";
    const elem_t bytes[8] = {'s', 't', 'u', 'v', 'w', 'x', 'y', 'z'};
    struct Case {
        const char* what;
        Vec8_t (*run)(Vec8_t*, const elem_t*);
        bool prints;
    } const cases[] = {
        {"append past the capacity", [](Vec8_t* v, const elem_t* b) { return append(v, b, 8); },
         true},
        {"append its own bytes",
         [](Vec8_t* v, const elem_t*) { return append(v, v->arr, v->size); }, true},
        {"add_back to a full vector", [](Vec8_t* v, const elem_t*) { return add_back(v, 1); },
         true},
        {"reserve", [](Vec8_t* v, const elem_t*) { return reserve(v, 1000); }, true},
        {"reserve_exact", [](Vec8_t* v, const elem_t*) { return reserve_exact(v, 1000); }, true},
        {"shrink_to_fit", [](Vec8_t* v, const elem_t*) { return shrink_to_fit(v); }, false},
    };
    for (const Case& c : cases) {
        Vec8_t vec = create(nullptr);
        vec = reserve(&vec, 64);
        vec = append(&vec, bytes, 8);
        vec = append(&vec, vec.arr, 56);
        ASSERT_EQ(vec.size, 64U);
        if (!c.prints) {
            vec.size = 3; // room to give back
        }
        const Snapshot before(vec);
        testing::internal::CaptureStdout();
        Vec8_t result{};
        {
            const Scope watch(Rules{.fail_all = true});
            result = c.run(&vec, bytes);
            EXPECT_EQ(watch.calls(), 1U) << c.what;
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.prints ? line : "") << c.what;
        EXPECT_TRUE(before.same_as(result)) << c.what;
        EXPECT_TRUE(before.same_as(vec)) << c.what;
        destroy(&vec);
    }
}

} // namespace
