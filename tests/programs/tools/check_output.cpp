// SPDX-License-Identifier: MIT
// check_output: runs a program and compares its standard output, line by line,
// with an expected text, and its exit status with the one expected.
//
//   check_output [--status N | --abnormal] [--stderr-has TEXT] [--timed TEXT]
//                EXPECTED -- COMMAND...
//
// In EXPECTED, "{n}" stands for one measured figure (an integer or decimal,
// optionally signed, or inf/nan) and "{*}" for the rest of the line; every
// other character must match exactly. The first difference is reported with
// its line number. --abnormal expects the program to die from a signal.
//
// --timed TEXT: a check whose line contains TEXT judges a time, which says
// nothing about the code when the build is instrumented. Its "[PASS]" may then
// read "[FAIL]"; every such check moves one count from the expected summary's
// "Passed: N" to its "Failed: N", and an expected status of 0 becomes 1.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the figure at the start of `text`, or 0 if there is none.
std::size_t figure_length(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    for (std::string_view word : {"inf", "nan"}) {
        if (text.substr(i, word.size()) == word) {
            return i + word.size();
        }
    }
    const std::size_t digits = i;
    while (i < text.size() && is_digit(text[i])) {
        ++i;
    }
    if (i == digits) {
        return 0;
    }
    if (i + 1 < text.size() && text[i] == '.' && is_digit(text[i + 1])) {
        ++i;
        while (i < text.size() && is_digit(text[i])) {
            ++i;
        }
    }
    return i;
}

constexpr std::string_view pass_mark = "[PASS] ";
constexpr std::string_view fail_mark = "[FAIL] ";

