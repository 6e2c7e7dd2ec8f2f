// SPDX-License-Identifier: MIT
// Differential test: a seeded pseudo-random sequence of operations applied to
// each edition and to the model of its rules, compared after every step.
//
// Each run draws a fresh seed and prints it; to replay one, set
// VEC8_MODEL_SEED=<seed>. VEC8_MODEL_OPERATIONS sets the number of operations
// per edition (default ten million).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "differential.hpp"
#include "settings.hpp"
#include "vector_check.hpp"

namespace {

using namespace vec8::differential;

using vec8::reliability::setting;

// One seed for the whole process, printed with every failure.
std::uint64_t seed() {
    static const std::uint64_t chosen = vec8::reliability::seed_from("VEC8_MODEL_SEED");
    return chosen;
}

std::uint64_t operations() {
    return setting("VEC8_MODEL_OPERATIONS", 10'000'000);
}

// Runs `count` checked operations from `seed`; returns the harness's verdict.
template <class E>
std::string run(Harness<E>& harness, std::uint64_t from_seed, std::uint64_t count) {
    RandomSource bytes(from_seed);
    while (harness.tally().checked < count) {
        if (!harness.apply(decode(bytes))) {
            break;
        }
    }
    return harness.failure();
}

template <class E> void agrees_with_model() {
    const std::uint64_t s = seed();
    const std::uint64_t count = operations();
    Harness<E> harness;
    const auto started = std::chrono::steady_clock::now();
    const std::string failure = run(harness, s, count);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(failure, "") << "seed " << s << "; replay with VEC8_MODEL_SEED=" << s;
    const Tally& t = harness.tally();
    std::cout << E::name << " edition, seed " << s << ": " << t.checked << " operations checked ("
              << t.decoded << " decoded, " << t.skipped << " outside the contract or the edition), "
              << t.growths << " growths, " << t.refusals << " refusals, " << t.refused
              << " operations with every allocation failing, largest size " << t.largest << ", "
              << took.count() << " s\n";
    std::cout << "  by kind (checked/with failing allocations/growths):";
    for (std::size_t k = 0; k < kind_count; ++k) {
        if (t.by_kind[k] != 0) {
            std::cout << ' ' << kind_name(static_cast<Kind>(k)) << ' ' << t.by_kind[k] << '/'
                      << t.by_kind_refused[k] << '/' << t.by_kind_grown[k];
        }
    }
    std::cout << '\n';
    testing::Test::RecordProperty("seed", std::to_string(s));
    testing::Test::RecordProperty("operations", std::to_string(t.checked));
    // A full run reaches every operation of the edition, each of those that
    // allocate also with every allocation failing, and each that grows does
    // (a run of appends counts as its add_backs).
    if (count < 1'000'000) {
        return;
    }
    for (std::size_t k = 0; k < kind_count; ++k) {
        const auto kind = static_cast<Kind>(k);
        if (kind == Kind::refuse || kind == Kind::append_run ||
            (!E::removal &&
             (kind == Kind::erase_one || kind == Kind::erase_range || kind == Kind::clear)) ||
            (!E::editing &&
             (kind == Kind::insert || kind == Kind::resize || kind == Kind::append_terminated ||
              kind == Kind::shrink_to || kind == Kind::truncate)) ||
            (!E::reading && (kind == Kind::append_fd || kind == Kind::appendf))) {
            continue;
        }
        EXPECT_NE(t.by_kind[k], 0U) << kind_name(kind) << "; seed " << s;
        const bool allocates =
            kind == Kind::add_back || kind == Kind::append || kind == Kind::insert ||
            kind == Kind::reserve || kind == Kind::resize || kind == Kind::shrink_to_fit ||
            kind == Kind::reserve_exact || kind == Kind::append_fd || kind == Kind::appendf ||
            kind == Kind::append_terminated || kind == Kind::shrink_to;
        if (allocates) {
            EXPECT_NE(t.by_kind_refused[k], 0U) << kind_name(kind) << "; seed " << s;
            EXPECT_NE(t.by_kind_grown[k], 0U) << kind_name(kind) << "; seed " << s;
        }
    }
}

TEST(Model, InplaceEditionAgrees) {
    agrees_with_model<Inplace>();
}

TEST(Model, CopyingEditionAgrees) {
    agrees_with_model<Copying>();
}

// vec8::inplace::vector against std::vector, through the same operations
// (vector_check.hpp), a tenth as many: each compares every element. Each
// allocator road of vector_roads.hpp: the default allocator, std::pmr
// resources, a stateful allocator that does not propagate. A full run
// reaches every member the harness drives, each that may grow also growing.
template <class Harness> void vector_agrees(const char* name) {
    const std::uint64_t s = seed();
    const std::uint64_t count = std::max<std::uint64_t>(operations() / 10, 1);
    Harness harness;
    RandomSource bytes(s);
    const auto started = std::chrono::steady_clock::now();
    while (harness.steps() < count && harness.apply(decode(bytes))) {
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(harness.failure(), "") << "seed " << s << "; replay with VEC8_MODEL_SEED=" << s;
    std::cout << name << ", seed " << s << ": " << harness.steps() << " steps, "
              << harness.checked() << " operations checked, " << harness.thrown()
              << " threw std::bad_alloc or std::length_error, " << took.count()
              << " s\n  by member (ran/grew):";
    for (const auto& [member, seen] : harness.seen()) {
        std::cout << ' ' << member << ' ' << seen.ran << '/' << seen.grew << ';';
    }
    std::cout << '\n';
    EXPECT_GT(harness.thrown(), 0U);
    if (count < 1'000'000) {
        return;
    }
    for (const char* member :
         {"push_back(own element)", "try_push_back(own element)", "emplace_back(own element)",
          "insert(own element)", "insert(n, own element)", "emplace(own element)",
          "try_insert(own element)", "resize(n, own element)", "assign(n, own element)",
          "insert(range)", "insert(input range)", "insert(own bytes)", "insert(own chars)",
          "assign(range)", "assign(input range)", "try_append(range)", "try_append(input range)",
          "range constructor", "range constructor(input range)"}) {
        const auto at = harness.seen().find(member);
        ASSERT_NE(at, harness.seen().end()) << member;
        EXPECT_NE(at->second.grew, 0U) << member;
    }
}

TEST(Model, VectorAgreesWithStdVector) {
    vector_agrees<VectorHarness>("vector");
}

TEST(Model, PmrVectorAgreesWithStdVector) {
    vector_agrees<PmrVectorHarness>("pmr vector");
}

TEST(Model, StatefulVectorAgreesWithStdVector) {
    vector_agrees<StatefulVectorHarness>("stateful vector");
}

// Found by the model test: a record without storage whose size is SIZE_MAX
// has no room for one more, whatever its capacity, and must be left alone
// (the in-place edition once wrapped size + 1 to 0 and stored before arr).
TEST(Model, SizeMaxRecordWithoutStorageIsLeftAlone) {
    for (const std::size_t capacity : {std::size_t{0}, std::size_t{9}, SIZE_MAX}) {
        vec8::Vec8_t in_place{nullptr, SIZE_MAX, capacity};
        const vec8::Vec8_t a = vec8::inplace::add_back(&in_place, 'x');
        EXPECT_EQ(a.arr, nullptr) << capacity;
        EXPECT_EQ(a.size, SIZE_MAX) << capacity;
        EXPECT_EQ(a.capacity, capacity) << capacity;
        vec8::Vec8_t copied{nullptr, SIZE_MAX, capacity};
        const vec8::Vec8_t c = vec8::copying::add_back(&copied, 'x');
        EXPECT_EQ(c.arr, nullptr) << capacity;
        EXPECT_EQ(c.size, SIZE_MAX) << capacity;
        EXPECT_EQ(c.capacity, capacity) << capacity;
    }
}

// The model test must be able to fail: editions with one planted fault each
// are caught within a short run.
struct ErasureKeepsVacatedByte : Inplace {
    using Inplace::erase;
    static vec8::Vec8_t* erase(vec8::Vec8_t* vec, std::size_t index) {
        vec8::Vec8_t* done = Inplace::erase(vec, index);
        if (done != nullptr) {
            done->arr[done->size] = 1;
        }
        return done;
    }
};

struct ClearIgnoresNullStorage : Inplace {
    static vec8::Vec8_t clear(vec8::Vec8_t* vec) {
        if (vec != nullptr && vec->arr == nullptr) {
            return *vec;
        }
        return Inplace::clear(vec);
    }
};

// Refuses a range that ends at the size, which removes through the end.
struct RangeEraseRefusesEndAtSize : Inplace {
    using Inplace::erase;
    static vec8::Vec8_t* erase(vec8::Vec8_t* vec, std::size_t start, std::size_t end) {
        if (vec != nullptr && end == vec->size) {
            return nullptr;
        }
        return Inplace::erase(vec, start, end);
    }
};

// A capacity-0 record grown without storing the value, as a literal reading
// of "the growth step" would have it.
struct GrowthDropsValueAtCapacityZero : Copying {
    static vec8::Vec8_t add_back(vec8::Vec8_t* vec, vec8::elem_t value) {
        if (vec != nullptr && vec->arr == nullptr && vec->capacity == 0 && vec->size == 0) {
            return vec8::copying::create(vec);
        }
        return Copying::add_back(vec, value);
    }
};

// Whether the n bytes at `bytes` lie in the storage the record claims.
bool inside(const vec8::Vec8_t* vec, const vec8::elem_t* bytes, std::size_t n) {
    const auto at = reinterpret_cast<std::uintptr_t>(bytes);
    const auto arr = reinterpret_cast<std::uintptr_t>(vec->arr);
    return vec->arr != nullptr && at >= arr && at - arr < vec->capacity &&
           n <= vec->capacity - (at - arr);
}

// An append from the vector's own storage that grows reads the source where
// it was: the released block, whose bytes are no longer the caller's (here,
// each byte with its bits flipped, so that the fault shows every time).
struct AppendReadsMovedSource : Inplace {
    static vec8::Vec8_t append(vec8::Vec8_t* vec, const vec8::elem_t* bytes, std::size_t n) {
        if (vec != nullptr && n > 0 && inside(vec, bytes, n) && vec->size <= vec->capacity &&
            n > vec->capacity - vec->size) {
            std::vector<vec8::elem_t> stale(bytes, bytes + n);
            for (vec8::elem_t& b : stale) {
                b = static_cast<vec8::elem_t>(~b);
            }
            return Inplace::append(vec, stale.data(), n);
        }
        return Inplace::append(vec, bytes, n);
    }
};

// A resize that grows by reallocation zeroes only the bytes below the old
// capacity and leaves what realloc handed back in the rest (here, a pattern
// realloc may well leave).
struct ResizeLeavesReallocBytes : Inplace {
    static vec8::Vec8_t resize(vec8::Vec8_t* vec, std::size_t n) {
        const vec8::Vec8_t before = vec != nullptr ? *vec : vec8::Vec8_t{nullptr, 0, 0};
        const vec8::Vec8_t got = Inplace::resize(vec, n);
        const std::size_t from = std::max(before.capacity, before.size);
        if (before.arr != nullptr && got.capacity > before.capacity && got.size == n && n > from) {
            std::memset(got.arr + from, 0xA5, n - from);
        }
        return got;
    }
};

// An insert before any held position lands one place too far.
struct InsertOffByOne : Inplace {
    static vec8::Vec8_t* insert(vec8::Vec8_t* vec, std::size_t index, const vec8::elem_t* bytes,
                                std::size_t n) {
        if (vec != nullptr && index < vec->size) {
            return Inplace::insert(vec, index + 1, bytes, n);
        }
        return Inplace::insert(vec, index, bytes, n);
    }
};

// An append with room left that reallocates anyway, to the same capacity: no
// field or byte shows it, only the allocation it should not have made.
struct AppendReallocatesWithRoom : Inplace {
    static vec8::Vec8_t append(vec8::Vec8_t* vec, const vec8::elem_t* bytes, std::size_t n) {
        if (vec != nullptr && vec->arr != nullptr && n > 0 && vec->size <= vec->capacity &&
            n <= vec->capacity - vec->size && !inside(vec, bytes, n)) {
            void* moved = std::realloc(vec->arr, vec->capacity);
            if (moved != nullptr) {
                vec->arr = static_cast<vec8::elem_t*>(moved);
            }
        }
        return Inplace::append(vec, bytes, n);
    }
};

// A reserve that takes a record without storage for one that needs nothing.
struct ReserveIgnoresNullStorage : Copying {
    [[nodiscard]] static vec8::Vec8_t reserve(vec8::Vec8_t* vec, std::size_t n) {
        if (vec != nullptr && vec->arr == nullptr) {
            return *vec;
        }
        return Copying::reserve(vec, n);
    }
};

// A reserve_exact that rounds up to the doubling sequence, as reserve does.
struct ReserveExactRoundsUp : Copying {
    [[nodiscard]] static vec8::Vec8_t reserve_exact(vec8::Vec8_t* vec, std::size_t n) {
        return Copying::reserve(vec, n);
    }
};

// An append_fd that stops once the room it found is full instead of growing.
struct AppendFdStopsWhenFull : Inplace {
    static std::ptrdiff_t append_fd(vec8::Vec8_t* vec, int fd, std::size_t limit) {
        if (vec != nullptr && vec->arr != nullptr && vec->size < vec->capacity) {
            limit = std::min(limit, vec->capacity - vec->size);
        }
        return Inplace::append_fd(vec, fd, limit);
    }
};

// An appendf that counts the NUL as appended.
struct AppendfKeepsTheNul : Inplace {
    template <class... Values>
    static std::ptrdiff_t appendf(vec8::Vec8_t* vec, const char* format, Values... values) {
        const std::ptrdiff_t got = Inplace::appendf(vec, format, values...);
        if (got >= 0 && vec->size < vec->capacity) {
            ++vec->size;
            return got + 1;
        }
        return got;
    }
};

// `operation`, when given, is the kind of operation the fault must be caught
// at: the check right after the faulty call, not some later one.
template <class E> void is_caught(const char* operation = nullptr) {
    Harness<E> harness;
    const std::string failure = run(harness, seed(), 1'000'000);
    EXPECT_NE(failure, "") << "seed " << seed();
    if (operation != nullptr) {
        EXPECT_NE(failure.find(std::string("(") + operation + " on vector"), std::string::npos)
            << failure << "; seed " << seed();
    }
}

TEST(Model, CatchesPlantedFaults) {
    is_caught<ErasureKeepsVacatedByte>();
    is_caught<ClearIgnoresNullStorage>();
    is_caught<RangeEraseRefusesEndAtSize>();
    is_caught<GrowthDropsValueAtCapacityZero>();
    is_caught<AppendReadsMovedSource>("append");
    is_caught<ResizeLeavesReallocBytes>("resize");
    is_caught<InsertOffByOne>("insert");
    is_caught<AppendReallocatesWithRoom>("append");
    is_caught<ReserveIgnoresNullStorage>("reserve");
    is_caught<ReserveExactRoundsUp>("reserve_exact");
    is_caught<AppendFdStopsWhenFull>("append_fd");
    is_caught<AppendfKeepsTheNul>("appendf");
}

} // namespace
