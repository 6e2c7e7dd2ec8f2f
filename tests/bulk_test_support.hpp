// SPDX-License-Identifier: MIT
// Helpers shared by the unit tests of the bulk operations of both editions.
#ifndef VEC8_TESTS_BULK_TEST_SUPPORT_HPP
#define VEC8_TESTS_BULK_TEST_SUPPORT_HPP

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <vec8/vec8.hpp>

namespace vec8::test_support {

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

} // namespace vec8::test_support

#endif // VEC8_TESTS_BULK_TEST_SUPPORT_HPP
