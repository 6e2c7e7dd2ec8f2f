// SPDX-License-Identifier: MIT
// Small helpers shared by the library's unit tests.
#ifndef VEC8_TESTS_TEST_SUPPORT_HPP
#define VEC8_TESTS_TEST_SUPPORT_HPP

#include <cstddef>
#include <string>

#include <vec8/vec8.hpp>

namespace vec8::test_support {

// The held elements as a string.
inline std::string held(const Vec8_t& vec) {
    return std::string(reinterpret_cast<const char*>(vec.arr), vec.size);
}

// True when bytes [from, to) of the storage are all 0.
inline bool zero_between(const Vec8_t& vec, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        if (vec.arr[i] != 0) {
            return false;
        }
    }
    return true;
}

// True when the first n bytes are 0, 1, ..., 255, 0, 1, ... in turn.
inline bool holds_counting_bytes(const Vec8_t& vec, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (vec.arr[i] != static_cast<elem_t>(i % 256)) {
            return false;
        }
    }
    return true;
}

} // namespace vec8::test_support

#endif // VEC8_TESTS_TEST_SUPPORT_HPP
