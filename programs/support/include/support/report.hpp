// SPDX-License-Identifier: MIT
// The check reporter of the suites: one numbered PASS/FAIL line per check,
// process-wide tallies, and the closing summary block.
//
//   test(message, condition)   prints "[PASS] #n: message" or "[FAIL] #n: ..."
//   print_summary(form)        "\n=== Summary ===" and the tallies
//   exit_status()              1 if any check failed, else 0
#ifndef SUPPORT_REPORT_HPP
#define SUPPORT_REPORT_HPP

#include <cstdint>

namespace support {

// The tallies: changed only by test(); after every call
// test_num == tests_passed + tests_failed.
extern std::int32_t tests_passed;
extern std::int32_t tests_failed;
extern std::int32_t test_num;

// Counts one check and prints its line, numbered from 1 without gaps.
// A non-zero `condition` is a pass.
void test(const char* message, int condition);

enum class SummaryForm {
    with_total,    // Total, Passed, Failed
    without_total, // Passed, Failed
};

// Prints an empty line, "=== Summary ===", then the tallies in `form`.
void print_summary(SummaryForm form);

// 1 when any check failed, else 0.
int exit_status();

} // namespace support

#endif // SUPPORT_REPORT_HPP
