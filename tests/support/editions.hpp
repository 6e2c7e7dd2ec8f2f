// SPDX-License-Identifier: MIT
// The two editions behind one interface, for every test that holds for both:
// the unit tests' typed tests (test_support.hpp lists them for GoogleTest),
// the buffers' tests and the reliability checks against the model. Each
// trait says where the editions differ; the operations only one edition has
// are behind a trait (editing, removal, reading) of their own.
#ifndef VEC8_TESTS_EDITIONS_HPP
#define VEC8_TESTS_EDITIONS_HPP

#include <cstddef>

#include <vec8/buffer.hpp>
#include <vec8/copying.hpp>
#include <vec8/inplace.hpp>

namespace vec8::test_support {

struct InplaceEdition {
    static constexpr const char* name = "Inplace";
    using buffer = inplace::buffer;
    // Results: every call updates the caller's record, and its result is a
    // copy of that record.
    static constexpr bool in_place = true;
    // create(nullptr), and the capacity a record without one starts from.
    static constexpr std::size_t first_capacity = 1024;
    // A growth reallocates: the bytes past the old block are not cleared.
    static constexpr bool growth_zeroes_storage = false;

    static Vec8_t create(const Vec8_t* from) { return inplace::create(from); }
    static Vec8_t add_back(Vec8_t* vec, elem_t value) { return inplace::add_back(vec, value); }
    static Vec8_t append(Vec8_t* vec, const elem_t* bytes, std::size_t n) {
        return inplace::append(vec, bytes, n);
    }
    static Vec8_t reserve(Vec8_t* vec, std::size_t n) { return inplace::reserve(vec, n); }
    static Vec8_t reserve_exact(Vec8_t* vec, std::size_t n) {
        return inplace::reserve_exact(vec, n);
    }
    static Vec8_t shrink_to_fit(Vec8_t* vec) { return inplace::shrink_to_fit(vec); }

    static constexpr bool editing = true; // offers resize and insert
    // and the string-buffer operations: append_terminated, shrink_to, truncate
    static Vec8_t append_terminated(Vec8_t* vec, const elem_t* bytes, std::size_t n) {
        return inplace::append_terminated(vec, bytes, n);
    }
    static Vec8_t shrink_to(Vec8_t* vec, std::size_t n) { return inplace::shrink_to(vec, n); }
    static Vec8_t truncate(Vec8_t* vec, std::size_t n) { return inplace::truncate(vec, n); }
    static Vec8_t resize(Vec8_t* vec, std::size_t n) { return inplace::resize(vec, n); }
    // Positions are size_t in the C++ layer: a negative one a caller makes
    // converts as any int does, to a position past every size it sees.
    static Vec8_t* insert(Vec8_t* vec, std::size_t index, const elem_t* bytes, std::size_t n) {
        return inplace::insert(vec, index, bytes, n);
    }

    static constexpr bool removal = true; // offers erase and clear
    static Vec8_t* erase(Vec8_t* vec, std::size_t index) { return inplace::erase(vec, index); }
    static Vec8_t* erase(Vec8_t* vec, std::size_t start, std::size_t end) {
        return inplace::erase(vec, start, end);
    }
    static Vec8_t clear(Vec8_t* vec) { return inplace::clear(vec); }

    static constexpr bool reading = true; // offers append_fd and appendf
    static std::ptrdiff_t append_fd(Vec8_t* vec, int fd, std::size_t limit) {
        return inplace::append_fd(vec, fd, limit);
    }
    template <class... Values>
    static std::ptrdiff_t appendf(Vec8_t* vec, const char* format, Values... values) {
        return inplace::appendf(vec, format, values...);
    }

    // The caller's rule after a call that returned `result`: nothing to do,
    // the record is already up to date.
    static void keep(Vec8_t& vec, const Vec8_t& result) {
        (void)vec;
        (void)result;
    }
};

struct CopyingEdition {
    static constexpr const char* name = "Copying";
    using buffer = copying::buffer;
    // Results: a growth returns a new record and leaves the caller's as it
    // was; the result replaces the vector, always.
    static constexpr bool in_place = false;
    static constexpr std::size_t first_capacity = 4;
    // A growth allocates a zeroed block: every byte past the size reads 0.
    static constexpr bool growth_zeroes_storage = true;

    static Vec8_t create(const Vec8_t* from) { return copying::create(from); }
    [[nodiscard]] static Vec8_t add_back(Vec8_t* vec, elem_t value) {
        return copying::add_back(vec, value);
    }
    [[nodiscard]] static Vec8_t append(Vec8_t* vec, const elem_t* bytes, std::size_t n) {
        return copying::append(vec, bytes, n);
    }
    [[nodiscard]] static Vec8_t reserve(Vec8_t* vec, std::size_t n) {
        return copying::reserve(vec, n);
    }
    [[nodiscard]] static Vec8_t reserve_exact(Vec8_t* vec, std::size_t n) {
        return copying::reserve_exact(vec, n);
    }
    [[nodiscard]] static Vec8_t shrink_to_fit(Vec8_t* vec) { return copying::shrink_to_fit(vec); }

    static constexpr bool editing = false;
    static constexpr bool removal = false;
    static constexpr bool reading = false;

    // The caller's rule: vec = result.
    static void keep(Vec8_t& vec, const Vec8_t& result) { vec = result; }
};

// The value or the table of cases that belongs to edition E.
template <class E, class T> constexpr T per_edition(T in_place, T copying) {
    return E::in_place ? in_place : copying;
}

// The vector after one add_back of `value`, the caller's rule applied.
template <class E> void add(Vec8_t& vec, elem_t value) {
    E::keep(vec, E::add_back(&vec, value));
}

// The vector after one append of n bytes, the caller's rule applied.
template <class E> void add(Vec8_t& vec, const elem_t* bytes, std::size_t n) {
    E::keep(vec, E::append(&vec, bytes, n));
}

} // namespace vec8::test_support

#endif // VEC8_TESTS_EDITIONS_HPP
