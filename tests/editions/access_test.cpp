// SPDX-License-Identifier: MIT
// The accessors shared by both editions: elements, positions and their codes.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <gtest/gtest.h>
#include <vec8/vec8.hpp>

namespace {

using vec8::elem_t;
using vec8::Vec8_t;

struct Answers {
    elem_t at0, front, back;
    std::int32_t begin, end, empty;
};

Answers ask(const Vec8_t* vec) {
    return {vec8::at(vec, 0), vec8::front(vec), vec8::back(vec),
            vec8::begin(vec), vec8::end(vec),   vec != nullptr ? vec8::empty(vec) : -9};
}

// One row per kind of vector, every accessor at once.
TEST(Access, CodesPerKindOfVector) {
    elem_t abc[16] = {'A', 'B', 'C'};
    elem_t zeros[16] = {};
    Vec8_t fresh{zeros, 0, 16};
    Vec8_t three{abc, 3, 16};
    Vec8_t destroyed{nullptr, 10, 16};
    struct Case {
        const char* what;
        const Vec8_t* vec;
        Answers want;
    } const cases[] = {
        {"new vector", &fresh, {-4, -4, -4, -1, -1, 0}},
        {"A B C", &three, {'A', 'A', 'C', 0, 2, 1}},
        {"destroyed", &destroyed, {-3, -3, -3, -1, -1, 1}},
        {"null address", nullptr, {-2, -2, -1, -1, -1, -9}},
    };
    for (const Case& c : cases) {
        const Answers got = ask(c.vec);
        EXPECT_EQ(got.at0, c.want.at0) << c.what;
        EXPECT_EQ(got.front, c.want.front) << c.what;
        EXPECT_EQ(got.back, c.want.back) << c.what;
        EXPECT_EQ(got.begin, c.want.begin) << c.what;
        EXPECT_EQ(got.end, c.want.end) << c.what;
        EXPECT_EQ(got.empty, c.want.empty) << c.what;
    }
    EXPECT_EQ(vec8::empty(nullptr), 0);
}

TEST(Access, AtBoundsEveryIndex) {
    elem_t abc[4] = {'A', 'B', 'C', 0};
    const Vec8_t vec{abc, 3, 4};
    EXPECT_EQ(vec8::at(&vec, 1), 'B');
    EXPECT_EQ(vec8::at(&vec, 2), 'C');
    for (const std::int32_t index : {3, 4, -1, INT_MIN, INT_MAX}) {
        EXPECT_EQ(vec8::at(&vec, index), -4) << index;
    }
}

// Bytes 0xFC to 0xFF read back as -4 to -1, indistinguishable from codes.
TEST(Access, HighBytesReadNegative) {
    elem_t bytes[4] = {static_cast<elem_t>(0xFF), static_cast<elem_t>(0xFE),
                       static_cast<elem_t>(0xFD), static_cast<elem_t>(0xFC)};
    const Vec8_t vec{bytes, 4, 4};
    EXPECT_EQ(vec8::at(&vec, 0), -1);
    EXPECT_EQ(vec8::front(&vec), -1);
    EXPECT_EQ(vec8::back(&vec), -4);
}

// A huge size with real storage: indices inside the storage answer, the rest
// (which a size alone would allow) are refused rather than read.
TEST(Access, HugeSizeReadsOnlyInsideStorage) {
    elem_t bytes[16];
    for (int i = 0; i < 16; ++i) {
        bytes[i] = static_cast<elem_t>('a' + i);
    }
    const Vec8_t vec{bytes, std::size_t{1} << 40, 16};
    EXPECT_EQ(vec8::at(&vec, 5), 'f');
    EXPECT_EQ(vec8::at(&vec, 16), -4);
    EXPECT_EQ(vec8::at(&vec, 1 << 30), -4);
}

// Sizes past 2^31 on a record whose storage holds only 16 bytes: back reads
// position size - 1, outside the storage, so -4; end gives -1 wherever size - 1
// exceeds INT32_MAX (no int32_t names it), size - 1 below.
TEST(Access, LastPositionPastInt32) {
    elem_t bytes[16] = {'a', 'b', 'c', 'd', 'e', 'f'};
    struct Case {
        std::size_t size;
        std::int32_t end;
        elem_t back;
    } const cases[] = {
        {6, 5, 'f'},
        {17, 16, -4},
        {std::size_t{1} << 31, INT32_MAX, -4},
        {(std::size_t{1} << 31) + 1, -1, -4},
        {std::size_t{1} << 32, -1, -4},
        {(std::size_t{1} << 32) + 5, -1, -4},
        {SIZE_MAX, -1, -4},
    };
    for (const Case& c : cases) {
        const Vec8_t vec{bytes, c.size, 16};
        EXPECT_EQ(vec8::end(&vec), c.end) << c.size;
        EXPECT_EQ(vec8::back(&vec), c.back) << c.size;
    }
}

// Real storage past 2^32 bytes: a calloc'd block the kernel maps lazily (it
// costs address space, not memory), adopted. Every accessor and operation
// that takes a size_t position reaches the elements past 2^31 and 2^32.
TEST(Access, RealVectorPast4GiB) {
    constexpr std::size_t size = (std::size_t{1} << 32) + 5;
    void* block = std::calloc(size, 1);
    if (block == nullptr) {
        GTEST_SKIP() << "no 4 GiB of address space";
    }
    Vec8_t vec = vec8::adopt(block, size, size);
    vec.arr[size - 1] = 'z';
    vec.arr[size - 2] = 'y';
    vec.arr[std::size_t{1} << 31] = 'm';
    EXPECT_EQ(vec8::back(&vec), 'z');
    EXPECT_EQ(vec8::end(&vec), -1);
    EXPECT_EQ(vec8::get(&vec, size - 2), std::optional<elem_t>{'y'});
    EXPECT_EQ(vec8::bytes(&vec)[std::size_t{1} << 31], 'm');
    EXPECT_EQ(vec8_inplace_try_erase(&vec, size - 2), 0);
    EXPECT_EQ(vec.size, size - 1);
    EXPECT_EQ(vec8::back(&vec), 'z');
    EXPECT_EQ(vec8_inplace_try_erase_range(&vec, size - 4, size - 2), 0);
    EXPECT_EQ(vec.size, size - 3);
    EXPECT_EQ(vec8::back(&vec), 'z');
    const char tail[] = "tail";
    EXPECT_EQ(vec8_inplace_try_insert(&vec, vec.size - 1, tail, 4), 0);
    EXPECT_EQ(vec8::back(&vec), 'z');
    EXPECT_EQ(vec8::get(&vec, size - 4), std::optional<elem_t>{'t'});
    // Only the record's size moves (every byte past it would be zeroed).
    vec.size = (std::size_t{1} << 31) + 1;
    EXPECT_EQ(vec8::back(&vec), 'm');
    EXPECT_EQ(vec8::end(&vec), -1);
    vec.size = std::size_t{1} << 31;
    EXPECT_EQ(vec8::end(&vec), INT32_MAX);
    vec8::destroy(&vec);
}

} // namespace
