// SPDX-License-Identifier: MIT
// The C++ loops of memory_perf.cpp (see memory_loops.hpp), in a translation
// unit of their own: the caller's container is out of sight here.
#include "memory_loops.hpp"

#include <cstring>
#include <type_traits>

namespace vec8::perf::memory {

namespace {

// An output adapter over a container of bytes: put is push_back, write an
// insert at the end (the buffer: append).
template <class V> class adapter final : public output {
public:
    // Binds to the caller's container without copying it, so that container must outlive the
    // adapter.
    explicit adapter(V& v) : v_(v) {}
    void put(std::uint8_t byte) override {
        v_.push_back(static_cast<typename V::value_type>(byte));
    }
    void write(const std::uint8_t* bytes, std::size_t n) override {
        if constexpr (std::is_same_v<V, vec8_buffer>) {
            (void)v_.append(bytes, n);
        } else {
            // For std::vector the source range must not point into the vector itself, since growth
            // would invalidate it in mid-insert.
            v_.insert(v_.end(), bytes, bytes + n);
        }
    }

private:
    V& v_;
};

template <class V> void push_all(V& v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        v.push_back(static_cast<typename V::value_type>(i));
    }
}

// After the loop `*at` holds n - 1; with n of 0 it is left untouched.
template <class V> void push_counted(V& v, std::size_t* at, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        v.push_back(static_cast<typename V::value_type>(i));
        *at = i;
    }
}

template <class V>
void resize_all(V& v, const std::uint8_t* from, const std::uint8_t* lengths, std::size_t items) {
    for (std::size_t i = 0; i < items; ++i) {
        const std::size_t n = lengths[i & 255];
        // The old size must be read before the resize, as it is where the payload starts: with old
        // 10 and n 5, the size becomes 15 and bytes 10 to 14 are filled.
        const std::size_t old = v.size();
        v.resize(old + n);
        // data() is taken after the resize, which may move the storage if the capacity runs out.
        std::memcpy(v.data() + old, from + (i & 63), n);
    }
}

} // namespace

std::unique_ptr<output> adapter_of(std_vector& v) {
    return std::make_unique<adapter<std_vector>>(v);
}
std::unique_ptr<output> adapter_of(vec8_vector& v) {
    return std::make_unique<adapter<vec8_vector>>(v);
}
std::unique_ptr<output> adapter_of(vec8_buffer& v) {
    return std::make_unique<adapter<vec8_buffer>>(v);
}

void fill_ref(std_vector& v, std::size_t n) {
    push_all(v, n);
}
void fill_ref(vec8_vector& v, std::size_t n) {
    push_all(v, n);
}
void fill_ref(vec8_buffer& v, std::size_t n) {
    push_all(v, n);
}
void fill_counted(std_vector& v, std::size_t* at, std::size_t n) {
    push_counted(v, at, n);
}
void fill_counted(vec8_vector& v, std::size_t* at, std::size_t n) {
    push_counted(v, at, n);
}
void fill_counted(vec8_buffer& v, std::size_t* at, std::size_t n) {
    push_counted(v, at, n);
}

void serialize(output& out, const std::uint8_t* from, const std::uint8_t* lengths,
               std::size_t items) {
    for (std::size_t i = 0; i < items; ++i) {
        const std::size_t n = lengths[i & 255];
        // The length sits in the low six bits under a fixed 0x40, so 5 gives 0x45 and 23 gives
        // 0x57; a length of 64 or more would run into that bit.
        out.put(static_cast<std::uint8_t>(0x40 | n));
        // The start cycles through 0 to 63, so `from` must hold 63 bytes plus the longest length:
        // 86 for lengths up to 23.
        out.write(from + (i & 63), n);
    }
}

// `items` counts payloads, not bytes: the vector grows by the sum of the lengths used, and
// `lengths` needs 256 entries once items reaches 256.
void fill_resized(std_vector& v, const std::uint8_t* from, const std::uint8_t* lengths,
                  std::size_t items) {
    resize_all(v, from, lengths, items);
}
void fill_resized(vec8_vector& v, const std::uint8_t* from, const std::uint8_t* lengths,
                  std::size_t items) {
    resize_all(v, from, lengths, items);
}

} // namespace vec8::perf::memory
