// SPDX-License-Identifier: MIT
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
#include <cerrno>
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
    // Set while the allocator in use has no reallocate: an in-place growth
    // then copies the bytes of the old capacity itself, so a record whose
    // storage is smaller than that is outside the contract.
    bool copies_capacity = false;
    // The requests decided since the checks last reset it: the allocations
    // the library must attempt, no more and no fewer.
    mutable unsigned asked = 0;

    Grant decide(std::size_t bytes) const {
        ++asked;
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
    // Byte `from` copied to `to`, known only if the original was.
    void copy(std::size_t to, std::size_t from) {
        bytes[to] = bytes[from];
        known[to] = known[from];
        mark(to, to + 1);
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
    // Fresh storage of `bytes_wanted` bytes not zero-filled, but for the
    // first `zeroed` (append_fd's first block: the elements a record claims).
    void take_unzeroed(std::size_t bytes_wanted, std::size_t zeroed) {
        take_zeroed(bytes_wanted);
        std::fill(known.begin() + static_cast<std::ptrdiff_t>(std::min(zeroed, bytes_wanted)),
                  known.end(), 0);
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
    // Set when the call changed nothing though it was asked to: a refusal,
    // or a growth that failed.
    bool refused = false;
};

// How a call that needs `need` positions gets them, for a record that has or
// lacks storage: the capacity it ends with, or none when the growth cannot be
// made (the capacity would not fit in size_t). A record with storage and room
// keeps its capacity; one without storage obtains storage of its capacity
// when that holds `need`, else grows.
inline std::optional<std::size_t> room_for(Edition edition, const Fields& f, std::size_t need) {
    if (need <= f.capacity) {
        return f.capacity;
    }
    return grown(edition, f.capacity, need);
}

// Whether the library may move the storage of `vec` to `capacity` bytes: in
// place, without the allocator's reallocate, it copies the first
// min(old capacity, new) bytes itself, which must all be there.
inline bool regrowable(Edition edition, const Vec& vec, std::size_t capacity,
                       const Allocator& alloc) {
    return edition != Edition::inplace || !vec.fields.storage || !alloc.copies_capacity ||
           vec.real() >= std::min(vec.fields.capacity, capacity);
}

// The storage of `vec` made to hold `capacity` positions, in place or in a new
// record; the caller's record keeps its fields in the copying edition. Bytes
// the record claims past its old capacity and below its size read 0 when
// `claimed_zero` is set. None when the old bytes to keep are not all there.
// Runs only after the allocation was granted.
inline std::optional<Append> regrow(Edition edition, Vec* vec, std::size_t capacity,
                                    bool claimed_zero, const Allocator& alloc) {
    Fields& f = vec->fields;
    const Fields before = f;
    if (edition == Edition::inplace) {
        if (!f.storage) {
            vec->take_zeroed(capacity);
        } else {
            // realloc keeps the bytes the block really has; the rest are
            // whatever it hands back. Without reallocate the library copies
            // only the old capacity's bytes into the new block.
            const std::size_t had = vec->real();
            vec->resize_storage(capacity);
            if (alloc.copies_capacity && had > f.capacity) {
                std::fill(vec->known.begin() + static_cast<std::ptrdiff_t>(f.capacity),
                          vec->known.begin() + static_cast<std::ptrdiff_t>(std::min(had, capacity)),
                          0);
            }
            if (f.size > f.capacity) {
                // Positions the size claimed past the old capacity: 0, or
                // left to the call (when their value is not promised).
                const std::size_t to = std::min(f.size, capacity);
                if (claimed_zero) {
                    vec->zero(f.capacity, to);
                } else {
                    std::fill(vec->known.begin() + static_cast<std::ptrdiff_t>(f.capacity),
                              vec->known.begin() + static_cast<std::ptrdiff_t>(to), 0);
                }
            }
        }
        f.capacity = capacity;
        return Append{f, f, Append::Storage::same};
    }
    // Copying: a zeroed block, the held bytes copied into it, the old released.
    const std::size_t kept = std::min({f.size, f.capacity, capacity});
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
    *vec = std::move(next);
    return Append{before, vec->fields, Append::Storage::fresh};
}

// add_back(vec, value); `vec` becomes the vector to use from now on (in the
// copying edition, the returned one). None when outside the contract.
inline std::optional<Append> add_back(Edition edition, Vec* vec, std::int8_t value,
                                      const Allocator& alloc) {
    if (vec == nullptr) {
        return Append{Fields{}, Fields{}, Append::Storage::same};
    }
    Fields& f = vec->fields;
    const Fields before = f;
    const Append unchanged{before, before, Append::Storage::same, true};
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
    const auto next = f.size == SIZE_MAX ? std::nullopt : room_for(edition, f, f.size + 1);
    if (!next) {
        return unchanged;
    }
    const std::size_t capacity = *next;
    const Grant grant = alloc.decide(capacity);
    if (grant == Grant::no) {
        return unchanged;
    }
    if (grant == Grant::outside || !regrowable(edition, *vec, capacity, alloc)) {
        return std::nullopt;
    }
    // In place, a storage smaller than the capacity would hand realloc's
    // unknown bytes to the caller.
    if (edition == Edition::inplace && f.storage && vec->real() < f.capacity) {
        return std::nullopt;
    }
    // The growth every operation makes (bytes claimed past the old capacity
    // read 0), then the value at position size of the vector to use.
    auto grew = regrow(edition, vec, capacity, true, alloc);
    if (!grew) {
        return std::nullopt;
    }
    vec->store(vec->fields.size, value);
    ++vec->fields.size;
    grew->result = vec->fields;
    if (edition == Edition::inplace) {
        grew->caller = vec->fields;
    }
    return grew;
}

// Whether erase would remove something at all, and whether what it touches
// is there: none when outside the contract, else true when it removes.
inline bool removable(const Vec* vec) {
    return vec != nullptr && vec->fields.storage && vec->fields.size <= vec->fields.capacity;
}

// erase(vec, index): removes one element, the tail moves down one place and
// the vacated slot reads 0.
inline std::optional<bool> erase(Vec* vec, std::size_t index) {
    if (!removable(vec) || index >= vec->fields.size) {
        return false;
    }
    Fields& f = vec->fields;
    if (f.size > vec->real()) {
        return std::nullopt;
    }
    const std::size_t at = index;
    for (std::size_t i = at; i + 1 < f.size; ++i) {
        vec->copy(i, i + 1);
    }
    vec->store(f.size - 1, 0);
    --f.size;
    return true;
}

// erase(vec, start, end): removes [start, end); the vacated tail slots read 0.
inline std::optional<bool> erase(Vec* vec, std::size_t start, std::size_t end) {
    if (!removable(vec) || start >= end || end > vec->fields.size) {
        return false;
    }
    Fields& f = vec->fields;
    if (f.size > vec->real()) {
        return std::nullopt;
    }
    const std::size_t first = start;
    const std::size_t count = end - first;
    for (std::size_t i = first; i + count < f.size; ++i) {
        vec->copy(i, i + count);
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
inline std::optional<std::int8_t> read(const Vec& vec, std::size_t at) {
    if (at >= vec.readable()) {
        return std::int8_t{-4};
    }
    if (at >= vec.real() || vec.known[at] == 0) {
        return std::nullopt; // outside the storage, or a byte realloc left
    }
    return vec.bytes[at];
}

inline std::optional<std::int8_t> at(const Vec* vec, std::int32_t index) {
    if (vec == nullptr) {
        return std::int8_t{-2};
    }
    if (!vec->fields.storage) {
        return std::int8_t{-3};
    }
    if (index < 0) {
        return std::int8_t{-4};
    }
    return read(*vec, static_cast<std::size_t>(index));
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
    if (vec->fields.size == 0) {
        return std::int8_t{-4};
    }
    return read(*vec, vec->fields.size - 1);
}

inline std::int32_t begin(const Vec* vec) {
    return vec == nullptr || !vec->fields.storage || vec->fields.size == 0 ? -1 : 0;
}

inline std::int32_t end(const Vec* vec) {
    if (vec == nullptr || !vec->fields.storage || vec->fields.size == 0) {
        return -1;
    }
    // A last position that no int32_t can name gives -1.
    const std::size_t last = vec->fields.size - 1;
    return last > static_cast<std::size_t>(INT32_MAX) ? -1 : static_cast<std::int32_t>(last);
}

inline std::int32_t empty(const Vec* vec) {
    return vec != nullptr && vec->fields.size > 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// The bulk operations, get and view.

// Where the bytes of an append or insert come from: nowhere (a null pointer),
// a buffer of the caller's, or the vector's own storage from `offset` on.
struct Source {
    enum class From { null, buffer, own };
    From from = From::null;
    const std::int8_t* buffer = nullptr;
    std::size_t offset = 0;
};

// The bytes a source holds before the call, each with whether its value is
// known: what the caller means, even when the call moves them.
struct Taken {
    std::vector<std::int8_t> bytes;
    std::vector<std::uint8_t> known;
};

// The `n` bytes of `source`; none when they are not all really there. A run
// of the vector's own storage must lie inside its capacity too: past it, the
// record says there is no storage, and a growth may write there first.
inline std::optional<Taken> take(const Vec& vec, const Source& source, std::size_t n) {
    Taken t;
    if (source.from == Source::From::buffer) {
        t.bytes.assign(source.buffer, source.buffer + n);
        t.known.assign(n, 1);
        return t;
    }
    const std::size_t limit = std::min(vec.real(), vec.fields.capacity);
    if (source.from != Source::From::own || source.offset > limit || n > limit - source.offset) {
        return std::nullopt;
    }
    const auto from = static_cast<std::ptrdiff_t>(source.offset);
    const auto to = static_cast<std::ptrdiff_t>(source.offset + n);
    t.bytes.assign(vec.bytes.begin() + from, vec.bytes.begin() + to);
    t.known.assign(vec.known.begin() + from, vec.known.begin() + to);
    return t;
}

// Writes taken bytes at position `at`.
inline void put(Vec& vec, std::size_t at, const Taken& t) {
    for (std::size_t i = 0; i < t.bytes.size(); ++i) {
        vec.bytes[at + i] = t.bytes[i];
        vec.known[at + i] = t.known[i];
    }
    vec.mark(at, at + t.bytes.size());
}

// The first capacity of an edition's sequence, and the least capacity of that
// sequence that holds `size` (what shrink_to_fit aims at).
inline std::size_t first_capacity(Edition edition) {
    return edition == Edition::inplace ? 1024 : 4;
}

// append(vec, source, n) in either edition; `vec` becomes the vector to use
// from now on. With `terminated` (in place: append_terminated), room for a
// NUL after the bytes too, which is written: n = 0 writes only the NUL. None
// when outside the contract.
inline std::optional<Append> append(Edition edition, Vec* vec, const Source& source, std::size_t n,
                                    const Allocator& alloc, bool terminated = false) {
    if (vec == nullptr) {
        return Append{Fields{}, Fields{}, Append::Storage::same};
    }
    Fields& f = vec->fields;
    const Fields before = f;
    if (n == 0 && !terminated) {
        return Append{before, before, Append::Storage::same};
    }
    const Append unchanged{before, before, Append::Storage::same, true};
    const std::size_t extra = terminated ? 1 : 0;
    if ((source.from == Source::From::null && n > 0) || f.size > SIZE_MAX - n ||
        f.size + n > SIZE_MAX - extra) {
        return unchanged;
    }
    const std::size_t need = f.size + n;
    const auto terminate = [&] {
        if (terminated) {
            vec->store(need, 0);
        }
    };
    // The source is read only once the call is known to go ahead, and before
    // anything moves.
    if (f.storage && need + extra <= f.capacity) {
        const auto taken = need + extra <= vec->real() ? take(*vec, source, n) : std::nullopt;
        if (!taken) {
            return std::nullopt;
        }
        put(*vec, f.size, *taken);
        terminate();
        f.size = need;
        return Append{f, f, Append::Storage::same};
    }
    const auto capacity = room_for(edition, f, need + extra);
    if (!capacity) {
        return unchanged;
    }
    const Grant grant = alloc.decide(*capacity);
    if (grant != Grant::yes) {
        return grant == Grant::no ? std::optional<Append>(unchanged) : std::nullopt;
    }
    if (!regrowable(edition, *vec, *capacity, alloc)) {
        return std::nullopt;
    }
    const auto taken = take(*vec, source, n);
    if (!taken) {
        return std::nullopt;
    }
    auto done = regrow(edition, vec, *capacity, true, alloc);
    if (!done) {
        return std::nullopt;
    }
    put(*vec, vec->fields.size, *taken);
    terminate();
    vec->fields.size = need;
    done->result = vec->fields;
    if (edition == Edition::inplace) {
        done->caller = vec->fields;
    }
    return done;
}

// reserve(vec, n) in either edition; with `exact`, reserve_exact: a capacity
// below n becomes n itself, off the sequence.
inline std::optional<Append> reserve(Edition edition, Vec* vec, std::size_t n,
                                     const Allocator& alloc, bool exact = false) {
    if (vec == nullptr) {
        return Append{Fields{}, Fields{}, Append::Storage::same};
    }
    const Fields before = vec->fields;
    const Append same{before, before, Append::Storage::same};
    if (n == 0 || (before.storage && n <= before.capacity)) {
        return same;
    }
    const auto capacity = exact ? std::optional<std::size_t>(std::max(n, before.capacity))
                                : room_for(edition, before, n);
    Append unchanged = same;
    unchanged.refused = true;
    if (!capacity) {
        return unchanged;
    }
    const Grant grant = alloc.decide(*capacity);
    if (grant != Grant::yes) {
        return grant == Grant::no ? std::optional<Append>(unchanged) : std::nullopt;
    }
    if (!regrowable(edition, *vec, *capacity, alloc)) {
        return std::nullopt;
    }
    // Bytes a hand-made size claims past the old capacity are left as the
    // growth leaves them: unknown in place, 0 in a new block.
    return regrow(edition, vec, *capacity, false, alloc);
}

// resize(vec, n), in place.
inline std::optional<Append> resize(Vec* vec, std::size_t n, const Allocator& alloc) {
    if (vec == nullptr) {
        return Append{Fields{}, Fields{}, Append::Storage::same};
    }
    Fields& f = vec->fields;
    const Fields before = f;
    if (n <= f.size) {
        // Shrinking (or staying): the vacated slots the storage has read 0.
        if (f.storage) {
            const std::size_t to = std::min(f.size, f.capacity);
            const std::size_t from = std::min(n, to);
            if (to > vec->real()) {
                return std::nullopt;
            }
            vec->zero(from, to);
        }
        f.size = n;
        return Append{f, f, Append::Storage::same};
    }
    if (f.storage && n <= f.capacity) {
        if (n > vec->real()) {
            return std::nullopt;
        }
        vec->zero(f.size, n);
        f.size = n;
        return Append{f, f, Append::Storage::same};
    }
    const Append unchanged{before, before, Append::Storage::same, true};
    const auto capacity = room_for(Edition::inplace, f, n);
    if (!capacity) {
        return unchanged;
    }
    const Grant grant = alloc.decide(*capacity);
    if (grant != Grant::yes) {
        return grant == Grant::no ? std::optional<Append>(unchanged) : std::nullopt;
    }
    if (!regrowable(Edition::inplace, *vec, *capacity, alloc)) {
        return std::nullopt;
    }
    const std::size_t held = std::min(f.size, f.capacity);
    regrow(Edition::inplace, vec, *capacity, false, alloc);
    vec->zero(held, n);
    f.size = n;
    return Append{f, f, Append::Storage::same};
}

// insert(vec, index, source, n), in place: true when the call returns `vec`,
// false when it returns null. None when outside the contract.
inline std::optional<bool> insert(Vec* vec, std::size_t index, const Source& source, std::size_t n,
                                  const Allocator& alloc) {
    if (vec == nullptr || index > vec->fields.size) {
        return false;
    }
    Fields& f = vec->fields;
    if (n == 0) {
        return true;
    }
    if (source.from == Source::From::null || f.size > SIZE_MAX - n) {
        return false;
    }
    const std::size_t need = f.size + n;
    const std::size_t at = index;
    std::optional<Taken> taken;
    if (f.storage && need <= f.capacity) {
        if (need > vec->real() || !(taken = take(*vec, source, n))) {
            return std::nullopt;
        }
    } else {
        const auto capacity = room_for(Edition::inplace, f, need);
        if (!capacity) {
            return false;
        }
        const Grant grant = alloc.decide(*capacity);
        if (grant != Grant::yes) {
            return grant == Grant::no ? std::optional<bool>(false) : std::nullopt;
        }
        if (!regrowable(Edition::inplace, *vec, *capacity, alloc) ||
            !(taken = take(*vec, source, n))) {
            return std::nullopt;
        }
        regrow(Edition::inplace, vec, *capacity, true, alloc);
    }
    for (std::size_t i = f.size; i > at; --i) {
        vec->copy(i - 1 + n, i - 1);
    }
    put(*vec, at, *taken);
    f.size = need;
    return true;
}

// shrink_to_fit(vec) in either edition.
inline std::optional<Append> shrink_to_fit(Edition edition, Vec* vec, const Allocator& alloc) {
    if (vec == nullptr) {
        return Append{Fields{}, Fields{}, Append::Storage::same};
    }
    Fields& f = vec->fields;
    const Fields before = f;
    const Append same{before, before, Append::Storage::same};
    const auto target = least_doubling(first_capacity(edition), f.size);
    if (!f.storage || !target || *target >= f.capacity) {
        return same;
    }
    Append unchanged = same;
    unchanged.refused = true;
    const Grant grant = alloc.decide(*target);
    if (grant != Grant::yes) {
        return grant == Grant::no ? std::optional<Append>(unchanged) : std::nullopt;
    }
    if (!regrowable(edition, *vec, *target, alloc)) {
        return std::nullopt;
    }
    if (edition == Edition::inplace) {
        vec->resize_storage(*target);
        f.capacity = *target;
        return Append{f, f, Append::Storage::same};
    }
    return regrow(edition, vec, *target, false, alloc);
}

// shrink_to(vec, min_capacity), in place: the capacity becomes exactly
// max(size, min_capacity) when that is below it; 0 releases the storage.
inline std::optional<Append> shrink_to(Vec* vec, std::size_t min_capacity, const Allocator& alloc) {
    if (vec == nullptr) {
        return Append{Fields{}, Fields{}, Append::Storage::same};
    }
    Fields& f = vec->fields;
    const Fields before = f;
    const Append same{before, before, Append::Storage::same};
    const std::size_t target = std::max(f.size, min_capacity);
    if (!f.storage || target >= f.capacity) {
        return same;
    }
    if (target == 0) {
        vec->release();
        f = Fields{};
        return Append{f, f, Append::Storage::same};
    }
    Append unchanged = same;
    unchanged.refused = true;
    const Grant grant = alloc.decide(target);
    if (grant != Grant::yes) {
        return grant == Grant::no ? std::optional<Append>(unchanged) : std::nullopt;
    }
    if (!regrowable(Edition::inplace, *vec, target, alloc)) {
        return std::nullopt;
    }
    vec->resize_storage(target);
    f.capacity = target;
    return Append{f, f, Append::Storage::same};
}

// truncate(vec, n), in place: the size becomes min(size, n); no byte changes.
inline Append truncate(Vec* vec, std::size_t n) {
    if (vec == nullptr) {
        return Append{Fields{}, Fields{}, Append::Storage::same};
    }
    vec->fields.size = std::min(vec->fields.size, n);
    return Append{vec->fields, vec->fields, Append::Storage::same};
}

// ---------------------------------------------------------------------------
// The operations at the boundary: spare and commit, adopt, detach, append_fd.

// The length of spare(vec): the positions from the size to the capacity, 0
// without storage or room. None when they are not all really there (a
// producer would write past the storage).
inline std::optional<std::size_t> spare(const Vec* vec) {
    if (vec == nullptr || !vec->fields.storage || vec->fields.size >= vec->fields.capacity) {
        return 0;
    }
    if (vec->fields.capacity > vec->real()) {
        return std::nullopt;
    }
    return vec->fields.capacity - vec->fields.size;
}

// commit(vec, count): true, with `count` more elements, when it fits in the
// spare room; false, changing nothing, otherwise (and for a null address).
inline bool commit(Vec* vec, std::size_t count) {
    if (vec == nullptr) {
        return false;
    }
    const std::size_t room = spare(vec).value_or(0);
    if (count > room) {
        return false;
    }
    vec->fields.size += count;
    return true;
}

// adopt(block, size, capacity) of a block of `capacity` bytes holding
// `bytes` (or of a null block, without `block`): the vector that owns it, or
// {null, 0, 0} when refused.
inline Vec adopt(bool block, const std::int8_t* bytes, std::size_t size, std::size_t capacity) {
    if (!block || size > capacity) {
        return make(Fields{});
    }
    Vec vec = make(Fields{true, size, capacity});
    std::copy_n(bytes, capacity, vec.bytes.begin());
    return vec;
}

// detach(vec): the record becomes {null, 0, 0}; true when it had storage to
// hand over.
inline bool detach(Vec* vec) {
    if (vec == nullptr) {
        return false;
    }
    const bool had = vec->fields.storage;
    vec->release();
    vec->fields = Fields{};
    return had;
}

// What append_fd returns: the bytes appended or -1, and errno after a -1.
struct Read {
    std::ptrdiff_t result = 0;
    int error = 0;
};

// The bytes a read hands back when the vector has no room: the library reads
// this many at most into a probe, and grows only for what came.
inline constexpr std::size_t probe_bytes = 256;

// append_fd(vec, fd, limit), in place, from a source holding the `length`
// bytes at `data` and then end of file, or from a descriptor whose reads fail
// (`bad`). None when outside the contract; the model changes only then.
inline std::optional<Read> append_fd(Vec* vec, const std::int8_t* data, std::size_t length,
                                     bool bad, std::size_t limit, const Allocator& alloc) {
    if (vec == nullptr) {
        return Read{-1, EINVAL};
    }
    const std::size_t most = std::min<std::size_t>(limit, PTRDIFF_MAX);
    if (most == 0) {
        return Read{0, 0};
    }
    // A read goes to the room, when there is room: it must all be there, even
    // for a descriptor whose reads fail.
    const Fields& given = vec->fields;
    if (given.storage && given.size < given.capacity && given.capacity > vec->real()) {
        return std::nullopt;
    }
    if (bad) {
        return Read{-1, EBADF};
    }
    Vec work = *vec;
    Fields& f = work.fields;
    const std::size_t size_before = f.size;
    std::size_t got = 0;
    const auto failed = [&]() {
        f.size = size_before;
        *vec = std::move(work);
        return Read{-1, ENOMEM};
    };
    while (got < most) {
        const bool room = f.storage && f.size < f.capacity;
        if (room && f.capacity > work.real()) {
            return std::nullopt;
        }
        const std::size_t space = room ? f.capacity - f.size : probe_bytes;
        const std::size_t n = std::min({space, most - got, length - got});
        if (n == 0) {
            break;
        }
        if (!room) {
            const auto capacity =
                f.size > SIZE_MAX - n ? std::nullopt : room_for(Edition::inplace, f, f.size + n);
            if (!capacity) {
                return failed();
            }
            const Grant grant = alloc.decide(*capacity);
            if (grant == Grant::no) {
                return failed();
            }
            if (grant == Grant::outside || !regrowable(Edition::inplace, work, *capacity, alloc)) {
                return std::nullopt;
            }
            if (f.storage) {
                regrow(Edition::inplace, &work, *capacity, true, alloc);
            } else {
                // The first block is not zero-filled: the reads fill it.
                work.take_unzeroed(*capacity, f.size);
                f.capacity = *capacity;
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            work.store(f.size + i, data[got + i]);
        }
        f.size += n;
        got += n;
    }
    *vec = std::move(work);
    return Read{static_cast<std::ptrdiff_t>(got), 0};
}

// The stack probe of appendf: a room below this size is not formatted into.
inline constexpr std::size_t appendf_probe = 256;

// appendf(vec, format, ...), in place, of a format that makes `text`: the
// text goes into the room with a NUL after it when both fit; else a room of
// at least appendf_probe bytes gets as much of the text as fits before a NUL
// (vsnprintf truncates), and the vector grows once to hold the text and the
// NUL, which are then written. On ENOMEM the size and storage are as before (the room keeps the
// truncated text). None when outside the contract.
inline std::optional<Read> appendf(Vec* vec, const std::vector<std::int8_t>& text,
                                   const Allocator& alloc) {
    if (vec == nullptr) {
        return Read{-1, EINVAL};
    }
    Fields& f = vec->fields;
    const std::size_t n = text.size();
    const bool room = f.storage && f.size < f.capacity;
    if (room && f.capacity > vec->real()) {
        return std::nullopt;
    }
    const std::size_t space = room ? f.capacity - f.size : 0;
    // A room below the probe's size is not written before a growth: the
    // text goes to a probe on the stack first.
    if (space > 0 && space < appendf_probe && n < space) {
        for (std::size_t i = 0; i < n; ++i) {
            vec->store(f.size + i, text[i]);
        }
        vec->store(f.size + n, 0);
        f.size += n;
        return Read{static_cast<std::ptrdiff_t>(n), 0};
    }
    if (space >= appendf_probe) {
        const std::size_t part = std::min(n, space - 1);
        for (std::size_t i = 0; i < part; ++i) {
            vec->store(f.size + i, text[i]);
        }
        vec->store(f.size + part, 0);
        if (n < space) {
            f.size += n;
            return Read{static_cast<std::ptrdiff_t>(n), 0};
        }
    }
    const auto capacity =
        f.size > SIZE_MAX - (n + 1) ? std::nullopt : room_for(Edition::inplace, f, f.size + n + 1);
    if (!capacity) {
        return Read{-1, ENOMEM};
    }
    const Grant grant = alloc.decide(*capacity);
    if (grant == Grant::no) {
        return Read{-1, ENOMEM};
    }
    if (grant == Grant::outside || !regrowable(Edition::inplace, *vec, *capacity, alloc)) {
        return std::nullopt;
    }
    if (!regrow(Edition::inplace, vec, *capacity, true, alloc)) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < n; ++i) {
        vec->store(f.size + i, text[i]);
    }
    vec->store(f.size + n, 0);
    f.size += n;
    return Read{static_cast<std::ptrdiff_t>(n), 0};
}

// write_fd(vec, fd) in either edition: the number of bytes written, every
// readable one (-1 with EINVAL for a null address, 0 without storage). None
// when the readable bytes are not all there.
inline std::optional<Read> write_fd(const Vec* vec) {
    if (vec == nullptr) {
        return Read{-1, EINVAL};
    }
    if (!vec->fields.storage) {
        return Read{0, 0};
    }
    if (vec->readable() > vec->real()) {
        return std::nullopt;
    }
    return Read{static_cast<std::ptrdiff_t>(vec->readable()), 0};
}

// What get(vec, index) answers: the element, or nothing (`found` unset).
// `outside` when the call is outside the contract, or reads a byte whose
// value the model does not know.
struct Lookup {
    bool outside = false;
    bool found = false;
    std::int8_t value = 0;
};

inline Lookup get(const Vec* vec, std::size_t index) {
    if (vec == nullptr || !vec->fields.storage || index >= vec->readable()) {
        return Lookup{};
    }
    if (index >= vec->real() || vec->known[index] == 0) {
        return Lookup{true, false, 0};
    }
    return Lookup{false, true, vec->bytes[index]};
}

// The length of view(vec): the readable positions, 0 without storage.
inline std::size_t view_length(const Vec* vec) {
    return vec == nullptr || !vec->fields.storage ? 0 : vec->readable();
}

} // namespace vec8::model

#endif // VEC8_TESTS_RELIABILITY_MODEL_HPP
