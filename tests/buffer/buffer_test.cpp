// SPDX-License-Identifier: MIT
// The owning types: ownership (destruction, moves, release, adoption), each
// member's result, and the false result of a member that cannot allocate.
// Leaks and uses of released storage show under the sanitize preset.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <vec8/buffer.hpp>

#include "test_support.hpp"

namespace {

using vec8::elem_t;
using vec8::Vec8_t;
using namespace vec8::test_support;

bool same_record(const Vec8_t& a, const Vec8_t& b) {
    return a.arr == b.arr && a.size == b.size && a.capacity == b.capacity;
}

bool is_empty_record(const Vec8_t& vec) {
    return vec.arr == nullptr && vec.size == 0 && vec.capacity == 0;
}

// A record that claims to be full at a capacity whose doubling no allocator
// can serve, over a real block of 16 bytes reading 0, 1, ..., 15. Only
// operations that must grow first may be applied to it; the buffer that
// adopts it frees the block.
constexpr std::size_t huge = std::size_t{1} << 62;
Vec8_t full_huge_record() {
    auto* block = static_cast<elem_t*>(std::calloc(16, 1));
    for (std::size_t i = 0; block != nullptr && i < 16; ++i) {
        block[i] = static_cast<elem_t>(i);
    }
    return Vec8_t{block, huge, huge};
}

template <class E> class BufferOwnership : public testing::Test {};
TYPED_TEST_SUITE(BufferOwnership, Editions);

// A default buffer owns nothing and allocated nothing; its first push_back
// obtains the edition's first storage.
TYPED_TEST(BufferOwnership, DefaultIsEmptyAndGrowsOnFirstPush) {
    typename TypeParam::buffer buf;
    EXPECT_TRUE(is_empty_record(buf.record()));
    EXPECT_EQ(buf.size(), 0U);
    EXPECT_EQ(buf.capacity(), 0U);
    EXPECT_TRUE(buf.view().empty());
    EXPECT_EQ(buf.get(0), std::nullopt);
    ASSERT_TRUE(buf.push_back('a'));
    ASSERT_NE(buf.record().arr, nullptr);
    EXPECT_EQ(buf.size(), 1U);
    EXPECT_EQ(buf.capacity(), TypeParam::first_capacity);
    EXPECT_EQ(buf.get(0), 'a');
}

// The adopting constructor takes the record as it is; the destructor frees it.
TYPED_TEST(BufferOwnership, AdoptsRecordAsItIs) {
    const Vec8_t made = TypeParam::create(nullptr);
    ASSERT_NE(made.arr, nullptr);
    const typename TypeParam::buffer buf{made};
    EXPECT_TRUE(same_record(buf.record(), made));
}

// Moving hands the record over and leaves the source empty and usable.
TYPED_TEST(BufferOwnership, MoveConstructionEmptiesSource) {
    using Buffer = typename TypeParam::buffer;
    Buffer from{from_text<TypeParam>("hello")};
    const Vec8_t record = from.record();
    Buffer to(std::move(from));
    EXPECT_TRUE(same_record(to.record(), record));
    EXPECT_TRUE(is_empty_record(from.record()));
    EXPECT_TRUE(from.push_back('x'));
    EXPECT_EQ(from.size(), 1U);
    EXPECT_EQ(held(to.record()), "hello");
}

// Move assignment frees the target's storage (the leak checker sees it if
// not), takes the source's and empties the source.
TYPED_TEST(BufferOwnership, MoveAssignmentReleasesTargetsStorage) {
    using Buffer = typename TypeParam::buffer;
    Buffer to{from_text<TypeParam>("old")};
    Buffer from{from_text<TypeParam>("new")};
    const Vec8_t record = from.record();
    to = std::move(from);
    EXPECT_TRUE(same_record(to.record(), record));
    EXPECT_TRUE(is_empty_record(from.record()));
    EXPECT_EQ(held(to.record()), "new");
    // Into an empty buffer, and from one.
    Buffer none;
    none = std::move(to);
    EXPECT_EQ(held(none.record()), "new");
    none = Buffer{};
    EXPECT_TRUE(is_empty_record(none.record()));
}

// A move into itself keeps the record and its storage.
TYPED_TEST(BufferOwnership, SelfMoveKeepsRecord) {
    using Buffer = typename TypeParam::buffer;
    Buffer buf{from_text<TypeParam>("self")};
    const Vec8_t record = buf.record();
    Buffer& alias = buf;
    buf = std::move(alias);
    EXPECT_TRUE(same_record(buf.record(), record));
    EXPECT_EQ(held(buf.record()), "self");
}

// release hands the record back, ownership with it: the buffer is empty and
// its destructor frees nothing (the caller does, or the block would be freed
// twice).
TYPED_TEST(BufferOwnership, ReleaseGivesOwnershipUp) {
    using Buffer = typename TypeParam::buffer;
    Vec8_t out{};
    {
        Buffer buf{from_text<TypeParam>("kept")};
        const Vec8_t record = buf.record();
        out = buf.release();
        EXPECT_TRUE(same_record(out, record));
        EXPECT_TRUE(is_empty_record(buf.record()));
        EXPECT_TRUE(buf.view().empty());
    }
    EXPECT_EQ(held(out), "kept");
    vec8::destroy(&out);
}

// get and view read what the buffer holds; view's writable form writes it.
TYPED_TEST(BufferOwnership, GetAndViewShowElements) {
    using Buffer = typename TypeParam::buffer;
    Buffer buf{from_text<TypeParam>("abc")};
    ASSERT_TRUE(buf.push_back(-1));
    EXPECT_EQ(buf.get(0), 'a');
    EXPECT_EQ(buf.get(3), -1); // a byte that at() could not tell from a code
    EXPECT_EQ(buf.get(4), std::nullopt);
    const Buffer& reading = buf;
    ASSERT_EQ(reading.view().size(), 4U);
    EXPECT_EQ(reading.view().data(), buf.record().arr);
    buf.view()[1] = 'B';
    EXPECT_EQ(buf.get(1), 'B');
}

// Growth through push_back keeps every byte: the copying buffer follows each
// replacement of its storage (a stale record would show as a use after free).
TYPED_TEST(BufferOwnership, SurvivesGrowths) {
    typename TypeParam::buffer buf;
    int moves = 0;
    const elem_t* storage = nullptr;
    for (std::size_t i = 0; i < 5000; ++i) {
        ASSERT_TRUE(buf.push_back(static_cast<elem_t>(i % 256)));
        if (buf.record().arr != storage) {
            ++moves;
            storage = buf.record().arr;
        }
    }
    EXPECT_EQ(buf.size(), 5000U);
    EXPECT_EQ(buf.capacity(), 8192U);
    EXPECT_TRUE(holds_counting_bytes(buf.record(), 5000));
    EXPECT_GE(moves, 1);
}

// append copies bytes from outside and from the buffer's own storage, also
// when that storage moves; n = 0 is a success that changes nothing.
TYPED_TEST(BufferOwnership, AppendsIncludingItsOwnBytes) {
    using Buffer = typename TypeParam::buffer;
    Buffer buf;
    const elem_t text[] = {'a', 'b', 'c'};
    ASSERT_TRUE(buf.append(text, 3));
    EXPECT_EQ(held(buf.record()), "abc");
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(buf.append(buf.view().data(), buf.size()));
    }
    std::string expected;
    for (int i = 0; i < 1024; ++i) {
        expected += "abc";
    }
    EXPECT_EQ(held(buf.record()), expected);
    const Vec8_t before = buf.record();
    EXPECT_TRUE(buf.append(nullptr, 0));
    EXPECT_TRUE(same_record(buf.record(), before));
}

