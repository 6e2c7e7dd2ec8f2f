// SPDX-License-Identifier: MIT
// The check reporter and the probes.
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <support/probes.hpp>
#include <support/report.hpp>

namespace {

// Checks the reporter's printed lines, counters and exit status through captured standard output,
// and the probes through fixed inputs and live readings of the process. The reporter's counters
// are namespace-level state that outlives a test, so this fixture zeroes them before each one;
// otherwise the expected check numbers would depend on what ran earlier.
class Reporter : public testing::Test {
protected:
    void SetUp() override { support::tests_passed = support::tests_failed = support::test_num = 0; }
};

// Lines are numbered from 1 without gaps whatever the outcomes; the counters
// always add up.
TEST_F(Reporter, NumbersEveryCheckAndCounts) {
    testing::internal::CaptureStdout();
    support::test("first", 1);
    support::test("second", 0);
    // Any nonzero result is a pass, and an empty name still leaves the space after the colon.
    support::test("", 7);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[PASS] #1: first\n[FAIL] #2: second\n[PASS] #3: \n");
    EXPECT_EQ(support::tests_passed, 2);
    EXPECT_EQ(support::tests_failed, 1);
    EXPECT_EQ(support::test_num, 3);
}

TEST_F(Reporter, SummaryFormsAndExitStatus) {
    testing::internal::CaptureStdout();
    for (int i = 0; i < 20; ++i) {
        support::test("ok", 1);
    }
    support::print_summary(support::SummaryForm::with_total);
    support::print_summary(support::SummaryForm::without_total);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[PASS] #20: ok\n"), std::string::npos);
    // One search string spans both forms, so the second summary must follow the first directly,
    // without a Total line.
    EXPECT_NE(out.find("\n\n=== Summary ===\nTotal: 20\nPassed: 20\nFailed: 0\n"
                       "\n=== Summary ===\nPassed: 20\nFailed: 0\n"),
              std::string::npos);
    EXPECT_EQ(support::exit_status(), 0);

    // Capturing keeps the deliberate failure out of the test's own output. The counters run on
    // from 20, hence 22 below, and the later pass must not clear the failure.
    testing::internal::CaptureStdout();
    support::test("bad", 0);
    support::test("later", 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(support::exit_status(), 1);
    EXPECT_EQ(support::test_num, 22);
}

// The nanosecond difference may be negative across a second boundary.
TEST(Probes, TimeDiffAcrossSecondBoundary) {
    // Here the nanoseconds differ by -800000000, so 1 s - 0.8 s gives 0.2.
    EXPECT_DOUBLE_EQ(support::time_diff({10, 900000000}, {11, 100000000}), 0.2);
    EXPECT_DOUBLE_EQ(support::time_diff({5, 0}, {5, 250000000}), 0.25);
    EXPECT_DOUBLE_EQ(support::time_diff({3, 500}, {3, 500}), 0.0);
}

TEST(Probes, UnitConversions) {
    // Whole megabytes round down: 1023 KB is still 0.
    EXPECT_EQ(support::kb_to_whole_mb(1023), 0);
    EXPECT_EQ(support::kb_to_whole_mb(1024), 1);
    EXPECT_DOUBLE_EQ(support::kb_to_mb(1536), 1.5);
    EXPECT_DOUBLE_EQ(support::bytes_to_mb(16777216.0), 16.0);
    EXPECT_DOUBLE_EQ(support::bytes_to_gb(1073741824.0), 1.0);
}

TEST(Probes, ClockAndPeakNeverGoBack) {
    const support::Timestamp a = support::now();
    const std::int64_t peak = support::get_mem_mb();
    const support::Timestamp b = support::now();
    EXPECT_GE(support::time_diff(a, b), 0.0);
    EXPECT_GE(support::get_mem_mb(), peak);
    EXPECT_GT(support::peak_rss_kb(), 0);
}

// Touching 64 MiB shows in the current resident size and in the peak.
TEST(Probes, ResidentSizeFollowsTouchedMemory) {
    const std::uint64_t before = support::get_physical_mem();
    ASSERT_GT(before, 0U);
    constexpr std::size_t bytes = std::size_t{64} << 20;
    auto* block = static_cast<char*>(std::malloc(bytes));
    ASSERT_NE(block, nullptr);
    // Writing makes the pages resident; malloc alone may only reserve addresses.
    std::memset(block, 1, bytes);
    const std::uint64_t during = support::get_physical_mem();
    // Requiring only 32 of the 64 MiB leaves slack in the reading.
    EXPECT_GE(during, before + bytes / 2);
    EXPECT_GE(support::peak_rss_kb() * 1024, static_cast<std::int64_t>(during / 2));
    std::free(block);
}

} // namespace
