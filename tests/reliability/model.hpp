// A reference model of both editions of the byte vector, written from the
// rules the headers document rather than from the library's code: for every
// operation it says what becomes of the record's fields, of each byte of its
// storage and of the result, including for hand-made records.
//
// The model also knows which calls are outside the library's contract: a
// hand-made record whose capacity claims more bytes than its storage really
// has cannot be protected by the library, so every operation first works out
// which bytes it would touch and answers "outside" (changing nothing) when
// they are not all there. The checks never hand such calls to the library.
#ifndef VEC8_TESTS_RELIABILITY_MODEL_HPP
#define VEC8_TESTS_RELIABILITY_MODEL_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vec8::model {

enum class Edition { inplace, copying };

// What the allocator does with a request of a given size.
enum class Grant { yes, no, outside };

struct Allocator {
    // Requests this large exceed every address space in use and always fail.
    static constexpr std::size_t impossible = std::size_t{1} << 62;
    // The checks hold every byte of a vector in the model too, so they never
    // let the library make a request between this and `impossible`.
    static constexpr std::size_t largest = std::size_t{1} << 20;
    // Set while the allocator is made to refuse every request (fault runs).
    bool refuse = false;

    Grant decide(std::size_t bytes) const {
        if (bytes >= impossible || refuse) {
            return Grant::no;
        }
        return bytes <= largest ? Grant::yes : Grant::outside;
    }
};

// The record's three fields as the model sees them: whether `arr` is null,
// `size` and `capacity`.
struct Fields {
    bool storage = false;
    std::size_t size = 0;
    std::size_t capacity = 0;

    friend bool operator==(const Fields&, const Fields&) = default;
};

// One vector: its fields and the bytes really allocated behind `arr`.
struct Vec {
    Fields fields;
    std::vector<std::int8_t> bytes;  // one entry per allocated byte
    std::vector<std::uint8_t> known; // 1 where the byte's value is determined
    // The positions an operation may have changed since the last look; the
    // checks compare these with the library's storage, then reset them.
    std::size_t dirty_from = 0;
    std::size_t dirty_to = 0;

    std::size_t real() const { return bytes.size(); }
    // Positions the accessors may read: the size, bounded by the capacity.
    std::size_t readable() const { return std::min(fields.size, fields.capacity); }

    void mark(std::size_t from, std::size_t to) {
        if (from >= to) {
            return;
        }
        if (dirty_from >= dirty_to) {
            dirty_from = from;
            dirty_to = to;
        } else {
            dirty_from = std::min(dirty_from, from);
            dirty_to = std::max(dirty_to, to);
        }
    }
    void store(std::size_t at, std::int8_t value) {
        bytes[at] = value;
        known[at] = 1;
        mark(at, at + 1);
    }
    void zero(std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            store(i, 0);
        }
    }
    // Fresh zero-filled storage of `bytes_wanted` bytes.
    void take_zeroed(std::size_t bytes_wanted) {
        bytes.assign(bytes_wanted, 0);
        known.assign(bytes_wanted, 1);
        fields.storage = true;
        mark(0, bytes_wanted);
    }
    // The storage resized as realloc does: the first bytes are kept, the new
    // ones hold unknown values.
    void resize_storage(std::size_t bytes_wanted) {
        bytes.resize(bytes_wanted, 0);
        known.resize(bytes_wanted, 0);
        mark(0, bytes_wanted);
    }
    void release() {
        bytes.clear();
        known.clear();
        fields.storage = false;
        dirty_from = dirty_to = 0;
    }
};

// A vector the model makes from its fields, with zero-filled storage when
// `storage` is set.
inline Vec make(Fields fields) {
    Vec vec;
    vec.fields = fields;
    if (fields.storage) {
        vec.take_zeroed(fields.capacity);
    }
    return vec;
}

// The least capacity of the series start, start * 2, start * 4, ... that
// holds `need` bytes; none when the series leaves size_t first.
inline std::optional<std::size_t> least_doubling(std::size_t start, std::size_t need) {
    for (std::size_t c = start; c != 0; c *= 2) {
        if (c >= need) {
            return c;
        }
        if (c > SIZE_MAX / 2) {
            break;
        }
    }
    return std::nullopt;
}

