// SPDX-License-Identifier: MIT
// The functions both editions share: the element accessors, and the handing
// of blocks across the library's boundary.
#include <vec8/vec8.h>

#include <cstddef>
#include <cstdint>

namespace {

// True when `position` names a held element inside the storage.
inline bool readable_at(const Vec8_t& vec, std::size_t position) noexcept {
    return position < vec8_readable(&vec);
}

} // namespace

extern "C" {

std::int8_t vec8_at(const Vec8_t* vec, std::int32_t index) noexcept {
    if (vec == nullptr) {
        return -2;
    }
    if (vec->arr == nullptr) {
        return -3;
    }
    if (index < 0 || !readable_at(*vec, static_cast<std::size_t>(index))) {
        return -4;
    }
    return vec->arr[index];
}

std::int8_t vec8_front(const Vec8_t* vec) noexcept {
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

std::int8_t vec8_back(const Vec8_t* vec) noexcept {
    if (vec == nullptr) {
        return -1;
    }
    if (vec->arr == nullptr) {
        return -3;
    }
    if (vec->size == 0 || !readable_at(*vec, vec->size - 1)) {
        return -4;
    }
    return vec->arr[vec->size - 1];
}

std::int32_t vec8_begin(const Vec8_t* vec) noexcept {
    if (vec == nullptr || vec->arr == nullptr || vec->size == 0) {
        return -1;
    }
    return 0;
}

std::int32_t vec8_end(const Vec8_t* vec) noexcept {
    if (vec == nullptr || vec->arr == nullptr || vec->size == 0) {
        return -1;
    }
    // A last position past INT32_MAX has no int32_t to name it.
    if (vec->size - 1 > static_cast<std::size_t>(INT32_MAX)) {
        return -1;
    }
    return static_cast<std::int32_t>(vec->size - 1);
}

std::int32_t vec8_empty(const Vec8_t* vec) noexcept {
    return vec != nullptr && vec->size > 0 ? 1 : 0;
}

Vec8_t vec8_adopt(void* block, std::size_t size, std::size_t capacity) noexcept {
    if (block == nullptr || size > capacity) {
        return Vec8_t{nullptr, 0, 0};
    }
    return Vec8_t{static_cast<std::int8_t*>(block), size, capacity};
}

void* vec8_detach(Vec8_t* vec) noexcept {
    if (vec == nullptr) {
        return nullptr;
    }
    void* const storage = vec->arr;
    *vec = Vec8_t{nullptr, 0, 0};
    return storage;
}

} // extern "C"
