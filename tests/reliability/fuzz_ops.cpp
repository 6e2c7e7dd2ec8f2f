// SPDX-License-Identifier: MIT
// Fuzz target: the input decodes into the operation language of the
// differential checks, applied to both editions and to the model at once, and
// then, on its own, to vec8::inplace::vector on each allocator road (the
// default one, std::pmr resources, a stateful allocator that does not
// propagate) against std::vector on the same kind of allocator; any
// disagreement, sanitizer report or leak ends the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "differential.hpp"
#include "vector_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vec8::differential;
    // The vector first, with the C library's allocator (the editions'
    // harnesses switch allocators, and restore this one when they end).
    // The other roads beside it, on the same operations.
    {
        BufferSource in{data, size};
        VectorHarness vector;
        PmrVectorHarness pmr_vector;
        StatefulVectorHarness stateful_vector;
        while (!in.done() && vector.checked() < 20000) {
            const Op op = decode(in);
            vector.apply(op);
            pmr_vector.apply(op);
            stateful_vector.apply(op);
        }
        for (const std::string* failure :
             {&vector.failure(), &pmr_vector.failure(), &stateful_vector.failure()}) {
            if (!failure->empty()) {
                std::fprintf(stderr, "model disagrees: %s\n", failure->c_str());
                std::abort();
            }
        }
    }
    BufferSource in{data, size};
    Harness<Inplace> inplace;
    Harness<Copying> copying;
    // A bound on the work per input keeps the runs fast; long runs of
    // appends would otherwise dominate.
    constexpr std::uint64_t budget = 20000;
    while (!in.done() && inplace.tally().checked < budget) {
        const Op op = decode(in);
        inplace.apply(op);
        copying.apply(op);
    }
    for (const std::string* failure : {&inplace.failure(), &copying.failure()}) {
        if (!failure->empty()) {
            std::fprintf(stderr, "model disagrees: %s\n", failure->c_str());
            std::abort();
        }
    }
    return 0;
}
