// SPDX-License-Identifier: MIT
// The two editions behind one interface, for the unit tests that hold for
// both: typed tests run over Editions, and each trait says where the editions
// differ.
#ifndef VEC8_TESTS_EDITIONS_HPP
#define VEC8_TESTS_EDITIONS_HPP

#include <cstddef>
#include <span>
#include <string>

#include <gtest/gtest.h>
#include <vec8/copying.hpp>
#include <vec8/inplace.hpp>

namespace vec8::test_support {

struct InplaceEdition {
    static constexpr const char* name = "Inplace";
    // Results: every call updates the caller's record, and its result is a
    // copy of that record.
    static constexpr bool in_place = true;
    // create(nullptr), and the capacity a record without one starts from.
    static constexpr std::size_t first_capacity = 1024;
    // A growth reallocates: the bytes past the old block are not cleared.
    static constexpr bool growth_zeroes_storage = false;
    // Offers resize and insert.
    static constexpr bool editing = true;

    static Vec8_t create(const Vec8_t* from) { return inplace::create(from); }
    static Vec8_t add_back(Vec8_t* vec, elem_t value) { return inplace::add_back(vec, value); }
    static Vec8_t append(Vec8_t* vec, const elem_t* bytes, std::size_t n) {
        return inplace::append(vec, bytes, n);
    }
    static Vec8_t reserve(Vec8_t* vec, std::size_t n) { return inplace::reserve(vec, n); }
    static Vec8_t shrink_to_fit(Vec8_t* vec) { return inplace::shrink_to_fit(vec); }
    static Vec8_t resize(Vec8_t* vec, std::size_t n) { return inplace::resize(vec, n); }
    static Vec8_t* insert(Vec8_t* vec, std::int32_t index, const elem_t* bytes, std::size_t n) {
        return inplace::insert(vec, index, bytes, n);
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
    // Results: a growth returns a new record and leaves the caller's as it
    // was; the result replaces the vector, always.
    static constexpr bool in_place = false;
    static constexpr std::size_t first_capacity = 4;
    // A growth allocates a zeroed block: every byte past the size reads 0.
    static constexpr bool growth_zeroes_storage = true;
    static constexpr bool editing = false;

    static Vec8_t create(const Vec8_t* from) { return copying::create(from); }
    static Vec8_t add_back(Vec8_t* vec, elem_t value) { return copying::add_back(vec, value); }
    static Vec8_t append(Vec8_t* vec, const elem_t* bytes, std::size_t n) {
        return copying::append(vec, bytes, n);
    }
    static Vec8_t reserve(Vec8_t* vec, std::size_t n) { return copying::reserve(vec, n); }
    static Vec8_t shrink_to_fit(Vec8_t* vec) { return copying::shrink_to_fit(vec); }

    // The caller's rule: vec = result.
    static void keep(Vec8_t& vec, const Vec8_t& result) { vec = result; }
};

using Editions = ::testing::Types<InplaceEdition, CopyingEdition>;

// Names the typed tests by edition rather than by index.
struct EditionName {
    template <class E> static std::string GetName(int) { return E::name; }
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
