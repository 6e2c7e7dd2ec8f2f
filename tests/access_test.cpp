// SPDX-License-Identifier: MIT
// The accessors shared by both editions: elements, positions and their codes.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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

// The last position is the low 32 bits of the size, minus one.
TEST(Access, LastPositionUsesLow32BitsOfSize) {
    elem_t bytes[16] = {'a', 'b', 'c', 'd', 'e', 'f'};
    struct Case {
        std::size_t size;
        std::int32_t end;
        elem_t back;
    } const cases[] = {
        {(std::size_t{1} << 32) + 5, 4, 'e'},      // low half 5
        {std::size_t{1} << 32, -1, -4},            // low half 0
        {(std::size_t{1} << 31) + 1, INT_MIN, -4}, // low half 0x80000001
    };
    for (const Case& c : cases) {
        const Vec8_t vec{bytes, c.size, 16};
        EXPECT_EQ(vec8::end(&vec), c.end) << c.size;
        EXPECT_EQ(vec8::back(&vec), c.back) << c.size;
    }
}

} // namespace
