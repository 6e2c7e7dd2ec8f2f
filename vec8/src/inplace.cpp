// SPDX-License-Identifier: MIT
// In-place edition: growth by reallocation of the caller's own storage, and
// removal by index, by range and by clearing. The C functions of
// <vec8/vec8.h> that the C++ layer calls as well.
#include <vec8/vec8.h>

#include <cstddef>
#include <cstdint>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "blocks.hpp"
#include "growth.hpp"

namespace {

using vec8::storage::elem_t;

constexpr std::size_t initial_capacity = 1024;

// appendf formats a line into the stack first when the room is smaller.
constexpr std::size_t appendf_probe = 256;

// The result of an operation: the record afterwards and whether it did what
// was asked.
constexpr vec8_impl_outcome done(const Vec8_t& vec) noexcept {
    return vec8_impl_outcome{vec, 1};
}
constexpr vec8_impl_outcome refused(const Vec8_t& vec) noexcept {
    return vec8_impl_outcome{vec, 0};
}

// A capacity of 0 starts over at 1024; every other capacity doubles, a small
// or odd one too (reserve_exact's, an adopted block's, the drop-in vector's).
constexpr bool grown_capacity(std::size_t capacity, std::size_t need, std::size_t& out) noexcept {
    return vec8::growth::next_capacity(capacity, 1, initial_capacity, need, out);
}

// Records handed in by callers may break the rules the library keeps; the
// removals refuse those whose size claims more bytes than their storage has.
constexpr bool removable(const Vec8_t* vec) noexcept {
    return vec != nullptr && vec->arr != nullptr && vec->size <= vec->capacity;
}

// How make_room grows: to exactly `need` (reserve_exact) or by the sequence;
// a first block zero-filled, or (`raw_first`, append_fd's, whose bytes past
// the size a read overwrites) with only the elements a hand-made record
// claims zeroed; through `with` (null: the current allocator).
struct room_options {
    bool exact = false;
    bool raw_first = false;
    const vec8_allocator* with = nullptr;
};

// Gives `vec` storage for at least `need` elements, so that positions below
// `need` can be written. With storage and room enough, nothing happens.
// Otherwise the new capacity is `exact` when it is given (reserve_exact), else
// the least of the sequence, doubling from the current capacity, that holds
// `need`. Without storage (a failed create, a destroyed or hand-made record)
// it obtains zero-filled storage of the record's capacity, or of the new one
// if that is below `need`; nothing is kept, so no reallocation. The record
// changes only once the allocation succeeded: false means nothing changed.
bool make_room(Vec8_t& vec, std::size_t need, room_options how = {}) noexcept {
    if (vec.arr != nullptr && need <= vec.capacity) {
        return true;
    }
    std::size_t capacity = vec.capacity;
    if (need > capacity) {
        if (how.exact) {
            capacity = need;
        } else if (!grown_capacity(vec.capacity, need, capacity)) {
            return false;
        }
    }
    if (vec.arr == nullptr) {
        elem_t* block = how.raw_first ? vec8::storage::new_block(capacity, how.with)
                                      : vec8::storage::zeroed_block(capacity, how.with);
        if (block == nullptr) {
            return false;
        }
        if (how.raw_first) {
            std::memset(block, 0, std::min(vec.size, capacity));
        }
        vec.arr = block;
        vec.capacity = capacity;
        return true;
    }
    elem_t* block = vec8::storage::resized_block(vec.arr, vec.capacity, capacity, how.with);
    if (block == nullptr) {
        return false;
    }
    // A hand-made record may claim elements beyond its old storage; give them
    // a defined value now that they have storage.
    if (vec.size > vec.capacity) {
        const std::size_t claimed_end = vec.size < capacity ? vec.size : capacity;
        std::memset(block + vec.capacity, 0, claimed_end - vec.capacity);
    }
    vec.arr = block;
    vec.capacity = capacity;
    return true;
}

// The append of both forms, past the inline fast path of <vec8/vec8.h>: the n
// bytes at `bytes` after the elements, growing once to hold them (and the NUL
// after them, written, when `terminated`). n = 0 appends nothing, and with
// `terminated` still writes the NUL.
vec8_impl_outcome append_bytes(Vec8_t vec, const void* bytes, std::size_t n, bool terminated,
                               const vec8_allocator* with = nullptr) noexcept {
    const std::size_t extra = terminated ? 1 : 0;
    if (n == 0 && !terminated) {
        return done(vec);
    }
    if ((bytes == nullptr && n > 0) || !vec8::growth::fits(vec.size, n) ||
        !vec8::growth::fits(vec.size + n, extra)) {
        return refused(vec);
    }
    // A source inside the storage moves with it when the growth reallocates.
    const vec8::growth::Source source = vec8::growth::locate(vec, bytes);
    Vec8_t cur = vec;
    if (!make_room(cur, cur.size + n + extra, {.with = with})) {
        return refused(vec);
    }
    if (n > 0) {
        const void* from = source.inside ? cur.arr + source.offset : bytes;
        // memmove: a source inside the storage may run into the bytes written.
        std::memmove(cur.arr + cur.size, from, n);
    }
    cur.size += n;
    if (terminated) {
        cur.arr[cur.size] = 0;
    }
    return done(cur);
}

} // namespace

