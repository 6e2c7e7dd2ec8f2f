// SPDX-License-Identifier: MIT
// The element accessors shared by both editions.
#include <vec8/vec8.hpp>

namespace vec8 {

namespace {

using detail::readable;

// The last position as the accessors define it: the low 32 bits of the size,
// minus one, in 32-bit signed arithmetic (computed unsigned so that a low half
// of 0x80000000 wraps instead of overflowing).
constexpr std::int32_t last_position(std::size_t size) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(size) - 1U);
}

// True when `position` names a held element inside the storage.
constexpr bool readable_at(const Vec8_t& vec, std::int64_t position) noexcept {
    return position >= 0 && static_cast<std::uint64_t>(position) < readable(vec);
}

} // namespace

elem_t at(const Vec8_t* vec, std::int32_t index) noexcept {
    if (vec == nullptr) {
        return -2;
    }
    if (vec->arr == nullptr) {
        return -3;
    }
    if (!readable_at(*vec, index)) {
        return -4;
    }
    return vec->arr[index];
}

elem_t front(const Vec8_t* vec) noexcept {
    if (vec == nullptr) {
        return -2;
    }
    if (vec->arr == nullptr) {
        return -3;
    }
    if (!readable_at(*vec, 0)) {
        return -4;
    }
    return vec->arr[0];
}

elem_t back(const Vec8_t* vec) noexcept {
    if (vec == nullptr) {
        return -1;
    }
    if (vec->arr == nullptr) {
        return -3;
    }
    const std::int64_t last = last_position(vec->size);
    if (!readable_at(*vec, last)) {
        return -4;
    }
    return vec->arr[last];
}

std::int32_t begin(const Vec8_t* vec) noexcept {
    if (vec == nullptr || vec->arr == nullptr || vec->size == 0) {
        return -1;
    }
    return 0;
}

std::int32_t end(const Vec8_t* vec) noexcept {
    if (vec == nullptr || vec->arr == nullptr || vec->size == 0) {
        return -1;
    }
    return last_position(vec->size);
}

std::int32_t empty(const Vec8_t* vec) noexcept {
    return vec != nullptr && vec->size > 0 ? 1 : 0;
}

} // namespace vec8
