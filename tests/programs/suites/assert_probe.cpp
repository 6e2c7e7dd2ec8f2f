// SPDX-License-Identifier: MIT
// A program built as the assertion-based suites are (vec8_keep_assertions),
// whose assertion is false: it must end abnormally, naming the expression,
// after the lines it printed first have reached its standard output.
#include <cstdio>

#include <support/live_assert.hpp>

int main() {
    support::keep_lines_on_abort();
    std::printf("first line\n");
    std::printf("second line\n");
    const int probe_value = 2;
    assert(probe_value == 3);
    std::printf("not reached\n");
    return 0;
}
