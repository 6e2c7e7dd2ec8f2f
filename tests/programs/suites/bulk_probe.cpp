// SPDX-License-Identifier: MIT
// A fixed script of the bulk operations on both editions (in place, and the
// silent form of the copying edition), for the allocation fault sweeps. After
// every step the vector must be either fully updated (elements, size,
// capacity) or, when the step needed an allocation, exactly as it was:
// storage, size, capacity and every byte. One line per step, then a final
// line; a step that is neither ends the run through a failed assertion.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <unistd.h>

#include <support/live_assert.hpp>
#include <vec8/copying.hpp>
#include <vec8/inplace.hpp>

namespace {

using vec8::elem_t;
using vec8::Vec8_t;
using Bytes = std::vector<elem_t>;

// An edition's growth rule: a capacity below `small` starts over at
// `initial`, any other doubles, until the need is met.
struct Growth {
    std::size_t small, initial;
};
constexpr Growth inplace_growth{1, 1024};
constexpr Growth copying_growth{4, 4};

// The capacity a vector has after an operation that needs room for `need`
// elements, and whether it must allocate to get there.
std::size_t capacity_for(const Vec8_t& vec, std::size_t need, Growth growth, bool& allocates) {
    allocates = vec.arr == nullptr || need > vec.capacity;
    if (need <= vec.capacity) {
        return vec.capacity;
    }
    std::size_t capacity = vec.capacity < growth.small ? growth.initial : vec.capacity * 2;
    while (capacity < need) {
        capacity *= 2;
    }
    return capacity;
}

// The least capacity of the sequence that holds `size`.
std::size_t fitted(std::size_t size, Growth growth) {
    std::size_t capacity = growth.initial;
    while (capacity < size) {
        capacity *= 2;
    }
    return capacity;
}

Bytes counting(std::size_t n) {
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<elem_t>(i * 7 % 251);
    }
    return bytes;
}

Bytes held(const Vec8_t& vec) {
    if (vec.arr == nullptr) {
        return {};
    }
    return Bytes(vec.arr, vec.arr + (vec.size < vec.capacity ? vec.size : vec.capacity));
}

// The capacity reserve_exact(n) leaves: n when it exceeds the capacity, and
// whether it must allocate (also for a record without storage).
std::size_t exact_for(const Vec8_t& vec, std::size_t n, bool& allocates) {
    allocates = n > 0 && (vec.arr == nullptr || n > vec.capacity);
    return n > 0 && n > vec.capacity ? n : vec.capacity;
}

// A record and every byte of its storage, taken before a step.
struct Before {
    Vec8_t record;
    Bytes storage;

    explicit Before(const Vec8_t& vec) : record(vec) {
        if (vec.arr != nullptr) {
            storage.assign(vec.arr, vec.arr + vec.capacity);
        }
    }

    bool same_as(const Vec8_t& vec) const {
        return vec.arr == record.arr && vec.size == record.size &&
               vec.capacity == record.capacity &&
               (vec.arr == nullptr || std::memcmp(vec.arr, storage.data(), storage.size()) == 0);
    }
};

// What a step must leave when it succeeds.
struct Want {
    Bytes elements;
    std::size_t capacity;
    bool allocates;
};

int steps = 0;

// Checks the vector after a step and prints its line; true when the step
// took effect.
bool settle(const char* edition, const char* what, const Before& before, const Vec8_t& after,
            const Want& want) {
    ++steps;
    const bool storage_expected = before.record.arr != nullptr || want.allocates;
    const bool updated = after.size == want.elements.size() && after.capacity == want.capacity &&
                         (after.arr != nullptr || !storage_expected) &&
                         held(after) == want.elements;
    if (updated) {
        std::printf("%s %2d %s: done, size %zu, capacity %zu\n", edition, steps, what, after.size,
                    after.capacity);
        return true;
    }
    // Only a step that needed an allocation may fail, and then changes nothing.
    assert(want.allocates);
    assert(before.same_as(after));
    std::printf("%s %2d %s: unchanged\n", edition, steps, what);
    return false;
}