extern "C" {

std::int8_t* vec8_impl_inplace_new_storage(const Vec8_t* from, std::size_t* size,
                                           std::size_t* capacity) noexcept {
    *size = 0;
    *capacity = initial_capacity;
    if (from != nullptr && from->size > 0) {
        if (from->size == SIZE_MAX) {
            *capacity = 0;
            return nullptr;
        }
        *size = from->size + 1;
        // A size above 1024 gets a capacity that holds it.
        if (!grown_capacity(0, *size, *capacity)) {
            *size = 0;
            *capacity = 0;
            return nullptr;
        }
    }
    return vec8::storage::zeroed_block(*capacity);
}

vec8_impl_outcome vec8_impl_inplace_grow_for_one(Vec8_t vec) noexcept {
    if (vec.size == SIZE_MAX || !make_room(vec, vec.size + 1)) {
        return refused(vec);
    }
    return done(vec);
}

vec8_impl_outcome vec8_impl_inplace_append(Vec8_t vec, const void* bytes, std::size_t n) noexcept {
    return append_bytes(vec, bytes, n, false);
}

vec8_impl_outcome vec8_impl_inplace_append_terminated(Vec8_t vec, const void* bytes,
                                                      std::size_t n) noexcept {
    return append_bytes(vec, bytes, n, true);
}

vec8_impl_outcome vec8_impl_inplace_append_with(Vec8_t vec, const void* bytes, std::size_t n,
                                                int terminated,
                                                const vec8_allocator* with) noexcept {
    return append_bytes(vec, bytes, n, terminated != 0, with);
}

vec8_impl_outcome vec8_impl_inplace_reserve(Vec8_t vec, std::size_t n, int exact) noexcept {
    if (n == 0) {
        return done(vec);
    }
    Vec8_t cur = vec;
    if (!make_room(cur, n, {.exact = exact != 0})) {
        return refused(vec);
    }
    return done(cur);
}

int vec8_inplace_try_reserve_with(Vec8_t* vec, std::size_t n, const vec8_allocator* with) noexcept {
    if (vec == nullptr) {
        errno = EINVAL;
        return -1;
    }
    Vec8_t cur = *vec;
    if (n != 0 && !make_room(cur, n, {.with = with})) {
        errno = ENOMEM;
        return -1;
    }
    *vec = cur;
    return 0;
}

vec8_impl_outcome vec8_impl_inplace_resize(Vec8_t vec, std::size_t n) noexcept {
    if (n > vec.size) {
        Vec8_t cur = vec;
        if (!make_room(cur, n)) {
            return refused(vec);
        }
        // make_room zeroed any claimed bytes past the old storage.
        std::memset(cur.arr + cur.size, 0, n - cur.size);
        cur.size = n;
        return done(cur);
    }
    if (vec.arr != nullptr) {
        const std::size_t held = vec8_impl_readable(&vec);
        if (n < held) {
            std::memset(vec.arr + n, 0, held - n);
        }
    }
    vec.size = n;
    return done(vec);
}

vec8_impl_outcome vec8_impl_inplace_insert(Vec8_t vec, std::size_t index, const void* bytes,
                                           std::size_t n) noexcept {
    if (index > vec.size) {
        return refused(vec);
    }
    if (n == 0) {
        return done(vec);
    }
    if (bytes == nullptr || !vec8::growth::fits(vec.size, n)) {
        return refused(vec);
    }
    Vec8_t cur = vec;
    const vec8::growth::Source source = vec8::growth::locate(cur, bytes);
    if (!make_room(cur, cur.size + n)) {
        return refused(vec);
    }
    const std::size_t at = index;
    elem_t* const gap = cur.arr + at;
    const std::size_t tail = cur.size - at;
    if (!source.inside) {
        std::memmove(gap + n, gap, tail);
        std::memcpy(gap, bytes, n);
    } else {
        // The source is part of the storage, which the move of the tail would
        // change under it: append the bytes as they stand, then rotate them
        // into place. Rare, and it needs no second buffer.
        std::memmove(cur.arr + cur.size, cur.arr + source.offset, n);
        std::rotate(gap, cur.arr + cur.size, cur.arr + cur.size + n);
    }
    cur.size += n;
    return done(cur);
}

vec8_impl_outcome vec8_impl_inplace_shrink(Vec8_t vec) noexcept {
    std::size_t capacity = 0;
    if (!vec8::growth::shrunk_capacity(vec, initial_capacity, capacity)) {
        return done(vec);
    }
    elem_t* block = vec8::storage::resized_block(vec.arr, vec.capacity, capacity);
    if (block == nullptr) {
        return refused(vec);
    }
    vec.arr = block;
    vec.capacity = capacity;
    return done(vec);
}

Vec8_t vec8_inplace_shrink_to(Vec8_t* vec, std::size_t min_capacity) noexcept {
    return vec8_inplace_shrink_to_with(vec, min_capacity, nullptr);
}

Vec8_t vec8_inplace_shrink_to_with(Vec8_t* vec, std::size_t min_capacity,
                                   const vec8_allocator* with) noexcept {
    if (vec == nullptr) {
        return Vec8_t{nullptr, 0, 0};
    }
    const std::size_t capacity = std::max(vec->size, min_capacity);
    if (vec->arr == nullptr || capacity >= vec->capacity) {
        return *vec;
    }
    // A block of no bytes is no block: realloc(p, 0) may free p and return
    // null, which would read as a failure with p gone.
    if (capacity == 0) {
        vec8::storage::release_block(vec->arr, vec->capacity, with);
        *vec = Vec8_t{nullptr, 0, 0};
        return *vec;
    }
    elem_t* block = vec8::storage::resized_block(vec->arr, vec->capacity, capacity, with);
    if (block != nullptr) {
        vec->arr = block;
        vec->capacity = capacity;
    }
    return *vec;
}

char* vec8_inplace_detach_cstr(Vec8_t* vec, std::size_t* size) noexcept {
    return vec8_inplace_detach_cstr_with(vec, size, nullptr);
}

char* vec8_inplace_detach_cstr_with(Vec8_t* vec, std::size_t* size,
                                    const vec8_allocator* with) noexcept {
    if (vec == nullptr || vec->size == SIZE_MAX) {
        return nullptr;
    }
    const std::size_t held = vec->size;
    const std::size_t bytes = held + 1;
    elem_t* block = vec->arr;
    if (block == nullptr) {
        block = vec8::storage::zeroed_block(bytes, with);
    } else if (vec->capacity != bytes) {
        block = vec8::storage::resized_block(block, vec->capacity, bytes, with);
        // Elements a hand-made record claimed past its storage read 0.
        if (block != nullptr && vec->capacity < held) {
            std::memset(block + vec->capacity, 0, held - vec->capacity);
        }
    }
    if (block == nullptr) {
        return nullptr;
    }
    block[held] = 0;
    *vec = Vec8_t{nullptr, 0, 0};
    if (size != nullptr) {
        *size = held;
    }
    return reinterpret_cast<char*>(block);
}

vec8_impl_outcome vec8_impl_inplace_read_fd(Vec8_t vec, int fd, std::size_t limit) noexcept {
    // The count appended is returned as a ptrdiff_t.
    const std::size_t most = std::min<std::size_t>(limit, PTRDIFF_MAX);
    Vec8_t cur = vec;
    std::size_t got = 0;
    // A vector without room reads a little into a probe first, and grows only
    // for bytes that came: a source that ends just as the vector is full (or
    // is empty) costs no growth, which a refusing allocator would fail and a
    // file the size of the capacity would double.
    elem_t probe[256];
    while (got < most) {
        const bool room = cur.arr != nullptr && cur.size < cur.capacity;
        elem_t* const into = room ? cur.arr + cur.size : probe;
        const std::size_t space = room ? cur.capacity - cur.size : sizeof probe;
        const ssize_t read_now = read(fd, into, std::min(space, most - got));
        if (read_now == 0) {
            break;
        }
        if (read_now < 0) {
            if (errno == EINTR) {
                continue;
            }
            cur.size = vec.size;
            return refused(cur);
        }
        const auto n = static_cast<std::size_t>(read_now);
        if (!room) {
            // A first block without zeroing: the read's bytes go where calloc
            // would have written zeros.
            if (!vec8::growth::fits(cur.size, n) ||
                !make_room(cur, cur.size + n, {.raw_first = true})) {
                cur.size = vec.size;
                errno = ENOMEM;
                return refused(cur);
            }
            std::memcpy(cur.arr + cur.size, probe, n);
        }
        cur.size += n;
        got += n;
    }
    return done(cur);
}

std::ptrdiff_t vec8_inplace_append_fd(Vec8_t* vec, int fd, std::size_t limit) noexcept {
    if (vec == nullptr) {
        errno = EINVAL;
        return -1;
    }
    const std::size_t before = vec->size;
    const vec8_impl_outcome out = vec8_impl_inplace_read_fd(*vec, fd, limit);
    *vec = out.vec;
    if (out.done == 0) {
        return -1;
    }
    return static_cast<std::ptrdiff_t>(out.vec.size - before);
}

int vec8_inplace_try_erase(Vec8_t* vec, std::size_t index) noexcept {
    if (!removable(vec) || index >= vec->size) {
        errno = EINVAL;
        return -1;
    }
    std::memmove(vec->arr + index, vec->arr + index + 1, vec->size - index - 1);
    vec->arr[vec->size - 1] = 0;
    --vec->size;
    return 0;
}

int vec8_inplace_try_erase_range(Vec8_t* vec, std::size_t start, std::size_t end) noexcept {
    if (!removable(vec) || start >= end || end > vec->size) {
        errno = EINVAL;
        return -1;
    }
    const std::size_t count = end - start;
    std::memmove(vec->arr + start, vec->arr + end, vec->size - end);
    std::memset(vec->arr + vec->size - count, 0, count);
    vec->size -= count;
    return 0;
}

std::ptrdiff_t vec8_inplace_vappendf(Vec8_t* vec, const char* format, va_list args) noexcept {
    if (vec == nullptr || format == nullptr) {
        errno = EINVAL;
        return -1;
    }
    Vec8_t cur = *vec;
    std::size_t room = 0;
    char* const spare = reinterpret_cast<char*>(vec8_spare(&cur, &room));
    // A room below the probe's size formats into the probe instead: the C
    // library's vsnprintf runs two to three times slower when its output
    // does not fit (measured with glibc 2.36, perf/format_perf.cpp), and a
    // line that did not fit would then be formatted twice.
    char probe[appendf_probe];
    const bool direct = room >= sizeof probe;
    // The values are read a second time after a growth: from a copy.
    va_list again;
    va_copy(again, args);
    // The analyzer loses va_start of vec8_inplace_appendf across the call,
    // as x86-64's va_list is an array handed on as a pointer.
    char* const first = direct ? spare : probe;
    const std::size_t length = direct ? room : sizeof probe;
    // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized)
    const int formatted = std::vsnprintf(first, length, format, args);
    if (formatted < 0) {
        va_end(again);
        return -1; // errno as vsnprintf set it
    }
    const auto n = static_cast<std::size_t>(formatted);
    if (n >= room) {
        // n bytes and the NUL: the vector grows once to hold them.
        if (!vec8::growth::fits(cur.size, n + 1) || !make_room(cur, cur.size + n + 1)) {
            va_end(again);
            errno = ENOMEM;
            return -1;
        }
    }
    char* const into = reinterpret_cast<char*>(cur.arr + cur.size);
    if (!direct && n < sizeof probe) {
        std::memcpy(into, probe, n + 1);
    } else if (n >= room) {
        (void)std::vsnprintf(into, n + 1, format, again);
    }
    va_end(again);
    cur.size += n;
    *vec = cur;
    return static_cast<std::ptrdiff_t>(n);
}

std::ptrdiff_t vec8_inplace_appendf(Vec8_t* vec, const char* format, ...) noexcept {
    va_list args;
    va_start(args, format);
    const std::ptrdiff_t appended = vec8_inplace_vappendf(vec, format, args);
    va_end(args);
    return appended;
}

Vec8_t* vec8_inplace_erase(Vec8_t* vec, std::int32_t index) noexcept {
    if (index < 0 || vec8_inplace_try_erase(vec, static_cast<std::size_t>(index)) != 0) {
        return nullptr;
    }
    return vec;
}

Vec8_t* vec8_inplace_erase_range(Vec8_t* vec, std::int32_t start, std::int32_t end) noexcept {
    if (start < 0 || end < 0 ||
        vec8_inplace_try_erase_range(vec, static_cast<std::size_t>(start),
                                     static_cast<std::size_t>(end)) != 0) {
        return nullptr;
    }
    return vec;
}

Vec8_t vec8_inplace_clear(Vec8_t* vec) noexcept {
    if (vec == nullptr) {
        return Vec8_t{nullptr, 0, 0};
    }
    if (vec->capacity == 0) {
        return *vec;
    }
    if (vec->arr != nullptr) {
        std::memset(vec->arr, 0, vec8_impl_readable(vec));
    }
    vec->size = 0;
    return *vec;
}

} // extern "C"