// The capacity a full vector grows to, holding at least `need` bytes: in
// place, a capacity of 0 starts over at 1024 and any other doubles; copying, a
// capacity below 4 starts over at 4 and any other doubles.
inline std::optional<std::size_t> grown(Edition edition, std::size_t capacity, std::size_t need) {
    const std::size_t restart = edition == Edition::inplace ? 1024 : 4;
    const bool starts_over = edition == Edition::inplace ? capacity == 0 : capacity < 4;
    if (starts_over) {
        return least_doubling(restart, need);
    }
    if (capacity > SIZE_MAX / 2) {
        return std::nullopt;
    }
    return least_doubling(capacity * 2, need);
}

// create(from). Outside the contract only when the request is of a size the
// checks never make.
inline std::optional<Vec> create(Edition edition, const Vec* from, const Allocator& alloc) {
    Fields f{false, 0, edition == Edition::inplace ? std::size_t{1024} : std::size_t{4}};
    if (from != nullptr) {
        const std::size_t from_size = from->fields.size;
        const bool sized = edition == Edition::inplace ? from_size > 0 : true;
        if (sized) {
            if (from_size == SIZE_MAX) {
                return make(Fields{});
            }
            f.size = from_size == 0 ? 0 : from_size + 1;
            // In place the capacity only grows from 1024 to hold the size;
            // copying, it is the growth step of from's capacity.
            const auto capacity = edition == Edition::inplace
                                      ? least_doubling(1024, f.size)
                                      : grown(edition, from->fields.capacity, f.size);
            if (!capacity) {
                return make(Fields{});
            }
            f.capacity = *capacity;
        }
    }
    switch (alloc.decide(f.capacity)) {
    case Grant::outside:
        return std::nullopt;
    case Grant::no:
        return make(f);
    case Grant::yes:
        f.storage = true;
        return make(f);
    }
    return std::nullopt;
}

// The outcome of an append: the fields of the caller's record afterwards, the
// fields of the returned record, and how the returned storage relates to the
// caller's.
struct Append {
    enum class Storage { same, fresh };
    Fields caller;
    Fields result;
    Storage storage = Storage::same;
};

// add_back(vec, value); `vec` becomes the vector to use from now on (in the
// copying edition, the returned one). None when outside the contract.
inline std::optional<Append> add_back(Edition edition, Vec* vec, std::int8_t value,
                                      const Allocator& alloc) {
    if (vec == nullptr) {
        return Append{Fields{}, Fields{}, Append::Storage::same};
    }
    Fields& f = vec->fields;
    const Fields before = f;
    const Append unchanged{before, before, Append::Storage::same};
    if (f.storage && f.size < f.capacity) {
        // Room left: one store at position size, in place, in both editions.
        if (f.size >= vec->real()) {
            return std::nullopt;
        }
        vec->store(f.size, value);
        ++f.size;
        return Append{f, f, Append::Storage::same};
    }
    // A full record needs a capacity that holds one more; a record without
    // storage but with room obtains storage of its own capacity.
    std::size_t capacity = f.capacity;
    if (f.size >= f.capacity) {
        if (f.size == SIZE_MAX) {
            return unchanged;
        }
        const auto next = grown(edition, f.capacity, f.size + 1);
        if (!next) {
            return unchanged;
        }
        capacity = *next;
    }
    const Grant grant = alloc.decide(capacity);
    if (grant == Grant::no) {
        return unchanged;
    }
    if (grant == Grant::outside) {
        return std::nullopt;
    }
    if (edition == Edition::inplace) {
        if (!f.storage) {
            vec->take_zeroed(capacity);
        } else {
            // Reallocation keeps the bytes the storage has; bytes the record
            // claims beyond its old capacity become 0. A storage smaller than
            // the capacity would hand realloc's unknown bytes to the caller.
            if (vec->real() < f.capacity) {
                return std::nullopt;
            }
            vec->resize_storage(capacity);
            if (f.size > f.capacity) {
                vec->zero(f.capacity, f.size);
            }
        }
        f.capacity = capacity;
        vec->store(f.size, value);
        ++f.size;
        return Append{f, f, Append::Storage::same};
    }
    // Copying: a new zero-filled block takes the bytes the old storage has
    // (the size, bounded by the capacity) and the value after them; the old
    // storage is released and the caller's record keeps its fields.
    const std::size_t kept = std::min(f.size, f.capacity);
    if (f.storage && kept > vec->real()) {
        return std::nullopt;
    }
    Vec next;
    next.take_zeroed(capacity);
    if (f.storage) {
        std::copy_n(vec->bytes.begin(), kept, next.bytes.begin());
        std::copy_n(vec->known.begin(), kept, next.known.begin());
    }
    next.fields = Fields{true, f.size, capacity};
    next.store(f.size, value);
    ++next.fields.size;
    const Append grew{before, next.fields, Append::Storage::fresh};
    *vec = std::move(next);
    return grew;
}

