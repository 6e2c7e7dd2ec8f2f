// In-place edition: growth by reallocation of the caller's own storage, and
// removal by index, by range and by clearing.
#include <vec8/inplace.hpp>

#include <cstdlib>
#include <cstring>

#include "growth.hpp"

namespace vec8::inplace {

namespace {

constexpr std::size_t initial_capacity = 1024;

// A capacity of 0 starts over at 1024; every other capacity doubles.
constexpr bool grown_capacity(std::size_t capacity, std::size_t need, std::size_t& out) noexcept {
    return growth::next_capacity(capacity, 1, initial_capacity, need, out);
}

// Records handed in by callers may break the rules the library keeps; the
// removals refuse those whose size claims more bytes than their storage has.
constexpr bool removable(const Vec8_t* vec) noexcept {
    return vec != nullptr && vec->arr != nullptr && vec->size <= vec->capacity;
}

} // namespace

namespace detail {

elem_t* create_storage(const Vec8_t* from, std::size_t& size, std::size_t& capacity) noexcept {
    size = 0;
    capacity = initial_capacity;
    if (from != nullptr && from->size > 0) {
        if (from->size == SIZE_MAX) {
            capacity = 0;
            return nullptr;
        }
        size = from->size + 1;
        // A size above 1024 gets a capacity that holds it.
        while (capacity < size) {
            if (capacity > SIZE_MAX / 2) {
                size = 0;
                capacity = 0;
                return nullptr;
            }
            capacity *= 2;
        }
    }
    auto* block = static_cast<elem_t*>(std::calloc(capacity, 1));
    growth::advise_huge_pages(block, capacity);
    return block;
}

Vec8_t add_back_slow(Vec8_t vec, elem_t value) noexcept {
    if (vec.arr == nullptr) {
        // No storage yet (a failed create, a destroyed or hand-made record):
        // obtain zero-filled storage of the record's capacity, grown if it
        // cannot take the new element. Nothing is kept, so calloc, not realloc.
        std::size_t capacity = vec.capacity;
        if (vec.size >= capacity &&
            (vec.size == SIZE_MAX || !grown_capacity(capacity, vec.size + 1, capacity))) {
            return vec;
        }
        auto* block = static_cast<elem_t*>(std::calloc(capacity, 1));
        if (block == nullptr) {
            return vec;
        }
        growth::advise_huge_pages(block, capacity);
        vec.arr = block;
        vec.capacity = capacity;
    } else if (vec.size >= vec.capacity) {
        // Full: double. The record is updated only once realloc succeeded, so
        // a failure leaves the old block in place and the vector unchanged.
        std::size_t capacity = 0;
        if (vec.size == SIZE_MAX || !grown_capacity(vec.capacity, vec.size + 1, capacity)) {
            return vec;
        }
        auto* block = static_cast<elem_t*>(std::realloc(vec.arr, capacity));
        if (block == nullptr) {
            return vec;
        }
        growth::advise_huge_pages(block, capacity);
        // A hand-made record may claim elements beyond its old storage; give
        // them a defined value now that they have storage.
        if (vec.size > vec.capacity) {
            std::memset(block + vec.capacity, 0, vec.size - vec.capacity);
        }
        vec.arr = block;
        vec.capacity = capacity;
    }
    vec.arr[vec.size] = value;
    ++vec.size;
    return vec;
}

} // namespace detail

Vec8_t* erase(Vec8_t* vec, std::int32_t index) noexcept {
    if (!removable(vec) || index < 0 || static_cast<std::size_t>(index) >= vec->size) {
        return nullptr;
    }
    const auto at = static_cast<std::size_t>(index);
    std::memmove(vec->arr + at, vec->arr + at + 1, vec->size - at - 1);
    vec->arr[vec->size - 1] = 0;
    --vec->size;
    return vec;
}

Vec8_t* erase(Vec8_t* vec, std::int32_t start, std::int32_t end) noexcept {
    if (!removable(vec) || start < 0 || start >= end || static_cast<std::size_t>(end) > vec->size) {
        return nullptr;
    }
    const auto first = static_cast<std::size_t>(start);
    const auto last = static_cast<std::size_t>(end);
    const std::size_t count = last - first;
    std::memmove(vec->arr + first, vec->arr + last, vec->size - last);
    std::memset(vec->arr + vec->size - count, 0, count);
    vec->size -= count;
    return vec;
}

Vec8_t clear(Vec8_t* vec) noexcept {
    if (vec == nullptr) {
        return Vec8_t{nullptr, 0, 0};
    }
    if (vec->capacity == 0) {
        return *vec;
    }
    if (vec->arr != nullptr) {
        std::memset(vec->arr, 0, vec->size < vec->capacity ? vec->size : vec->capacity);
    }
    vec->size = 0;
    return *vec;
}

} // namespace vec8::inplace
