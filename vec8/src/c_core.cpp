// SPDX-License-Identifier: MIT
// The C names of the functions both editions share: each one calls the C++
// function of the same name.
#include <vec8/vec8.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace {

// The record as <vec8/vec8.h> declares it for C, member for member. C code
// and this library must agree on where every field lies.
struct c_record {
    std::int8_t* arr;
    std::size_t size;
    std::size_t capacity;
};
static_assert(std::is_standard_layout_v<vec8::Vec8_t>);
static_assert(std::is_trivially_copyable_v<vec8::Vec8_t>);
static_assert(std::is_same_v<decltype(vec8::Vec8_t::arr), decltype(c_record::arr)>);
static_assert(std::is_same_v<decltype(vec8::Vec8_t::size), decltype(c_record::size)>);
static_assert(std::is_same_v<decltype(vec8::Vec8_t::capacity), decltype(c_record::capacity)>);
static_assert(offsetof(vec8::Vec8_t, arr) == offsetof(c_record, arr));
static_assert(offsetof(vec8::Vec8_t, size) == offsetof(c_record, size));
static_assert(offsetof(vec8::Vec8_t, capacity) == offsetof(c_record, capacity));
static_assert(sizeof(vec8::Vec8_t) == sizeof(c_record));
static_assert(alignof(vec8::Vec8_t) == alignof(c_record));

} // namespace

extern "C" {

std::int8_t vec8_at(const Vec8_t* vec, std::int32_t index) noexcept {
    return vec8::at(vec, index);
}

int vec8_get(const Vec8_t* vec, std::size_t index, std::int8_t* out) noexcept {
    const std::optional<vec8::elem_t> element = vec8::get(vec, index);
    if (out == nullptr || !element) {
        return -1;
    }
    *out = *element;
    return 0;
}

std::int8_t vec8_front(const Vec8_t* vec) noexcept {
    return vec8::front(vec);
}

std::int8_t vec8_back(const Vec8_t* vec) noexcept {
    return vec8::back(vec);
}

std::int32_t vec8_begin(const Vec8_t* vec) noexcept {
    return vec8::begin(vec);
}

std::int32_t vec8_end(const Vec8_t* vec) noexcept {
    return vec8::end(vec);
}

std::int32_t vec8_empty(const Vec8_t* vec) noexcept {
    return vec8::empty(vec);
}

} // extern "C"
