// SPDX-License-Identifier: MIT
// The owning types against the free functions: one seeded random sequence of
// operations applied to a buffer and to a bare record (reassigned after every
// call, in the copying edition), compared after each step: the result, the
// size, the capacity, whether there is storage, and every readable byte. Some
// steps run with every allocation failing (through the allocation hook), and
// some start over from hand-made records.
//
// Each run draws a fresh seed and prints it when it fails; to replay one, set
// VEC8_BUFFER_SEED=<seed>. VEC8_BUFFER_STEPS sets the steps per edition.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <vec8/buffer.hpp>

#include "differential.hpp"
#include "settings.hpp"

namespace {

using vec8::elem_t;
using vec8::Vec8_t;

using vec8::reliability::setting;

// One seed for the whole process, printed with every failure.
std::uint64_t seed() {
    static const std::uint64_t chosen = vec8::reliability::seed_from("VEC8_BUFFER_SEED");
    return chosen;
}

// Sizes stay below this, so that a run is quick; the sequence starts over when
// one passes it.
constexpr std::size_t size_bound = std::size_t{1} << 16;

// A capacity the allocation hook refuses at once: a growth to it fails in both.
constexpr std::size_t impossible = vec8::model::Allocator::impossible;

// The two sides of one step, and what tells them apart.
std::string differences(const Vec8_t& owned, const Vec8_t& bare) {
    std::ostringstream out;
    if ((owned.arr == nullptr) != (bare.arr == nullptr)) {
        out << " storage " << (owned.arr != nullptr) << " vs " << (bare.arr != nullptr) << ";";
    }
    if (owned.size != bare.size) {
        out << " size " << owned.size << " vs " << bare.size << ";";
    }
    if (owned.capacity != bare.capacity) {
        out << " capacity " << owned.capacity << " vs " << bare.capacity << ";";
    }
    if (!out.str().empty()) {
        return out.str();
    }
    const std::span<const elem_t> a = vec8::view(&owned);
    const std::span<const elem_t> b = vec8::view(&bare);
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) {
            out << " byte " << i << ": " << int{a[i]} << " vs " << int{b[i]} << ";";
            break;
        }
    }
    return out.str();
}

// A hand-made record, and an identical one: without storage, or with a block
// of `capacity` bytes whose claimed size may exceed it.
struct HandMade {
    Vec8_t first;
    Vec8_t second;
};

HandMade hand_made(std::mt19937_64& random) {
    const std::size_t capacity = random() % 48;
    const std::size_t size = random() % 64;
    if (random() % 2 == 0 || capacity == 0) {
        return {Vec8_t{nullptr, size, capacity}, Vec8_t{nullptr, size, capacity}};
    }
    auto* a = static_cast<elem_t*>(std::calloc(capacity, 1));
    auto* b = static_cast<elem_t*>(std::calloc(capacity, 1));
    for (std::size_t i = 0; a != nullptr && b != nullptr && i < capacity; ++i) {
        a[i] = b[i] = static_cast<elem_t>(random());
    }
    return {Vec8_t{a, size, capacity}, Vec8_t{b, size, capacity}};
}

// A count: mostly small, sometimes 0, a few thousand, or one whose growth
// cannot be allocated or does not fit in size_t.
std::size_t count(std::mt19937_64& random) {
    switch (random() % 16) {
    case 0:
        return 0;
    case 1:
        return impossible + random() % 3;
    case 2:
        return SIZE_MAX - random() % 3;
    case 3:
        return 1000 + random() % 5000;
    default:
        return random() % 40;
    }
}

// A position: inside, at the ends, just outside, or far outside.
std::int32_t position(std::mt19937_64& random, std::size_t size) {
    const auto last = static_cast<std::int32_t>(size);
    switch (random() % 8) {
    case 0:
        return -1;
    case 1:
        return last + 1;
    case 2:
        return last;
    case 3:
        return 0;
    case 4:
        return INT32_MIN;
    default:
        return size == 0 ? 0 : static_cast<std::int32_t>(random() % size);
    }
}

// One edition (editions.hpp): the buffer, its bare twin, and the operations
// on both.
using vec8::differential::Copying;
using vec8::differential::Inplace;

