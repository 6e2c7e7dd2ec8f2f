// SPDX-License-Identifier: MIT
// The vector checks (vector_check.hpp) must be able to fail: vectors with one
// planted fault each, the three a differential against std::vector once
// found, are caught within a short run, at the member that has the fault.
//
// The seed is VEC8_MODEL_SEED's, as for the model test, or a fresh one.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iostream>
#include <iterator>
#include <new>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "settings.hpp"
#include "vector_check.hpp"

namespace {

using namespace vec8::differential;

std::uint64_t seed() {
    static const std::uint64_t chosen = vec8::reliability::seed_from("VEC8_MODEL_SEED");
    return chosen;
}

// A range of pointers to any element type copied as if they pointed at
// bytes: the count's bytes from the start of the range.
template <class Base> struct CopiesPointedBytes : Base {
    using Base::Base;
    template <class It>
    CopiesPointedBytes(It first, It last, const typename Base::allocator_type& alloc)
        : Base(alloc) {
        assign(first, last);
    }
    template <class It> void assign(It first, It last) {
        if constexpr (std::is_pointer_v<It>) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(first);
            Base::assign(bytes, bytes + (last - first));
        } else {
            Base::assign(first, last);
        }
    }
    void assign(typename Base::size_type n, const std::uint8_t& value) { Base::assign(n, value); }
};

// push_back and try_push_back of one of the vector's own elements on a full
// vector read it from the block the growth released, whose bytes are no
// longer the element's (here, its bits flipped, so that the fault shows
// every time).
template <class Base> struct ReadsValueAfterGrowth : Base {
    using Base::Base;
    bool try_push_back(const std::uint8_t& value) noexcept {
        const bool own = !this->empty() && std::less_equal<>()(this->data(), &value) &&
                         std::less<>()(&value, this->data() + this->size());
        if (own && this->size() == this->capacity()) {
            return Base::try_push_back(static_cast<std::uint8_t>(~value));
        }
        return Base::try_push_back(value);
    }
    void push_back(const std::uint8_t& value) {
        if (!try_push_back(value)) {
            throw std::bad_alloc();
        }
    }
};

// shrink_to_fit leaves a vector whose size is its capacity alone, an empty
// one holding an adopted block of capacity 0 too.
template <class Base> struct KeepsEmptyStorage : Base {
    using Base::Base;
    void shrink_to_fit() noexcept {
        if (this->size() != this->capacity()) {
            Base::shrink_to_fit();
        }
    }
};

// A single-pass range counted before it is read, as if it could be read
// twice.
template <class Base> struct CountsSinglePassRanges : Base {
    using Base::Base;
    template <class It> void assign(It first, It last) {
        if constexpr (single_pass<It>) {
            (void)std::distance(first, last);
        }
        Base::assign(first, last);
    }
    void assign(typename Base::size_type n, const std::uint8_t& value) { Base::assign(n, value); }
};

// Runs a million steps (or up to the first failure) and expects a failure
// at `member`; returns the step it came at, for the messages.
template <class Road> void is_caught(const char* member) {
    BasicVectorHarness<Road> harness;
    RandomSource bytes(seed());
    while (harness.steps() < 1'000'000 && harness.apply(decode(bytes))) {
    }
    const std::string& failure = harness.failure();
    EXPECT_NE(failure.find(member), std::string::npos) << failure << "; seed " << seed();
    std::cout << "planted fault caught: " << failure << '\n';
}

using Bytes = vec8::inplace::vector<std::uint8_t>;
using PmrBytes = vec8::pmr::vector<std::uint8_t>;
using StatefulBytes = vec8::inplace::vector<std::uint8_t, Stateful<std::uint8_t>>;

TEST(VectorModel, CatchesRangesCopiedAsBytes) {
    is_caught<DefaultRoad<CopiesPointedBytes<Bytes>>>("the elements differ");
    is_caught<PmrRoad<CopiesPointedBytes<PmrBytes>>>("the elements differ");
}

TEST(VectorModel, CatchesOwnValuesReadAfterAGrowth) {
    is_caught<PmrRoad<ReadsValueAfterGrowth<PmrBytes>>>("push_back(own element)");
    is_caught<StatefulRoad<ReadsValueAfterGrowth<StatefulBytes>>>("push_back(own element)");
}

TEST(VectorModel, CatchesASinglePassRangeReadTwice) {
    is_caught<DefaultRoad<CountsSinglePassRanges<Bytes>>>("a single-pass range read twice");
}

TEST(VectorModel, CatchesAnEmptyVectorKeepingItsStorage) {
    is_caught<DefaultRoad<KeepsEmptyStorage<Bytes>>>("shrink_to_fit");
}

} // namespace