// reserve grows to the edition's sequence and never shrinks; a buffer without
// storage obtains it even when its capacity is already enough.
TYPED_TEST(BufferOwnership, ReserveGrowsNeverShrinks) {
    using Buffer = typename TypeParam::buffer;
    Buffer buf;
    EXPECT_TRUE(buf.reserve(0));
    EXPECT_TRUE(is_empty_record(buf.record()));
    ASSERT_TRUE(buf.reserve(3000));
    EXPECT_NE(buf.record().arr, nullptr);
    EXPECT_EQ(buf.capacity(), 4096U);
    EXPECT_TRUE(buf.reserve(10));
    EXPECT_EQ(buf.capacity(), 4096U);
    // A hand-made record without storage: adopted with capacity 0 (no
    // storage, no capacity), then grown as an empty buffer is.
    Buffer bare{Vec8_t{nullptr, 0, 64}};
    EXPECT_EQ(bare.capacity(), 0U);
    ASSERT_TRUE(bare.reserve(8));
    EXPECT_NE(bare.record().arr, nullptr);
    EXPECT_EQ(bare.capacity(), TypeParam::first_capacity == 4 ? 8U : 1024U);
}

// shrink_to_fit brings the capacity down to the least one of the sequence
// that holds the elements, keeping them.
TYPED_TEST(BufferOwnership, ShrinkToFitKeepsElements) {
    using Buffer = typename TypeParam::buffer;
    Buffer buf{from_text<TypeParam>("shrink")};
    ASSERT_TRUE(buf.reserve(1 << 16));
    buf.shrink_to_fit();
    EXPECT_EQ(buf.capacity(), TypeParam::first_capacity == 4 ? 8U : 1024U);
    EXPECT_EQ(held(buf.record()), "shrink");
    Buffer none;
    none.shrink_to_fit();
    EXPECT_TRUE(is_empty_record(none.record()));
}