// A timed check that failed: the expected "[PASS]" line with "[FAIL]" in front.
bool is_failed_timed_check(std::string_view expected, std::string_view actual,
                           const std::vector<std::string>& timed) {
    if (!expected.starts_with(pass_mark) || !actual.starts_with(fail_mark) ||
        expected.substr(pass_mark.size()) != actual.substr(fail_mark.size())) {
        return false;
    }
    for (const std::string& text : timed) {
        if (expected.find(text) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// The expected summary line once `moved` checks have failed instead of passing.
std::string moved_summary(const std::string& expected, int moved) {
    if (moved == 0) {
        return expected;
    }
    for (auto [label, sign] : {std::pair{std::string_view{"Passed: "}, -1},
                               std::pair{std::string_view{"Failed: "}, 1}}) {
        if (!expected.starts_with(label)) {
            continue;
        }
        const std::string_view count = std::string_view{expected}.substr(label.size());
        if (!count.empty() && figure_length(count) == count.size()) {
            return std::string{label} + std::to_string(std::atoi(count.data()) + sign * moved);
        }
    }
    return expected;
}

bool line_matches(std::string_view pattern, std::string_view line) {
    while (!pattern.empty()) {
        if (pattern.substr(0, 3) == "{*}") {
            return true;
        }
        if (pattern.substr(0, 3) == "{n}") {
            const std::size_t n = figure_length(line);
            if (n == 0) {
                return false;
            }
            pattern.remove_prefix(3);
            line.remove_prefix(n);
            continue;
        }
        if (line.empty() || line.front() != pattern.front()) {
            return false;
        }
        pattern.remove_prefix(1);
        line.remove_prefix(1);
    }
    return line.empty();
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

struct Run {
    std::string out;
    std::string err;
    int status = 0;
};

// Reads both pipes to their end, alternating, so neither can fill up.
void drain(int out_fd, int err_fd, Run& run) {
    char buffer[65536];
    bool out_open = true;
    bool err_open = true;
    while (out_open || err_open) {
        fd_set set;
        FD_ZERO(&set);
        if (out_open) {
            FD_SET(out_fd, &set);
        }
        if (err_open) {
            FD_SET(err_fd, &set);
        }
        if (select((out_fd > err_fd ? out_fd : err_fd) + 1, &set, nullptr, nullptr, nullptr) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (auto [fd, open, sink] :
             {std::tuple{out_fd, &out_open, &run.out}, std::tuple{err_fd, &err_open, &run.err}}) {
            if (*open && FD_ISSET(fd, &set)) {
                const ssize_t got = read(fd, buffer, sizeof buffer);
                if (got <= 0) {
                    *open = false;
                } else {
                    sink->append(buffer, static_cast<std::size_t>(got));
                }
            }
        }
    }
}

Run run(char** argv) {
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]);
        close(err[0]);
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    Run result;
    drain(out[0], err[0], result);
    close(out[0]);
    close(err[0]);
    waitpid(child, &result.status, 0);
    return result;
}

int usage() {
    std::cerr << "usage: check_output [--status N | --abnormal] [--stderr-has TEXT] "
                 "[--timed TEXT] EXPECTED -- COMMAND...\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int want_status = 0;
    bool want_abnormal = false;
    std::vector<std::string> stderr_has;
    std::vector<std::string> timed;
    std::string expected_path;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg == "--status" && i + 1 < argc) {
            want_status = std::atoi(argv[++i]);
        } else if (arg == "--abnormal") {
            want_abnormal = true;
        } else if (arg == "--stderr-has" && i + 1 < argc) {
            stderr_has.emplace_back(argv[++i]);
        } else if (arg == "--timed" && i + 1 < argc) {
            timed.emplace_back(argv[++i]);
        } else {
            expected_path = arg;
        }
    }
    if (expected_path.empty() || i >= argc) {
        return usage();
    }
    std::ifstream file(expected_path);
    if (!file) {
        std::cerr << "cannot read " << expected_path << "\n";
        return 2;
    }
    std::stringstream expected_text;
    expected_text << file.rdbuf();

    const Run result = run(argv + i);
    int failures = 0;
    int failed_timed = 0;

    const auto expected = split_lines(expected_text.str());
    const auto actual = split_lines(result.out);
    const std::size_t common = expected.size() < actual.size() ? expected.size() : actual.size();
    for (std::size_t line = 0; line < common; ++line) {
        if (is_failed_timed_check(expected[line], actual[line], timed)) {
            std::cout << "timed check failed, accepted: " << actual[line] << "\n";
            ++failed_timed;
            continue;
        }
        const std::string pattern = moved_summary(expected[line], failed_timed);
        if (!line_matches(pattern, actual[line])) {
            std::cerr << "line " << line + 1 << " differs\n  expected: " << pattern
                      << "\n  actual:   " << actual[line] << "\n";
            ++failures;
            break;
        }
    }
    if (failures == 0 && expected.size() != actual.size()) {
        std::cerr << "expected " << expected.size() << " lines, got " << actual.size() << "\n";
        if (common < actual.size()) {
            std::cerr << "  first extra line: " << actual[common] << "\n";
        } else {
            std::cerr << "  first missing line: " << expected[common] << "\n";
        }
        ++failures;
    }
    if (!result.out.empty() && result.out.back() != '\n') {
        std::cerr << "output does not end with a line end\n";
        ++failures;
    }

    if (failed_timed > 0 && want_status == 0) {
        want_status = 1;
    }
    if (want_abnormal) {
        if (!WIFSIGNALED(result.status)) {
            std::cerr << "expected an abnormal end, got exit status "
                      << (WIFEXITED(result.status) ? WEXITSTATUS(result.status) : -1) << "\n";
            ++failures;
        }
    } else if (!WIFEXITED(result.status) || WEXITSTATUS(result.status) != want_status) {
        if (WIFSIGNALED(result.status)) {
            std::cerr << "killed by signal " << WTERMSIG(result.status) << "\n";
        } else {
            std::cerr << "exit status " << WEXITSTATUS(result.status) << ", expected "
                      << want_status << "\n";
        }
        ++failures;
    }
    for (const std::string& text : stderr_has) {
        if (result.err.find(text) == std::string::npos) {
            std::cerr << "standard error lacks: " << text << "\n";
            ++failures;
        }
    }
    if (failures != 0) {
        std::cerr << "--- standard error of the program ---\n" << result.err;
        return 1;
    }
    std::cout << "output and status match (" << actual.size() << " lines)\n";
    return 0;
}
