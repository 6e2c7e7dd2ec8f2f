// SPDX-License-Identifier: MIT
// Assertions that stay live in every build type, for the programs that check
// their results with assert() and stop at the first one that fails.
//
// Include this header in place of <cassert>. A build that defines NDEBUG (as
// the Release configuration does) would compile every check away and leave a
// program that can never fail, so such a build is refused here; the build
// removes NDEBUG for these programs (see vec8_keep_assertions in
// programs/suites/CMakeLists.txt).
//
//   support::keep_lines_on_abort()   call first thing in main()
#ifndef SUPPORT_LIVE_ASSERT_HPP
#define SUPPORT_LIVE_ASSERT_HPP

#ifdef NDEBUG
#error "this program checks its results with assert(): build it without NDEBUG"
#endif

#include <cassert>
#include <cstdio>

namespace support {

// A failed assertion ends the process through abort(), which does not flush
// stdio: lines still held in a full buffer (standard output to a pipe or a
// file) would be lost. Line buffering hands each line over as it is finished.
inline void keep_lines_on_abort() noexcept {
    (void)std::setvbuf(stdout, nullptr, _IOLBF, 0);
}

} // namespace support

#endif // SUPPORT_LIVE_ASSERT_HPP