template <class E> class Check {
public:
    explicit Check(std::uint64_t from_seed) : random_(from_seed) {}
    Check(const Check&) = delete;
    Check& operator=(const Check&) = delete;
    ~Check() { vec8::destroy(&bare_); }

    // One random step; an empty string, or what went wrong.
    std::string step() {
        if (bare_.size > size_bound || random_() % 500 == 0) {
            start_over();
        }
        const bool failing = random_() % 8 == 0;
        const vec8::differential::alloc_fault::Scope rules(
            vec8::differential::allocation_rules(failing));
        std::string what;
        bool owned_result = false;
        bool bare_result = false;
        apply(what, owned_result, bare_result);
        std::string wrong = differences(buf_.record(), bare_);
        if (owned_result != bare_result) {
            wrong += " result " + std::to_string(owned_result) + " vs " +
                     std::to_string(bare_result) + ";";
        }
        if (wrong.empty()) {
            return "";
        }
        return what + (failing ? " (allocations failing):" : ":") + wrong;
    }

private:
    // A new pair: empty, from create, or hand-made.
    void start_over() {
        vec8::destroy(&bare_);
        switch (random_() % 3) {
        case 0:
            buf_ = typename E::buffer{};
            bare_ = Vec8_t{nullptr, 0, 0};
            break;
        case 1: {
            HandMade made = hand_made(random_);
            buf_ = typename E::buffer{made.first};
            // A buffer adopts a record without storage with capacity 0; the
            // free functions' twin starts from the record as adopted.
            bare_ = vec8::detail::owned(made.second);
            break;
        }
        default:
            if constexpr (E::removal) {
                buf_ = typename E::buffer{vec8::inplace::create(nullptr)};
                bare_ = vec8::inplace::create(nullptr);
            } else {
                buf_ = typename E::buffer{vec8::copying::create(nullptr)};
                bare_ = vec8::copying::create(nullptr);
            }
            break;
        }
    }

    // Bytes from outside (the same for both), or from each side's own storage
    // at the same offset, or null. Counts from count() are at most a few
    // thousand or else impossible ones, which are refused or fail to allocate
    // before a byte is read: the outside bytes need not hold those.
    struct Source {
        const elem_t* owned;
        const elem_t* bare;
    };
    Source source(std::size_t n) {
        const std::size_t readable = vec8::view(&bare_).size();
        switch (random_() % 4) {
        case 0:
            return {nullptr, nullptr};
        case 1:
            if (readable > 0 && n <= readable && buf_.record().arr != nullptr) {
                const std::size_t offset = random_() % (readable - n + 1);
                return {buf_.record().arr + offset, bare_.arr + offset};
            }
            [[fallthrough]];
        default:
            outside_.resize(n < 8192 ? n : 8192);
            for (elem_t& b : outside_) {
                b = static_cast<elem_t>(random_());
            }
            return {outside_.data(), outside_.data()};
        }
    }

    void apply(std::string& what, bool& owned, bool& bare) {
        const std::size_t before = bare_.size;
        const int ops = E::removal ? 10 : 5;
        switch (random_() % ops) {
        case 0:
        case 1: {
            const auto value = static_cast<elem_t>(random_());
            what = "push_back";
            owned = buf_.push_back(value);
            bare_ = edition_add_back(value);
            bare = bare_.size == before + 1 && bare_.arr[before] == value;
            break;
        }
        case 2: {
            const std::size_t n = count(random_);
            const Source from = source(n);
            what = "append " + std::to_string(n);
            owned = buf_.append(from.owned, n);
            bare_ = edition_append(from.bare, n);
            bare = n == 0 || bare_.size == before + n;
            break;
        }
        case 3: {
            const std::size_t n = count(random_);
            what = "reserve " + std::to_string(n);
            owned = buf_.reserve(n);
            bare_ = edition_reserve(n);
            bare = n == 0 || (bare_.arr != nullptr && bare_.capacity >= n);
            break;
        }
        case 4:
            what = "shrink_to_fit";
            buf_.shrink_to_fit();
            bare_ = edition_shrink_to_fit();
            owned = bare = true;
            break;
        default:
            if constexpr (E::removal) {
                apply_removal(what, owned, bare);
            }
            break;
        }
    }

    // The operations only the in-place edition has.
    void apply_removal(std::string& what, bool& owned, bool& bare) {
        namespace ip = vec8::inplace;
        switch (random_() % 5) {
        case 0: {
            const std::size_t n = random_() % 4 == 0 ? count(random_) : random_() % 64;
            what = "resize " + std::to_string(n);
            owned = buf_.resize(n);
            bare_ = ip::resize(&bare_, n);
            bare = bare_.size == n;
            break;
        }
        case 1: {
            const std::int32_t index = position(random_, bare_.size);
            const std::size_t n = random_() % 4 == 0 ? count(random_) : random_() % 16;
            const Source from = source(n);
            what = "insert at " + std::to_string(index) + ", " + std::to_string(n);
            owned = buf_.insert(index, from.owned, n);
            bare = ip::insert(&bare_, index, from.bare, n) != nullptr;
            break;
        }
        case 2: {
            const std::int32_t index = position(random_, bare_.size);
            what = "erase " + std::to_string(index);
            owned = buf_.erase(index);
            bare = ip::erase(&bare_, index) != nullptr;
            break;
        }
        case 3: {
            const std::int32_t start = position(random_, bare_.size);
            const std::int32_t end = position(random_, bare_.size);
            what = "erase " + std::to_string(start) + " to " + std::to_string(end);
            owned = buf_.erase(start, end);
            bare = ip::erase(&bare_, start, end) != nullptr;
            break;
        }
        default:
            what = "clear";
            buf_.clear();
            bare_ = ip::clear(&bare_);
            owned = bare = true;
            break;
        }
    }

    // The free functions, the copying ones reassigned as their rule asks.
    Vec8_t edition_add_back(elem_t value) {
        if constexpr (E::removal) {
            return vec8::inplace::add_back(&bare_, value);
        } else {
            return vec8::copying::add_back(&bare_, value);
        }
    }
    Vec8_t edition_append(const elem_t* bytes, std::size_t n) {
        if constexpr (E::removal) {
            return vec8::inplace::append(&bare_, bytes, n);
        } else {
            return vec8::copying::append(&bare_, bytes, n);
        }
    }
    Vec8_t edition_reserve(std::size_t n) {
        if constexpr (E::removal) {
            return vec8::inplace::reserve(&bare_, n);
        } else {
            return vec8::copying::reserve(&bare_, n);
        }
    }
    Vec8_t edition_shrink_to_fit() {
        if constexpr (E::removal) {
            return vec8::inplace::shrink_to_fit(&bare_);
        } else {
            return vec8::copying::shrink_to_fit(&bare_);
        }
    }

    std::mt19937_64 random_;
    typename E::buffer buf_;
    Vec8_t bare_{nullptr, 0, 0};
    std::vector<elem_t> outside_;
};

