// SPDX-License-Identifier: MIT
// The C interface against the C++ operations: every C function, on the same
// records, gives exactly the C++ result. The C and C++ headers share this
// translation unit, as a mixed program's would.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <vec8/copying.hpp>
#include <vec8/inplace.hpp>
#include <vec8/vec8.h>

#include "c_api_inline.h"

namespace {

using vec8::elem_t;

// Both names denote one type: a record passes between the interfaces as it is.
static_assert(std::is_same_v<Vec8_t, vec8::Vec8_t>);

// A starting record: storage of `capacity` bytes (or none) holding a pattern,
// and a size that may claim more than the storage has.
struct Start {
    const char* what;
    bool storage;
    std::size_t size;
    std::size_t capacity;
};

const Start starts[] = {
    {"three of eight", true, 3, 8},
    {"full", true, 8, 8},
    {"empty", true, 0, 4},
    {"storage of 0 bytes", true, 0, 0},
    {"1030 of 4096", true, 1030, 4096},
    {"five of 4096", true, 5, 4096},
    {"size above capacity", true, 20, 8},
    {"size SIZE_MAX", true, SIZE_MAX, 8},
    {"no storage, nothing", false, 0, 0},
    {"no storage, 5 of 16", false, 5, 16},
};

// A vector made for a case; the bytes run 1, 8, 15, ... (wrapping, so some are
// negative). Released by the case.
Vec8_t make(const Start& start) {
    if (!start.storage) {
        return Vec8_t{nullptr, start.size, start.capacity};
    }
    auto* arr = static_cast<elem_t*>(std::calloc(start.capacity + 1, 1));
    for (std::size_t i = 0; i < start.capacity; ++i) {
        arr[i] = static_cast<elem_t>(1 + 7 * i);
    }
    return Vec8_t{arr, start.size, start.capacity};
}

// What a call did, independent of where the storage lies.
struct Outcome {
    // A returned record: its fields and every byte of its storage.
    bool record = false;
    bool storage = false;
    bool shares_storage = false; // with the caller's record afterwards
    std::size_t size = 0;
    std::size_t capacity = 0;
    std::vector<elem_t> bytes;
    // A returned pointer: 0 null, 1 the vector handed in.
    int pointer = -1;
    // A returned number (accessors).
    std::int64_t value = 0;
    // The caller's record afterwards.
    std::size_t vec_size = 0;
    std::size_t vec_capacity = 0;
    bool vec_storage_kept = false;

    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "{record " << o.record << " storage " << o.storage << " shares " << o.shares_storage
        << " size " << o.size << " capacity " << o.capacity << " bytes " << o.bytes.size()
        << " pointer " << o.pointer << " value " << o.value << " vec " << o.vec_size << "/"
        << o.vec_capacity << " kept " << o.vec_storage_kept << "}";
}

// One side of a call. It gets the vector (null for the null-address row) and
// sets `live` to the storage left to release when its result replaced the
// vector's (a copying growth).
using Side = std::function<Outcome(Vec8_t* vec, elem_t*& live)>;

// One call, written once for each interface.
struct Call {
    std::string name;
    Side cpp;
    Side c;
};

// Adapters from a call returning a record, a pointer or a number to a Side.
// A copying result replaces the caller's vector: its storage is the live one.
Side record(std::function<Vec8_t(Vec8_t*)> call, bool replaces) {
    return [call, replaces](Vec8_t* vec, elem_t*& live) {
        const Vec8_t result = call(vec);
        Outcome out;
        out.record = true;
        out.storage = result.arr != nullptr;
        out.shares_storage = vec != nullptr && result.arr == vec->arr;
        out.size = result.size;
        out.capacity = result.capacity;
        if (result.arr != nullptr) {
            out.bytes.assign(result.arr, result.arr + result.capacity);
        }
        if (replaces) {
            live = result.arr;
        }
        return out;
    };
}

Side pointer(std::function<Vec8_t*(Vec8_t*)> call) {
    return [call](Vec8_t* vec, elem_t*&) {
        Outcome out;
        Vec8_t* const got = call(vec);
        out.pointer = got == nullptr ? 0 : got == vec ? 1 : 2;
        return out;
    };
}

Side value(std::function<std::int64_t(Vec8_t*)> call) {
    return [call](Vec8_t* vec, elem_t*&) {
        Outcome out;
        out.value = call(vec);
        return out;
    };
}

// Bytes from outside any vector, for append and insert.
const elem_t outside[3000] = {'p', 'q', 'r'};

// A source inside the vector: its own first two bytes, when its storage has
// them (else bytes from outside).
const elem_t* own(const Vec8_t* vec) {
    return vec != nullptr && vec->arr != nullptr && vec->capacity >= 2 ? vec->arr : outside;
}

// get through the C interface, as a number: the element, or 1000 for none;
// 2000 if *out changed on a refusal.
std::int64_t c_get(const Vec8_t* vec, std::size_t index) {
    elem_t out = 99;
    if (vec8_get(vec, index, &out) == 0) {
        return out;
    }
    return out == 99 ? 1000 : 2000;
}

std::int64_t cpp_get(const Vec8_t* vec, std::size_t index) {
    const std::optional<elem_t> got = vec8::get(vec, index);
    return got ? *got : 1000;
}

std::vector<Call> calls() {
    namespace in = vec8::inplace;
    namespace co = vec8::copying;
    std::vector<Call> all;
    auto both = [&](std::string name, auto cpp, auto c) {
        all.push_back(Call{std::move(name), cpp, c});
    };
    const bool replaces = true;
    const bool stays = false;

    // In place.
    both("inplace add_back", record([](Vec8_t* v) { return in::add_back(v, 'x'); }, stays),
         record([](Vec8_t* v) { return vec8_test_c_inplace_add_back(v, 'x'); }, stays));
    both("inplace add_back (inline, C++)",
         record([](Vec8_t* v) { return in::add_back(v, -1); }, stays),
         record([](Vec8_t* v) { return vec8_inplace_add_back(v, -1); }, stays));
    for (const std::int32_t index : {0, 2, 7, -1}) {
        both("inplace erase " + std::to_string(index),
             pointer([index](Vec8_t* v) { return in::erase(v, index); }),
             pointer([index](Vec8_t* v) { return vec8_inplace_erase(v, index); }));
    }
    const std::pair<std::int32_t, std::int32_t> ranges[] = {
        {0, 2}, {1, 1}, {2, 8}, {-1, 2}, {3, 2}};
    for (const auto& range : ranges) {
        const std::int32_t first = range.first;
        const std::int32_t last = range.second;
        both(
            "inplace erase_range " + std::to_string(first) + "," + std::to_string(last),
            pointer([first, last](Vec8_t* v) { return in::erase(v, first, last); }),
            pointer([first, last](Vec8_t* v) { return vec8_inplace_erase_range(v, first, last); }));
    }
    both("inplace clear", record([](Vec8_t* v) { return in::clear(v); }, stays),
         record([](Vec8_t* v) { return vec8_inplace_clear(v); }, stays));
    for (const std::size_t n : {std::size_t{0}, std::size_t{3}, std::size_t{3000}}) {
        both("inplace append " + std::to_string(n),
             record([n](Vec8_t* v) { return in::append(v, outside, n); }, stays),
             record([n](Vec8_t* v) { return vec8_inplace_append(v, outside, n); }, stays));
    }
    both("inplace append own bytes",
         record([](Vec8_t* v) { return in::append(v, own(v), 2); }, stays),
         record([](Vec8_t* v) { return vec8_inplace_append(v, own(v), 2); }, stays));
    both("inplace append null bytes",
         record([](Vec8_t* v) { return in::append(v, nullptr, 1); }, stays),
         record([](Vec8_t* v) { return vec8_inplace_append(v, nullptr, 1); }, stays));
    for (const std::size_t n : {std::size_t{0}, std::size_t{6}, std::size_t{5000}}) {
        both("inplace reserve " + std::to_string(n),
             record([n](Vec8_t* v) { return in::reserve(v, n); }, stays),
             record([n](Vec8_t* v) { return vec8_inplace_reserve(v, n); }, stays));
    }
    for (const std::size_t n :
         {std::size_t{0}, std::size_t{2}, std::size_t{10}, std::size_t{3000}}) {
        both("inplace resize " + std::to_string(n),
             record([n](Vec8_t* v) { return in::resize(v, n); }, stays),
             record([n](Vec8_t* v) { return vec8_inplace_resize(v, n); }, stays));
    }
    for (const std::int32_t index : {0, 1, 3, -1}) {
        both("inplace insert at " + std::to_string(index),
             pointer([index](Vec8_t* v) { return in::insert(v, index, outside, 3); }),
             pointer([index](Vec8_t* v) { return vec8_inplace_insert(v, index, outside, 3); }));
    }
    both("inplace insert own bytes", pointer([](Vec8_t* v) { return in::insert(v, 1, own(v), 2); }),
         pointer([](Vec8_t* v) { return vec8_inplace_insert(v, 1, own(v), 2); }));
    both("inplace insert nothing", pointer([](Vec8_t* v) { return in::insert(v, 0, nullptr, 0); }),
         pointer([](Vec8_t* v) { return vec8_inplace_insert(v, 0, nullptr, 0); }));
    both("inplace shrink_to_fit", record([](Vec8_t* v) { return in::shrink_to_fit(v); }, stays),
         record([](Vec8_t* v) { return vec8_inplace_shrink_to_fit(v); }, stays));

    // Copying: every result replaces the caller's vector.
    both("copying add_back", record([](Vec8_t* v) { return co::add_back(v, 'x'); }, replaces),
         record([](Vec8_t* v) { return vec8_test_c_copying_add_back(v, 'x'); }, replaces));
    both("copying add_back (inline, C++)",
         record([](Vec8_t* v) { return co::add_back(v, -1); }, replaces),
         record([](Vec8_t* v) { return vec8_copying_add_back(v, -1); }, replaces));
    for (const std::size_t n : {std::size_t{0}, std::size_t{3}, std::size_t{3000}}) {
        both("copying append " + std::to_string(n),
             record([n](Vec8_t* v) { return co::append(v, outside, n); }, replaces),
             record([n](Vec8_t* v) { return vec8_copying_append(v, outside, n); }, replaces));
    }
    both("copying append own bytes",
         record([](Vec8_t* v) { return co::append(v, own(v), 2); }, replaces),
         record([](Vec8_t* v) { return vec8_copying_append(v, own(v), 2); }, replaces));
    both("copying append null bytes",
         record([](Vec8_t* v) { return co::append(v, nullptr, 1); }, replaces),
         record([](Vec8_t* v) { return vec8_copying_append(v, nullptr, 1); }, replaces));
    for (const std::size_t n : {std::size_t{0}, std::size_t{6}, std::size_t{5000}}) {
        both("copying reserve " + std::to_string(n),
             record([n](Vec8_t* v) { return co::reserve(v, n); }, replaces),
             record([n](Vec8_t* v) { return vec8_copying_reserve(v, n); }, replaces));
    }
    both("copying shrink_to_fit", record([](Vec8_t* v) { return co::shrink_to_fit(v); }, replaces),
         record([](Vec8_t* v) { return vec8_copying_shrink_to_fit(v); }, replaces));

    // Shared accessors.
    for (const std::int32_t index : {0, 2, 10, -1}) {
        both("at " + std::to_string(index),
             value([index](Vec8_t* v) { return vec8::at(v, index); }),
             value([index](Vec8_t* v) { return vec8_at(v, index); }));
    }
    for (const std::size_t index : {std::size_t{0}, std::size_t{2}, std::size_t{10}, SIZE_MAX}) {
        both("get " + std::to_string(index),
             value([index](Vec8_t* v) { return cpp_get(v, index); }),
             value([index](Vec8_t* v) { return c_get(v, index); }));
    }
    both("front", value([](Vec8_t* v) { return vec8::front(v); }),
         value([](Vec8_t* v) { return vec8_front(v); }));
    both("back", value([](Vec8_t* v) { return vec8::back(v); }),
         value([](Vec8_t* v) { return vec8_back(v); }));
    both("begin", value([](Vec8_t* v) { return vec8::begin(v); }),
         value([](Vec8_t* v) { return vec8_begin(v); }));
    both("end", value([](Vec8_t* v) { return vec8::end(v); }),
         value([](Vec8_t* v) { return vec8_end(v); }));
    both("empty", value([](Vec8_t* v) { return vec8::empty(v); }),
         value([](Vec8_t* v) { return vec8_empty(v); }));
    return all;
}

// Runs one side of a call on a fresh copy of the start (or on a null address)
// and releases what is left.
Outcome run(const Side& side, const Start* start) {
    elem_t* live = nullptr;
    if (start == nullptr) {
        return side(nullptr, live);
    }
    Vec8_t vec = make(*start);
    elem_t* const before = vec.arr;
    live = before;
    Outcome out = side(&vec, live);
    out.vec_size = vec.size;
    out.vec_capacity = vec.capacity;
    out.vec_storage_kept = vec.arr == before;
    // Bytes a reallocation added hold whatever they held: compare the held
    // ones and those the storage had before.
    const std::size_t defined =
        std::max(std::min(out.size, out.capacity), std::min(start->capacity, out.capacity));
    if (out.bytes.size() > defined) {
        out.bytes.resize(defined);
    }
    if (live == before) {
        // Unreplaced: the vector's storage, wherever a growth moved it.
        live = vec.arr;
    }
    std::free(live);
    return out;
}

// Every C function gives the C++ result on every kind of record, including
// refusals, hand-made records and a null address.
TEST(CInterface, SameResultsAsCpp) {
    for (const Call& call : calls()) {
        for (const Start& start : starts) {
            SCOPED_TRACE(call.name + " on " + start.what);
            EXPECT_EQ(run(call.cpp, &start), run(call.c, &start));
        }
        SCOPED_TRACE(call.name + " on a null address");
        EXPECT_EQ(run(call.cpp, nullptr), run(call.c, nullptr));
    }
}

// The C compiler lays the record out as the library's C++ compiler does.
TEST(CInterface, LayoutMatchesTheCCompilers) {
    EXPECT_EQ(vec8_test_c_layout[0], sizeof(vec8::Vec8_t));
    EXPECT_EQ(vec8_test_c_layout[1], offsetof(vec8::Vec8_t, arr));
    EXPECT_EQ(vec8_test_c_layout[2], offsetof(vec8::Vec8_t, size));
    EXPECT_EQ(vec8_test_c_layout[3], offsetof(vec8::Vec8_t, capacity));
}

// vec8_get writes *out only when it answers 0, whatever the byte or record.
TEST(CInterface, GetLeavesOutUntouchedOnRefusal) {
    elem_t bytes[4] = {-1, 0, 7, 42};
    Vec8_t vec{bytes, 3, 4};
    Vec8_t claims_more{bytes, 100, 4};
    Vec8_t no_storage{nullptr, 3, 4};
    struct Case {
        const char* what;
        const Vec8_t* vec;
        std::size_t index;
        int want;
        elem_t element;
    } const cases[] = {
        {"byte 0xFF", &vec, 0, 0, -1},
        {"byte 0", &vec, 1, 0, 0},
        {"last", &vec, 2, 0, 7},
        {"past the size", &vec, 3, -1, 0},
        {"SIZE_MAX", &vec, SIZE_MAX, -1, 0},
        {"size above capacity, inside", &claims_more, 3, 0, 42},
        {"size above capacity, past the storage", &claims_more, 4, -1, 0},
        {"no storage", &no_storage, 0, -1, 0},
        {"null address", nullptr, 0, -1, 0},
    };
    for (const Case& c : cases) {
        for (const elem_t sentinel : {elem_t{-128}, elem_t{0}, elem_t{99}}) {
            elem_t out = sentinel;
            EXPECT_EQ(vec8_get(c.vec, c.index, &out), c.want) << c.what;
            EXPECT_EQ(out, c.want == 0 ? c.element : sentinel) << c.what;
        }
    }
    EXPECT_EQ(vec8_get(&vec, 0, nullptr), -1);
}

// A vector made through one interface is grown, read and released through the
// other: the two records are one type.
TEST(CInterface, RecordsPassBetweenTheInterfaces) {
    Vec8_t vec = vec8_test_c_copying_create(nullptr);
    for (int i = 0; i < 10; ++i) {
        vec = vec8::copying::add_back(&vec, static_cast<elem_t>('a' + i));
        vec = vec8_copying_add_back(&vec, static_cast<elem_t>('A' + i));
    }
    ASSERT_EQ(vec.size, 20U);
    EXPECT_EQ(vec.capacity, 32U);
    EXPECT_EQ(vec8::at(&vec, 19), 'J');
    EXPECT_EQ(vec8_at(&vec, 18), 'j');
    vec8_test_c_destroy(&vec);
    EXPECT_EQ(vec.arr, nullptr);

    vec8::Vec8_t in = vec8::inplace::create(nullptr);
    in = vec8_test_c_inplace_add_back(&in, 5);
    EXPECT_EQ(vec8::inplace::append(&in, in.arr, 1).size, 2U);
    EXPECT_EQ(vec8_back(&in), 5);
    vec8::destroy(&in);
}

} // namespace
