// SPDX-License-Identifier: MIT
#include <support/report.hpp>

#include <cstdio>

namespace support {

std::int32_t tests_passed = 0;
std::int32_t tests_failed = 0;
std::int32_t test_num = 0;

void test(const char* message, int condition) {
    ++test_num;
    // The counter has already moved, so the first check prints as #1.
    std::printf(condition != 0 ? "[PASS] #%d: %s\n" : "[FAIL] #%d: %s\n", test_num, message);
    if (condition != 0) {
        ++tests_passed;
    } else {
        ++tests_failed;
    }
}

void print_summary(SummaryForm form) {
    std::printf("\n=== Summary ===\n");
    if (form == SummaryForm::with_total) {
        std::printf("Total: %d\n", tests_passed + tests_failed);
    }
    std::printf("Passed: %d\n", tests_passed);
    std::printf("Failed: %d\n", tests_failed);
}

int exit_status() {
    // A flag rather than the number of failures: a process status keeps only its low 8 bits, so
    // 256 failures would read as success.
    return tests_failed > 0 ? 1 : 0;
}

} // namespace support
