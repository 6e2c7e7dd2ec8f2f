// SPDX-License-Identifier: MIT
// The functions both editions share: the element accessors, and the handing
// of blocks across the library's boundary.
#include <vec8/vec8.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include <climits>

#include <unistd.h>

namespace {

// True when `position` names a held element inside the storage.
inline bool readable_at(const Vec8_t& vec, std::size_t position) noexcept {
    return position < vec8_impl_readable(&vec);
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

std::ptrdiff_t vec8_write_fd_from(const Vec8_t* vec, int fd, std::size_t* offset) noexcept {
    if (vec == nullptr || offset == nullptr) {
        errno = EINVAL;
        return -1;
    }
    const std::size_t held = vec->arr == nullptr ? 0 : vec8_impl_readable(vec);
    if (*offset > held) {
        errno = EINVAL;
        return -1;
    }
    // The count is returned as a ptrdiff_t, and one write takes at most
    // SSIZE_MAX bytes.
    if (held - *offset > static_cast<std::size_t>(PTRDIFF_MAX)) {
        errno = EOVERFLOW;
        return -1;
    }
    const std::size_t first = *offset;
    while (*offset < held) {
        const std::size_t left = held - *offset;
        constexpr auto most = static_cast<std::size_t>(SSIZE_MAX);
        const ssize_t wrote = write(fd, vec->arr + *offset, left < most ? left : most);
        if (wrote < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (wrote == 0) {
            // A write of at least one byte that writes none: no progress to
            // wait for.
            errno = EIO;
            return -1;
        }
        *offset += static_cast<std::size_t>(wrote);
    }
    return static_cast<std::ptrdiff_t>(*offset - first);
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
