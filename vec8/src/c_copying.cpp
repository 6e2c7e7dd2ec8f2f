// SPDX-License-Identifier: MIT
// The C names of the copying edition: each one calls the C++ operation of the
// same name. Built into both forms of the edition, like copying.cpp.
#include <vec8/copying.hpp>
#include <vec8/vec8.h>

namespace copying = vec8::copying;

extern "C" {

std::int8_t* vec8_copying_create_storage(const Vec8_t* from, std::size_t* size,
                                         std::size_t* capacity) noexcept {
    return copying::detail::create_storage(from, *size, *capacity);
}

Vec8_t vec8_copying_room_for_one(Vec8_t vec) noexcept {
    return copying::detail::room_for_one(vec);
}

Vec8_t vec8_copying_append(Vec8_t* vec, const std::int8_t* bytes, std::size_t n) noexcept {
    return copying::append(vec, bytes, n);
}

Vec8_t vec8_copying_reserve(Vec8_t* vec, std::size_t n) noexcept {
    return copying::reserve(vec, n);
}

Vec8_t vec8_copying_shrink_to_fit(Vec8_t* vec) noexcept {
    return copying::shrink_to_fit(vec);
}

} // extern "C"