// Runs `steps` checked steps from `from_seed`: an empty string, or the first
// difference found.
template <class E> std::string run(std::uint64_t from_seed, std::uint64_t steps) {
    Check<E> check(from_seed);
    for (std::uint64_t i = 0; i < steps; ++i) {
        const std::string wrong = check.step();
        if (!wrong.empty()) {
            return "step " + std::to_string(i) + ", " + wrong;
        }
    }
    return "";
}

template <class E> void agrees_with_free_functions() {
    const std::uint64_t s = seed();
    const std::string wrong = run<E>(s, setting("VEC8_BUFFER_STEPS", 200'000));
    ASSERT_EQ(wrong, "") << E::name << " edition, seed " << s
                         << "; replay with VEC8_BUFFER_SEED=" << s;
}

// Each buffer's members give the results and the vectors the free functions
// give, also with allocations failing and on hand-made records.
TEST(BufferCheck, InplaceBufferAgreesWithFreeFunctions) {
    agrees_with_free_functions<Inplace>();
}

TEST(BufferCheck, CopyingBufferAgreesWithFreeFunctions) {
    agrees_with_free_functions<Copying>();
}

// The check must be able to fail: buffers with one planted fault each are
// caught within a short run.
struct PushClaimsSuccess : vec8::inplace::buffer {
    using vec8::inplace::buffer::buffer;
    bool push_back(elem_t value) noexcept {
        (void)buffer::push_back(value);
        return true;
    }
};

struct ShrinkDoesNothing : vec8::copying::buffer {
    using vec8::copying::buffer::buffer;
    void shrink_to_fit() noexcept {}
};

struct InplaceWithPushFault : Inplace {
    using buffer = PushClaimsSuccess;
};

struct CopyingWithShrinkFault : Copying {
    using buffer = ShrinkDoesNothing;
};

TEST(BufferCheck, CatchesPlantedFaults) {
    EXPECT_NE(run<InplaceWithPushFault>(seed(), 200'000), "") << "seed " << seed();
    EXPECT_NE(run<CopyingWithShrinkFault>(seed(), 200'000), "") << "seed " << seed();
}

} // namespace
