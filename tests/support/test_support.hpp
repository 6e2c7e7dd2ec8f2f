// SPDX-License-Identifier: MIT
// Helpers shared by the library's unit tests: reading a record, making one by
// hand or from a text, telling whether an operation left it alone, and the
// two editions as GoogleTest's typed tests see them (editions.hpp).
#ifndef VEC8_TESTS_TEST_SUPPORT_HPP
#define VEC8_TESTS_TEST_SUPPORT_HPP

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <vec8/vec8.hpp>

#include "editions.hpp"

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

// n bytes counting 0, 1, ..., 255, 0, 1, ... in turn.
inline std::vector<elem_t> counting(std::size_t n) {
    std::vector<elem_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<elem_t>(i % 256);
    }
    return bytes;
}

// The bytes of `text`, as elements.
inline const elem_t* bytes_of(const std::string& text) {
    return reinterpret_cast<const elem_t*>(text.data());
}

// A hand-made record owning `capacity` bytes of zeroed storage, the first of
// them holding `text`.
inline Vec8_t hand_made(std::size_t size, std::size_t capacity, const std::string& text = "") {
    auto* arr = static_cast<elem_t*>(std::calloc(capacity, 1));
    if (arr != nullptr && !text.empty()) {
        std::memcpy(arr, text.data(), text.size());
    }
    return Vec8_t{arr, size, capacity};
}

// A record and the bytes of its storage, to tell whether an operation that
// should have changed nothing left every byte alone. `owned` is the number of
// bytes really behind `arr`: a hand-made record may claim more.
struct Snapshot {
    Vec8_t record;
    std::vector<elem_t> bytes;

    explicit Snapshot(const Vec8_t& vec) : Snapshot(vec, vec.capacity) {}
    Snapshot(const Vec8_t& vec, std::size_t owned) : record(vec) {
        if (vec.arr != nullptr) {
            bytes.assign(vec.arr, vec.arr + owned);
        }
    }

    // True when `vec` names the same storage, size and capacity, and every
    // owned byte is as it was.
    bool same_as(const Vec8_t& vec) const {
        return vec.arr == record.arr && vec.size == record.size &&
               vec.capacity == record.capacity &&
               (vec.arr == nullptr || std::memcmp(vec.arr, bytes.data(), bytes.size()) == 0);
    }
};

// A new vector of edition E holding the characters of `text`, made by one
// append. A buffer adopts one: `typename E::buffer{from_text<E>(text)}`.
template <class E> Vec8_t from_text(const std::string& text) {
    Vec8_t vec = E::create(nullptr);
    add<E>(vec, bytes_of(text), text.size());
    return vec;
}

// The editions for typed tests, named by edition rather than by index.
using Editions = ::testing::Types<InplaceEdition, CopyingEdition>;
struct EditionName {
    template <class E> static std::string GetName(int) { return E::name; }
};

} // namespace vec8::test_support

#endif // VEC8_TESTS_TEST_SUPPORT_HPP