// Where `count` of the vector's own elements from `offset` on start, and how
// many there are (fewer when an earlier step could not grow the vector).
struct Own {
    const elem_t* bytes;
    std::size_t n;
};
Own own(const Vec8_t& vec, std::size_t offset, std::size_t count) {
    if (vec.arr == nullptr || vec.size <= offset) {
        return {nullptr, 0};
    }
    return {vec.arr + offset, std::min(count, vec.size - offset)};
}

Bytes joined(Bytes head, const Bytes& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// ---- In place ------------------------------------------------------------

namespace ip = vec8::inplace;

void inplace_append(Vec8_t& vec, const char* what, const elem_t* bytes, std::size_t n) {
    const Before before(vec);
    const Bytes added = bytes == nullptr ? Bytes{} : Bytes(bytes, bytes + n);
    Want want{held(vec), vec.capacity, false};
    if (n > 0 && bytes != nullptr) {
        want.capacity = capacity_for(vec, vec.size + n, inplace_growth, want.allocates);
        want.elements = joined(want.elements, added);
    }
    const Vec8_t result = ip::append(&vec, bytes, n);
    assert(result.arr == vec.arr && result.size == vec.size && result.capacity == vec.capacity);
    settle("in place", what, before, vec, want);
}

void inplace_reserve(Vec8_t& vec, const char* what, std::size_t n) {
    const Before before(vec);
    Want want{held(vec), vec.capacity, false};
    if (n > 0) {
        want.capacity = capacity_for(vec, n, inplace_growth, want.allocates);
    }
    (void)ip::reserve(&vec, n);
    settle("in place", what, before, vec, want);
}

void inplace_reserve_exact(Vec8_t& vec, const char* what, std::size_t n) {
    const Before before(vec);
    Want want{held(vec), vec.capacity, false};
    want.capacity = exact_for(vec, n, want.allocates);
    (void)ip::reserve_exact(&vec, n);
    settle("in place", what, before, vec, want);
}

// append_fd from a pipe holding the first `n` bytes of `data`: all of them
// appended, or, when a growth failed, -1 with ENOMEM and the elements as they
// were (the capacity may have grown, and bytes past the size may have been
// read into).
void inplace_append_fd(Vec8_t& vec, const char* what, const Bytes& data, std::size_t n) {
    int ends[2] = {-1, -1};
    const bool piped = pipe(ends) == 0;
    assert(piped);
    const bool filled = write(ends[1], data.data(), n) == static_cast<ssize_t>(n);
    assert(filled);
    close(ends[1]);
    const Bytes elements = held(vec);
    errno = 0;
    const std::ptrdiff_t got = ip::append_fd(&vec, ends[0], SIZE_MAX);
    close(ends[0]);
    ++steps;
    if (got < 0) {
        assert(errno == ENOMEM);
        assert(vec.size == elements.size() && held(vec) == elements);
        std::printf("in place %2d %s: elements unchanged\n", steps, what);
        return;
    }
    assert(static_cast<std::size_t>(got) == n);
    assert(held(vec) == joined(elements, Bytes(data.begin(), data.begin() + n)));
    std::printf("in place %2d %s: done, size %zu, capacity %zu\n", steps, what, vec.size,
                vec.capacity);
}

void inplace_resize(Vec8_t& vec, const char* what, std::size_t n) {
    const Before before(vec);
    const std::size_t old_size = vec.size;
    Want want{held(vec), vec.capacity, false};
    if (n > vec.size) {
        want.capacity = capacity_for(vec, n, inplace_growth, want.allocates);
    }
    want.elements.resize(n, 0);
    (void)ip::resize(&vec, n);
    if (settle("in place", what, before, vec, want) && vec.arr != nullptr) {
        // Vacated slots read 0.
        for (std::size_t i = n; i < old_size && i < vec.capacity; ++i) {
            assert(vec.arr[i] == 0);
        }
    }
}

void inplace_insert(Vec8_t& vec, const char* what, std::int32_t index, const elem_t* bytes,
                    std::size_t n) {
    const Before before(vec);
    const bool valid = index >= 0 && static_cast<std::size_t>(index) <= vec.size;
    const bool effective = valid && n > 0 && bytes != nullptr;
    Want want{held(vec), vec.capacity, false};
    if (effective) {
        const Bytes added(bytes, bytes + n);
        want.capacity = capacity_for(vec, vec.size + n, inplace_growth, want.allocates);
        want.elements.insert(want.elements.begin() + index, added.begin(), added.end());
    }
    const Vec8_t* const result = ip::insert(&vec, index, bytes, n);
    const bool done = settle("in place", what, before, vec, want);
    const bool accepted = valid && (n == 0 || (bytes != nullptr && done));
    assert((result == &vec) == accepted);
}

void inplace_shrink(Vec8_t& vec, const char* what) {
    const Before before(vec);
    Want want{held(vec), vec.capacity, false};
    const std::size_t target = fitted(vec.size, inplace_growth);
    if (vec.arr != nullptr && target < vec.capacity) {
        want.capacity = target;
        want.allocates = true;
    }
    (void)ip::shrink_to_fit(&vec);
    settle("in place", what, before, vec, want);
}

void inplace_script() {
    const Bytes data = counting(5000);
    Vec8_t vec = ip::create(nullptr);
    std::printf("in place  0 create: %s\n", vec.arr != nullptr ? "storage" : "no storage");
    inplace_append(vec, "append 3000", data.data(), 3000);
    inplace_append(vec, "append its own bytes", vec.arr, vec.size);
    inplace_append(vec, "append 0", nullptr, 0);
    inplace_append(vec, "append null bytes (refused)", nullptr, 5);
    inplace_reserve(vec, "reserve 20000", 20000);
    inplace_reserve(vec, "reserve 100", 100);
    inplace_resize(vec, "resize to 40000", 40000);
    inplace_resize(vec, "resize to 100", 100);
    inplace_shrink(vec, "shrink_to_fit");
    inplace_append(vec, "append 1000", data.data(), 1000);
    const Own straddling = own(vec, 10, 1000);
    inplace_insert(vec, "insert own bytes, straddling",
                   static_cast<std::int32_t>(std::min<std::size_t>(500, vec.size)),
                   straddling.bytes, straddling.n);
    inplace_insert(vec, "insert 3 at the front", 0, data.data(), 3);
    inplace_insert(vec, "insert past the size (refused)", 1 << 30, data.data(), 3);
    inplace_insert(vec, "insert 0", 7, nullptr, 0);
    inplace_append(vec, "append 4000", data.data(), 4000);
    inplace_shrink(vec, "shrink_to_fit, nothing to give");
    ip::destroy(&vec);

    Vec8_t none{nullptr, 0, 0};
    inplace_append(none, "append 10 to a record without storage", data.data(), 10);
    ip::destroy(&none);
    none = Vec8_t{nullptr, 0, 3000};
    inplace_reserve(none, "reserve 10 on null storage of 3000", 10);
    ip::destroy(&none);
    none = Vec8_t{nullptr, 0, 0};
    inplace_resize(none, "resize a record without storage to 5", 5);
    ip::destroy(&none);
    none = Vec8_t{nullptr, 0, 0};
    inplace_insert(none, "insert into a record without storage", 0, data.data(), 20);
    ip::destroy(&none);

    none = Vec8_t{nullptr, 0, 0};
    inplace_reserve_exact(none, "reserve_exact 3000 on a record without storage", 3000);
    inplace_reserve_exact(none, "reserve_exact 100", 100);
    inplace_append(none, "append 3500", data.data(), 3500);
    inplace_append_fd(none, "append_fd of 4000 bytes", data, 4000);
    inplace_append_fd(none, "append_fd of nothing", data, 0);
    ip::destroy(&none);
}

// ---- Copying -------------------------------------------------------------

namespace cp = vec8::copying;

// Settles a copying step: the returned record is the vector from now on.
// When the step allocated, the caller's record must be unchanged if it failed
// (its storage is released if it succeeded).
void copying_settle(Vec8_t& vec, const char* what, const Before& before, const Vec8_t& result,
                    const Want& want) {
    const bool done = settle("copying ", what, before, result, want);
    if (!done) {
        assert(before.same_as(vec));
    } else if (want.allocates) {
        assert(result.arr != before.record.arr);
    }
    vec = result;
}

void copying_append(Vec8_t& vec, const char* what, const elem_t* bytes, std::size_t n) {
    const Before before(vec);
    Want want{held(vec), vec.capacity, false};
    if (n > 0 && bytes != nullptr) {
        want.capacity = capacity_for(vec, vec.size + n, copying_growth, want.allocates);
        want.elements = joined(want.elements, Bytes(bytes, bytes + n));
    }
    const Vec8_t result = cp::append(&vec, bytes, n);
    copying_settle(vec, what, before, result, want);
}

void copying_reserve(Vec8_t& vec, const char* what, std::size_t n) {
    const Before before(vec);
    Want want{held(vec), vec.capacity, false};
    if (n > 0) {
        want.capacity = capacity_for(vec, n, copying_growth, want.allocates);
    }
    const Vec8_t result = cp::reserve(&vec, n);
    copying_settle(vec, what, before, result, want);
}

void copying_reserve_exact(Vec8_t& vec, const char* what, std::size_t n) {
    const Before before(vec);
    Want want{held(vec), vec.capacity, false};
    want.capacity = exact_for(vec, n, want.allocates);
    const Vec8_t result = cp::reserve_exact(&vec, n);
    copying_settle(vec, what, before, result, want);
}

void copying_shrink(Vec8_t& vec, const char* what) {
    const Before before(vec);
    Want want{held(vec), vec.capacity, false};
    const std::size_t target = fitted(vec.size, copying_growth);
    if (vec.arr != nullptr && target < vec.capacity) {
        want.capacity = target;
        want.allocates = true;
    }
    const Vec8_t result = cp::shrink_to_fit(&vec);
    copying_settle(vec, what, before, result, want);
}

void copying_script() {
    const Bytes data = counting(5000);
    Vec8_t vec = cp::create(nullptr);
    std::printf("copying   0 create: %s\n", vec.arr != nullptr ? "storage" : "no storage");
    copying_append(vec, "append 3", data.data(), 3);
    copying_append(vec, "append 3000", data.data(), 3000);
    copying_append(vec, "append its own bytes", vec.arr, vec.size);
    copying_append(vec, "append 0", nullptr, 0);
    copying_append(vec, "append null bytes (refused)", nullptr, 5);
    copying_reserve(vec, "reserve 20000", 20000);
    copying_reserve(vec, "reserve 100", 100);
    copying_shrink(vec, "shrink_to_fit");
    const Own middle = own(vec, 100, 3000);
    copying_append(vec, "append own bytes from the middle", middle.bytes, middle.n);
    copying_shrink(vec, "shrink_to_fit, nothing to give");
    cp::destroy(&vec);

    Vec8_t none{nullptr, 0, 0};
    copying_append(none, "append 10 to a record without storage", data.data(), 10);
    cp::destroy(&none);
    none = Vec8_t{nullptr, 0, 10};
    copying_reserve(none, "reserve 5 on null storage of 10", 5);
    copying_reserve_exact(none, "reserve_exact 300", 300);
    copying_append(none, "append 301", data.data(), 301);
    cp::destroy(&none);
}

} // namespace

int main() {
    support::keep_lines_on_abort();
    inplace_script();
    steps = 0;
    copying_script();
    std::printf("bulk probe: all steps checked\n");
    return 0;
}