// Every member that must allocate, on a record whose growth cannot be
// allocated, returns false and changes nothing: neither the record nor a byte.
template <class Buffer> struct FailingCase {
    const char* name;
    std::function<bool(Buffer&)> apply;
};

template <class Buffer> void fails_and_changes_nothing(const FailingCase<Buffer>& c) {
    Buffer buf{full_huge_record()};
    ASSERT_NE(buf.record().arr, nullptr);
    const Vec8_t before = buf.record();
    EXPECT_FALSE(c.apply(buf)) << c.name;
    EXPECT_TRUE(same_record(buf.record(), before)) << c.name;
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(buf.record().arr[i], static_cast<elem_t>(i)) << c.name << " byte " << i;
    }
}

const elem_t some_bytes[] = {7, 8, 9, 10};

TEST(InplaceBuffer, GrowthThatCannotAllocateReturnsFalse) {
    using vec8::inplace::buffer;
    const FailingCase<buffer> cases[] = {
        {"push_back", [](buffer& b) { return b.push_back(1); }},
        {"append", [](buffer& b) { return b.append(some_bytes, 4); }},
        {"append overflowing size_t", [](buffer& b) { return b.append(some_bytes, SIZE_MAX); }},
        {"append null bytes", [](buffer& b) { return b.append(nullptr, 4); }},
        {"reserve", [](buffer& b) { return b.reserve(huge + 1); }},
        {"reserve past size_t", [](buffer& b) { return b.reserve(SIZE_MAX); }},
        {"resize", [](buffer& b) { return b.resize(huge + 5); }},
        {"insert", [](buffer& b) { return b.insert(0, some_bytes, 4); }},
        {"insert null bytes", [](buffer& b) { return b.insert(0, nullptr, 4); }},
    };
    for (const auto& c : cases) {
        fails_and_changes_nothing(c);
    }
}

TEST(CopyingBuffer, GrowthThatCannotAllocateReturnsFalse) {
    using vec8::copying::buffer;
    const FailingCase<buffer> cases[] = {
        {"push_back", [](buffer& b) { return b.push_back(1); }},
        {"append", [](buffer& b) { return b.append(some_bytes, 4); }},
        {"append overflowing size_t", [](buffer& b) { return b.append(some_bytes, SIZE_MAX); }},
        {"append null bytes", [](buffer& b) { return b.append(nullptr, 4); }},
        {"reserve", [](buffer& b) { return b.reserve(huge + 1); }},
        {"reserve past size_t", [](buffer& b) { return b.reserve(SIZE_MAX); }},
    };
    for (const auto& c : cases) {
        fails_and_changes_nothing(c);
    }
}

// A record of size SIZE_MAX has no room for one more: push_back says so.
TEST(Buffers, SizeMaxRecordRefusesPush) {
    vec8::inplace::buffer in_place{Vec8_t{nullptr, SIZE_MAX, 0}};
    EXPECT_FALSE(in_place.push_back(1));
    EXPECT_EQ(in_place.size(), SIZE_MAX);
    vec8::copying::buffer copied{Vec8_t{nullptr, SIZE_MAX, 0}};
    EXPECT_FALSE(copied.push_back(1));
    EXPECT_EQ(copied.size(), SIZE_MAX);
}

