// SPDX-License-Identifier: MIT
// The default allocator's huge-page policy: the setting, and which blocks
// get the advice under each value, seen in the kernel's flags of the block's
// mapping (/proc/self/smaps, "hg": advised MADV_HUGEPAGE).
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <vec8/vec8.hpp>

namespace {

constexpr std::size_t mib = std::size_t{1} << 20;

// Whether the mapping that holds `block` is advised to use huge pages.
bool advised(const void* block) {
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream fields(line);
        // A mapping's first line: "start-end perms ..."; its keys follow.
        if (line.find(':') > line.find(' ') && fields >> std::hex >> start >> dash >> end &&
            dash == '-') {
            inside = start <= address && address < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return (line + " ").find(" hg ") != std::string::npos;
        }
    }
    return false;
}

// Every test leaves the process with the policy it found.
class HugePages : public testing::Test {
protected:
    void SetUp() override {
        if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled")) {
            GTEST_SKIP() << "no transparent huge pages";
        }
        before_ = vec8::get_huge_pages();
        vec8_set_allocator(nullptr);
    }
    void TearDown() override { (void)vec8::set_huge_pages(before_); }

    // The default allocator (SetUp made it current).
    static const vec8_allocator& c_library() { return *vec8_get_allocator(); }

private:
    vec8_huge_pages before_ = VEC8_HUGE_PAGES_AUTO;
};

// set_huge_pages returns the policy before and ignores values it does not know
// (3: the one such value a C++ caller can form without leaving the enum's
// range).
TEST_F(HugePages, SetReturnsThePolicyBefore) {
    (void)vec8::set_huge_pages(VEC8_HUGE_PAGES_ON);
    EXPECT_EQ(vec8::set_huge_pages(VEC8_HUGE_PAGES_OFF), VEC8_HUGE_PAGES_ON);
    EXPECT_EQ(vec8::set_huge_pages(static_cast<vec8_huge_pages>(3)), VEC8_HUGE_PAGES_OFF);
    EXPECT_EQ(vec8::get_huge_pages(), VEC8_HUGE_PAGES_OFF);
    EXPECT_EQ(vec8::set_huge_pages(VEC8_HUGE_PAGES_AUTO), VEC8_HUGE_PAGES_OFF);
    EXPECT_EQ(vec8::get_huge_pages(), VEC8_HUGE_PAGES_AUTO);
}

// ON advises every block of 4 MiB to 1 GiB, from each of the allocator's
// three ways to hand one out; OFF none; neither advises a smaller block.
TEST_F(HugePages, OnAdvisesLargeBlocksOffNone) {
    const vec8_allocator& c = c_library();
    for (const vec8_huge_pages policy : {VEC8_HUGE_PAGES_ON, VEC8_HUGE_PAGES_OFF}) {
        SCOPED_TRACE(policy);
        (void)vec8::set_huge_pages(policy);
        const bool on = policy == VEC8_HUGE_PAGES_ON;
        void* small = c.allocate(2 * mib, c.context);
        void* fresh = c.allocate(8 * mib, c.context);
        void* zeroed = c.allocate_zeroed(8 * mib, c.context);
        void* grown = c.reallocate(c.allocate(mib, c.context), mib, 16 * mib, c.context);
        ASSERT_TRUE(small != nullptr && fresh != nullptr && zeroed != nullptr && grown != nullptr);
        EXPECT_FALSE(advised(small));
        EXPECT_EQ(advised(fresh), on);
        EXPECT_EQ(advised(zeroed), on);
        EXPECT_EQ(advised(grown), on);
        c.release(small, 2 * mib, c.context);
        c.release(fresh, 8 * mib, c.context);
        c.release(zeroed, 8 * mib, c.context);
        c.release(grown, 16 * mib, c.context);
    }
}

// AUTO advises a block once the process has just released four times the
// bytes it adds: a growth by the bytes it grows by, not by its new size.
TEST_F(HugePages, AutoAdvisesOnceFourTimesTheBlockWasReleased) {
    const vec8_allocator& c = c_library();
    (void)vec8::set_huge_pages(VEC8_HUGE_PAGES_AUTO);
    // Blocks never touched, so costing no memory; the first two are more than
    // a quarter of what any other test releases.
    const std::size_t gib = std::size_t{1} << 30;
    void* first = c.allocate_zeroed(gib, c.context);
    void* growing = c.allocate(gib / 4, c.context);
    ASSERT_TRUE(first != nullptr && growing != nullptr);
    EXPECT_FALSE(advised(first));
    EXPECT_FALSE(advised(growing));
    c.release(first, gib, c.context);

    void* quarter = c.allocate(gib / 4, c.context);
    void* half = c.allocate(gib / 2, c.context);
    void* grown = c.reallocate(growing, gib / 4, gib / 2, c.context);
    ASSERT_TRUE(quarter != nullptr && half != nullptr && grown != nullptr);
    EXPECT_TRUE(advised(quarter));
    EXPECT_FALSE(advised(half));
    EXPECT_TRUE(advised(grown));
    // A growth that adds more loses the advice its block had: the kernel
    // would carry it along.
    quarter = c.reallocate(quarter, gib / 4, gib, c.context);
    ASSERT_NE(quarter, nullptr);
    EXPECT_FALSE(advised(quarter));
    c.release(quarter, gib, c.context);
    c.release(half, gib / 2, c.context);
    c.release(grown, gib / 2, c.context);
}

} // namespace
