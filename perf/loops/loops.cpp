// SPDX-License-Identifier: MIT
// The per-byte append loops whose generated code scripts/loop-branches.sh
// reads: each way of appending through vec8 against std::vector::push_back.
// Compiled on their own, never linked: `keep` only makes the result escape.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <vec8/buffer.hpp>
#include <vec8/copying.hpp>
#include <vec8/inplace.hpp>
#include <vec8/vector.hpp>
void keep(const void*);
void fill_inplace(std::size_t n) {
    vec8::Vec8_t vec = vec8::inplace::create(nullptr);
    for (std::size_t i = 0; i < n; ++i)
        vec = vec8::inplace::add_back(&vec, static_cast<vec8::elem_t>(i));
    keep(vec.arr);
    vec8::destroy(&vec);
}
void fill_copying(std::size_t n) {
    vec8::Vec8_t vec = vec8::copying::create(nullptr);
    for (std::size_t i = 0; i < n; ++i)
        vec = vec8::copying::add_back(&vec, static_cast<vec8::elem_t>(i));
    keep(vec.arr);
    vec8::destroy(&vec);
}
void fill_buffer(std::size_t n) {
    vec8::inplace::buffer buf;
    for (std::size_t i = 0; i < n; ++i)
        buf.push_back(static_cast<vec8::elem_t>(i));
    keep(buf.record().arr);
}
void fill_cbuffer(std::size_t n) {
    vec8::copying::buffer buf;
    for (std::size_t i = 0; i < n; ++i)
        buf.push_back(static_cast<vec8::elem_t>(i));
    keep(buf.record().arr);
}
void fill_vector(std::size_t n) {
    vec8::inplace::vector<std::uint8_t> v;
    for (std::size_t i = 0; i < n; ++i)
        v.push_back(static_cast<std::uint8_t>(i));
    keep(v.data());
}
void fill_std(std::size_t n) {
    std::vector<std::int8_t> v;
    for (std::size_t i = 0; i < n; ++i)
        v.push_back(static_cast<std::int8_t>(i));
    keep(v.data());
}