// resize grows with zeros and shrinks zeroing the vacated slots.
TEST(InplaceBuffer, ResizeZeroesBothWays) {
    vec8::inplace::buffer buf{from_text<InplaceEdition>("abcdef")};
    ASSERT_TRUE(buf.resize(2));
    EXPECT_EQ(held(buf.record()), "ab");
    EXPECT_TRUE(zero_between(buf.record(), 2, 6));
    ASSERT_TRUE(buf.resize(2000));
    EXPECT_EQ(buf.capacity(), 2048U);
    EXPECT_TRUE(zero_between(buf.record(), 2, 2000));
    ASSERT_TRUE(buf.resize(0));
    EXPECT_EQ(buf.size(), 0U);
    EXPECT_TRUE(zero_between(buf.record(), 0, 2));
}

// insert: in the middle, at the end, from its own bytes; refused positions.
TEST(InplaceBuffer, InsertPlacesBytesOrRefuses) {
    vec8::inplace::buffer buf{from_text<InplaceEdition>("adef")};
    const elem_t bc[] = {'b', 'c'};
    ASSERT_TRUE(buf.insert(1, bc, 2));
    EXPECT_EQ(held(buf.record()), "abcdef");
    ASSERT_TRUE(buf.insert(6, bc, 1));
    EXPECT_EQ(held(buf.record()), "abcdefb");
    ASSERT_TRUE(buf.insert(0, buf.view().data() + 5, 2));
    EXPECT_EQ(held(buf.record()), "fbabcdefb");
    const Vec8_t before = buf.record();
    struct Case {
        std::int32_t index;
        std::size_t n;
        bool done;
    } const cases[] = {{-1, 1, false}, {-1, 0, false}, {10, 0, false},
                       {10, 1, false}, {9, 0, true},   {0, 0, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(buf.insert(c.index, bc, c.n), c.done) << c.index << "/" << c.n;
        EXPECT_TRUE(same_record(buf.record(), before)) << c.index << "/" << c.n;
    }
}

// erase by index and by range: done, or refused with nothing changed.
TEST(InplaceBuffer, EraseRemovesOrRefuses) {
    vec8::inplace::buffer buf{from_text<InplaceEdition>("abcdef")};
    ASSERT_TRUE(buf.erase(0));
    EXPECT_EQ(held(buf.record()), "bcdef");
    ASSERT_TRUE(buf.erase(1, 3));
    EXPECT_EQ(held(buf.record()), "bef");
    EXPECT_TRUE(zero_between(buf.record(), 3, 6));
    ASSERT_TRUE(buf.erase(1, 3));
    EXPECT_EQ(held(buf.record()), "b");
    const Vec8_t before = buf.record();
    EXPECT_FALSE(buf.erase(1));
    EXPECT_FALSE(buf.erase(-1));
    EXPECT_FALSE(buf.erase(0, 0));
    EXPECT_FALSE(buf.erase(0, 2));
    EXPECT_FALSE(buf.erase(-1, 1));
    EXPECT_TRUE(same_record(buf.record(), before));
    vec8::inplace::buffer none;
    EXPECT_FALSE(none.erase(0));
    EXPECT_FALSE(none.erase(0, 1));
}

// clear zeroes the elements and keeps the storage.
TEST(InplaceBuffer, ClearKeepsStorage) {
    vec8::inplace::buffer buf{from_text<InplaceEdition>("abc")};
    const elem_t* storage = buf.record().arr;
    buf.clear();
    EXPECT_EQ(buf.size(), 0U);
    EXPECT_EQ(buf.record().arr, storage);
    EXPECT_EQ(buf.capacity(), 1024U);
    EXPECT_TRUE(zero_between(buf.record(), 0, 3));
    vec8::inplace::buffer none;
    none.clear();
    EXPECT_TRUE(is_empty_record(none.record()));
}

// The copying buffer takes the new storage of every growth; the record it
// held before names released storage and is never used again.
TEST(CopyingBuffer, FollowsEachReplacement) {
    vec8::copying::buffer buf{vec8::copying::create(nullptr)};
    const elem_t* first = buf.record().arr;
    for (char c = 'A'; c <= 'E'; ++c) {
        ASSERT_TRUE(buf.push_back(static_cast<elem_t>(c)));
    }
    EXPECT_NE(buf.record().arr, first);
    EXPECT_EQ(buf.capacity(), 8U);
    EXPECT_EQ(held(buf.record()), "ABCDE");
    ASSERT_TRUE(buf.reserve(100));
    EXPECT_EQ(buf.capacity(), 128U);
    EXPECT_EQ(held(buf.record()), "ABCDE");
}

} // namespace
