// SPDX-License-Identifier: MIT
// The C names of the in-place edition: each one calls the C++ operation of the
// same name.
#include <vec8/inplace.hpp>
#include <vec8/vec8.h>

namespace inplace = vec8::inplace;

extern "C" {

std::int8_t* vec8_inplace_create_storage(const Vec8_t* from, std::size_t* size,
                                         std::size_t* capacity) noexcept {
    // Both out-parameters are dereferenced to bind references, so neither `size` nor `capacity`
    // may be null.
    return inplace::detail::create_storage(from, *size, *capacity);
}

// The record comes by value, so the caller's own copy is not updated: it must store the result,
// because growth can move the block and leave the old `arr` stale.
Vec8_t vec8_inplace_room_for_one(Vec8_t vec) noexcept {
    return inplace::detail::room_for_one(vec);
}

Vec8_t* vec8_inplace_erase(Vec8_t* vec, std::int32_t index) noexcept {
    return inplace::erase(vec, index);
}

Vec8_t* vec8_inplace_erase_range(Vec8_t* vec, std::int32_t start, std::int32_t end) noexcept {
    // C has no overloading, so the range form needs its own name; the third argument selects the
    // overload here.
    return inplace::erase(vec, start, end);
}

Vec8_t vec8_inplace_clear(Vec8_t* vec) noexcept {
    return inplace::clear(vec);
}

Vec8_t vec8_inplace_append(Vec8_t* vec, const std::int8_t* bytes, std::size_t n) noexcept {
    return inplace::append(vec, bytes, n);
}

// The returned record is a member-wise copy that shares its storage pointer, not a second block to
// release.
Vec8_t vec8_inplace_reserve(Vec8_t* vec, std::size_t n) noexcept {
    return inplace::reserve(vec, n);
}

Vec8_t vec8_inplace_resize(Vec8_t* vec, std::size_t n) noexcept {
    return inplace::resize(vec, n);
}

// `index` is a signed 32-bit value while `n` is a size_t, so positions above INT32_MAX cannot be
// named here.
Vec8_t* vec8_inplace_insert(Vec8_t* vec, std::int32_t index, const std::int8_t* bytes,
                            std::size_t n) noexcept {
    return inplace::insert(vec, index, bytes, n);
}

Vec8_t vec8_inplace_shrink_to_fit(Vec8_t* vec) noexcept {
    return inplace::shrink_to_fit(vec);
}

} // extern "C"