// Whether erase would remove something at all, and whether what it touches
// is there: none when outside the contract, else true when it removes.
inline bool removable(const Vec* vec) {
    return vec != nullptr && vec->fields.storage && vec->fields.size <= vec->fields.capacity;
}

// erase(vec, index): removes one element, the tail moves down one place and
// the vacated slot reads 0.
inline std::optional<bool> erase(Vec* vec, std::int32_t index) {
    if (!removable(vec) || index < 0 || static_cast<std::size_t>(index) >= vec->fields.size) {
        return false;
    }
    Fields& f = vec->fields;
    if (f.size > vec->real()) {
        return std::nullopt;
    }
    const auto at = static_cast<std::size_t>(index);
    for (std::size_t i = at; i + 1 < f.size; ++i) {
        vec->store(i, vec->bytes[i + 1]);
    }
    vec->store(f.size - 1, 0);
    --f.size;
    return true;
}

// erase(vec, start, end): removes [start, end); the vacated tail slots read 0.
inline std::optional<bool> erase(Vec* vec, std::int32_t start, std::int32_t end) {
    if (!removable(vec) || start < 0 || start >= end ||
        static_cast<std::size_t>(end) > vec->fields.size) {
        return false;
    }
    Fields& f = vec->fields;
    if (f.size > vec->real()) {
        return std::nullopt;
    }
    const auto first = static_cast<std::size_t>(start);
    const auto count = static_cast<std::size_t>(end) - first;
    for (std::size_t i = first; i + count < f.size; ++i) {
        vec->store(i, vec->bytes[i + count]);
    }
    vec->zero(f.size - count, f.size);
    f.size -= count;
    return true;
}

// clear(vec): the held bytes read 0 and the size is 0, unless the capacity is
// 0; without storage only the size is reset. A null address gives {null, 0, 0}.
inline std::optional<Fields> clear(Vec* vec) {
    if (vec == nullptr) {
        return Fields{};
    }
    Fields& f = vec->fields;
    if (f.capacity == 0) {
        return f;
    }
    if (f.storage) {
        if (vec->readable() > vec->real()) {
            return std::nullopt;
        }
        vec->zero(0, vec->readable());
    }
    f.size = 0;
    return f;
}

// destroy(vec): the storage goes, size and capacity stay.
inline void destroy(Vec* vec) {
    if (vec != nullptr) {
        vec->release();
    }
}

// The accessors. Each gives its code for a null address or storage, and reads
// only a position below both the size and the capacity.
inline std::optional<std::int8_t> read(const Vec& vec, std::int64_t position) {
    if (position < 0 || static_cast<std::uint64_t>(position) >= vec.readable()) {
        return std::int8_t{-4};
    }
    if (static_cast<std::uint64_t>(position) >= vec.real()) {
        return std::nullopt;
    }
    return vec.bytes[static_cast<std::size_t>(position)];
}

// The last position: the low 32 bits of the size, minus one, as a signed
// 32-bit value.
inline std::int32_t last_position(std::size_t size) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(size) - 1U);
}

inline std::optional<std::int8_t> at(const Vec* vec, std::int32_t index) {
    if (vec == nullptr) {
        return std::int8_t{-2};
    }
    if (!vec->fields.storage) {
        return std::int8_t{-3};
    }
    return read(*vec, index);
}

inline std::optional<std::int8_t> front(const Vec* vec) {
    if (vec == nullptr) {
        return std::int8_t{-2};
    }
    if (!vec->fields.storage) {
        return std::int8_t{-3};
    }
    return read(*vec, 0);
}

inline std::optional<std::int8_t> back(const Vec* vec) {
    if (vec == nullptr) {
        return std::int8_t{-1};
    }
    if (!vec->fields.storage) {
        return std::int8_t{-3};
    }
    return read(*vec, last_position(vec->fields.size));
}

inline std::int32_t begin(const Vec* vec) {
    return vec == nullptr || !vec->fields.storage || vec->fields.size == 0 ? -1 : 0;
}

inline std::int32_t end(const Vec* vec) {
    if (vec == nullptr || !vec->fields.storage || vec->fields.size == 0) {
        return -1;
    }
    return last_position(vec->fields.size);
}

inline std::int32_t empty(const Vec* vec) {
    return vec != nullptr && vec->fields.size > 0 ? 1 : 0;
}

} // namespace vec8::model

#endif // VEC8_TESTS_RELIABILITY_MODEL_HPP
