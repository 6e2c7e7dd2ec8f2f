// SPDX-License-Identifier: MIT
// The knobs of the seeded reliability runs, read from the environment.
#ifndef VEC8_TESTS_RELIABILITY_SETTINGS_HPP
#define VEC8_TESTS_RELIABILITY_SETTINGS_HPP

#include <cstdint>
#include <cstdlib>
#include <random>

namespace vec8::reliability {

// The number in the variable `name` (decimal, or hex with 0x), or `fallback`
// when it is unset or empty.
inline std::uint64_t setting(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    return std::strtoull(text, nullptr, 0);
}

// The seed in the variable `name`, to replay a run, or a fresh one.
inline std::uint64_t seed_from(const char* name) {
    return setting(name, (std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}());
}

} // namespace vec8::reliability

#endif // VEC8_TESTS_RELIABILITY_SETTINGS_HPP
