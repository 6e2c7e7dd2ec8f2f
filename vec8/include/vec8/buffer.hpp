// SPDX-License-Identifier: MIT
// vec8 owning types: one record per object, released by the destructor.
//
// Contents
//   vec8::inplace::buffer   owner of an in-place record: push_back, append,
//                           append_fd, appendf, reserve, reserve_exact, resize,
//                           insert, erase, clear, shrink_to_fit
//   vec8::copying::buffer   owner of a copying record: push_back, append,
//                           reserve, reserve_exact, shrink_to_fit; it applies
//                           the rule "vec = add_back(&vec, x)" itself
//   both                    size, capacity, get, view, spare, commit, write_fd,
//                           record, release
//
// One header for both editions: a member is compiled only where it is used,
// so a program that uses one buffer links only that edition's library
// (vec8::inplace, or vec8::copying / vec8::copying_reporting).
//
// Ownership, as std::unique_ptr has it: a buffer is move-only; the destructor
// is the only release; release() hands the record back and gives ownership
// up; the constructor from a record adopts it. A buffer never allocates
// except in a member that grows or shrinks, and every such member allocates
// exactly as the edition's free function does, since it calls it.
//
// Empty: a default-constructed buffer, a moved-from one and one whose record
// was released hold the record {nullptr, 0, 0}: no storage, size 0,
// capacity 0. That buffer is fully usable: its first growth obtains the
// edition's first storage (1024 bytes in place, 4 copying).
//
// Results: a member that can fail returns bool, the success its operation
// computed. false means nothing changed:
// the allocation failed, or the edition refuses the request (a null `bytes`
// with n > 0, a size that would overflow size_t, an index out of range). A
// count of 0 is no request at all and returns true. Dropping a result is
// harmless: the buffer stays consistent either way (size() and capacity()
// tell what happened), so the results are not [[nodiscard]] and
// `buf.push_back(x);` reads as it does with the standard containers.
//
// Invalidation: as in the edition. Any member that grows or shrinks may move
// the storage, so a view, a pointer into it or a copy of record() taken before
// must not be used afterwards.
//
// Speed: no member ever hands the address of the owned record to code outside
// this header; each works on a local copy and stores the result back. A buffer
// that is a local variable is therefore kept in registers by the compiler, and
// a loop of push_back compiles to the same compare, store and increment as the
// free-function loop. Passing &buf.record() to an out-of-line function (at,
// for one) gives that up for the whole function that owns the buffer; prefer
// get() and view(), which are inline.
//
// No member throws, aborts or prints (except the reporting form's growth-
// failure line, when that form of the copying edition is linked).
#ifndef VEC8_BUFFER_HPP
#define VEC8_BUFFER_HPP

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <optional>

#include <vec8/copying.hpp>
#include <vec8/inplace.hpp>
#include <vec8/vec8.hpp>

#ifdef VEC8_HAS_CXX17 // else <vec8/vec8.hpp> has stopped with its message

namespace vec8 {

namespace detail {

// What both buffers share: the owned record, ownership and the queries. Not
// for use on its own; its destructor is protected so that no one deletes a
// buffer through it.
class record_owner {
public:
    record_owner(const record_owner&) = delete;
    record_owner& operator=(const record_owner&) = delete;

    // The number of elements held.
    [[nodiscard]] std::size_t size() const noexcept { return rec_.size; }

    // The bytes of storage the buffer has (0 when it has none).
    [[nodiscard]] std::size_t capacity() const noexcept { return rec_.capacity; }

    // The element at `index`, or nothing when `index` is not below the size
    // or the buffer has no storage. O(1).
    [[nodiscard]] std::optional<elem_t> get(std::size_t index) const noexcept {
        const Vec8_t cur = rec_;
        return vec8::get(&cur, index);
    }

#ifdef VEC8_HAS_SPAN
    // The held elements; empty when there is no storage. Invalidated by any
    // member that grows or shrinks, by release() and by the destructor.
    [[nodiscard]] std::span<const elem_t> view() const noexcept {
        const Vec8_t cur = rec_;
        return vec8::view(&cur);
    }
    [[nodiscard]] std::span<elem_t> view() noexcept {
        Vec8_t cur = rec_;
        return vec8::view(&cur);
    }

    // The room after the elements, for a producer to write into before
    // commit(); empty without storage or room. Invalidated as view() is.
    [[nodiscard]] std::span<elem_t> spare() noexcept {
        Vec8_t cur = rec_;
        return vec8::spare(&cur);
    }
#endif

    // Adds `n` bytes written into the spare room to the size. false, changing
    // nothing: n exceeds the room.
    bool commit(std::size_t n) noexcept {
        Vec8_t cur = rec_;
        const bool done = vec8::commit(&cur, n);
        rec_ = cur;
        return done;
    }

    // Writes every held byte to `fd`, retrying partial writes and EINTR: the
    // number written, or -1 with errno (vec8::write_fd_from on record()
    // reports the count written before an error). POSIX only.
    std::ptrdiff_t write_fd(int fd) const noexcept {
        const Vec8_t cur = rec_;
        return vec8::write_fd(&cur, fd);
    }

    // Read access to the owned record, for the free functions that take a
    // const Vec8_t*. The buffer still owns it: do not destroy it or keep a
    // copy past the next member that grows or shrinks.
    [[nodiscard]] const Vec8_t& record() const noexcept {
        return rec_;
    }

    // Gives the record back and ownership up: the buffer is left empty and
    // the caller must destroy the record (dropping the result leaks it).
    [[nodiscard]] Vec8_t release() noexcept {
        const Vec8_t out = rec_;
        rec_ = Vec8_t{nullptr, 0, 0};
        return out;
    }

protected:
    constexpr record_owner() noexcept = default;
    explicit constexpr record_owner(Vec8_t adopted) noexcept : rec_(adopted) {}

    record_owner(record_owner&& other) noexcept : rec_(other.release()) {}

    // Releases what this buffer owns and takes over what `other` owns; a move
    // into itself changes nothing.
    record_owner& operator=(record_owner&& other) noexcept {
        if (this != &other) {
            Vec8_t old = rec_;
            rec_ = other.release();
            vec8::destroy(&old);
        }
        return *this;
    }

    ~record_owner() {
        Vec8_t old = rec_;
        vec8::destroy(&old);
    }

    // Takes the record of an operation's outcome as the buffer's own, and
    // returns whether the operation did what was asked.
    bool take(const vec8_outcome& out) noexcept {
        rec_ = vec8_fields(&out.vec);
        return out.done != 0;
    }

    Vec8_t rec_{nullptr, 0, 0};
};

} // namespace detail

namespace inplace {

// Owner of one in-place record. The members call the edition's functions of
// the same meaning (push_back is add_back) and keep their growth policy:
// capacity 1024, 2048, 4096, ..., one reallocation per growth. See
// <vec8/inplace.hpp> for what each does to the bytes.
class buffer : public vec8::detail::record_owner {
public:
    // An empty buffer: no storage, size 0, capacity 0. Allocates nothing.
    constexpr buffer() noexcept = default;

    // Takes over the record `adopted`, released when the buffer is destroyed: its
    // storage must be null or a block from the current allocator (as every vec8
    // operation's is; vec8::adopt makes such a record), owned by no one else.
    //   vec8::inplace::buffer buf{vec8::inplace::create(nullptr)};
    explicit constexpr buffer(Vec8_t adopted) noexcept : record_owner(adopted) {}

    // Appends `value`. O(1) amortised; a full buffer doubles its storage in
    // place. false: the growth could not allocate; nothing changed.
    bool push_back(elem_t value) noexcept {
        Vec8_t cur = rec_;
        const int pushed = vec8_push(&cur, value, vec8_inplace_room_for_one);
        rec_ = cur;
        return pushed != 0;
    }

    // Appends the `n` bytes at `bytes`, which may lie in the buffer itself.
    // O(n) plus at most one reallocation. false: refused (null `bytes` with
    // n > 0, size + n overflowing) or the growth could not allocate; nothing
    // changed. n = 0: true, nothing changes.
    bool append(const void* bytes, std::size_t n) noexcept {
        return take(vec8_inplace_appended(rec_, bytes, n));
    }

#ifdef VEC8_HAS_SPAN
    // Appends the bytes of a span of any byte type.
    template <byte_like B, std::size_t E> bool append(std::span<B, E> bytes) noexcept {
        return append(bytes.data(), bytes.size());
    }
#endif

    // Makes the capacity at least `n` (and gives a buffer without storage its
    // storage); never shrinks. false: the allocation failed; nothing changed.
    // n = 0: true, nothing changes.
    bool reserve(std::size_t n) noexcept {
        return take(vec8_inplace_reserved(rec_, n, 0));
    }

    // Sets the size to `n`: new elements read 0, vacated slots become 0.
    // Shrinking never allocates. false: a growth could not allocate; nothing
    // changed.
    bool resize(std::size_t n) noexcept {
        return take(vec8_inplace_resized(rec_, n));
    }

    // Puts the `n` bytes at `bytes` (which may lie in the buffer) before
    // position `index`, 0 to size. O(size - index + n) plus at most one
    // reallocation. false: an index out of range (even with n = 0), null
    // `bytes` with n > 0, size + n overflowing, or the growth could not
    // allocate; nothing changed.
    bool insert(std::size_t index, const void* bytes, std::size_t n) noexcept {
        return take(vec8_inplace_inserted(rec_, index, bytes, n));
    }

#ifdef VEC8_HAS_SPAN
    // Puts the bytes of a span of any byte type before position `index`.
    template <byte_like B, std::size_t E>
    bool insert(std::size_t index, std::span<B, E> bytes) noexcept {
        return insert(index, bytes.data(), bytes.size());
    }
#endif

    // Removes the element at `index`; the tail moves down, the vacated slot
    // becomes 0. O(size - index). false: no storage or `index` out of range;
    // nothing changed.
    bool erase(std::size_t index) noexcept {
        Vec8_t cur = rec_;
        const bool done = inplace::erase(&cur, index) != nullptr;
        rec_ = cur;
        return done;
    }

    // Removes the positions [start, end). false: no storage, start >= end or
    // end > size; nothing changed. Positions, here and in insert and erase,
    // are size_t: every element is reachable.
    bool erase(std::size_t start, std::size_t end) noexcept {
        Vec8_t cur = rec_;
        const bool done = inplace::erase(&cur, start, end) != nullptr;
        rec_ = cur;
        return done;
    }

    // Sets every held element to 0 and the size to 0; keeps the storage.
    // O(size).
    void clear() noexcept {
        Vec8_t cur = rec_;
        rec_ = inplace::clear(&cur);
    }

    // Gives back the storage the elements do not need: the capacity becomes
    // the least 1024 * 2^k that holds the size. A request, as for the
    // standard containers: never grows, and if the reallocation fails the
    // buffer stays as it was; capacity() tells.
    void shrink_to_fit() noexcept {
        (void)take(vec8_inplace_shrunk(rec_));
    }

    // Makes a capacity below `n` exactly `n`; never shrinks. false: the
    // allocation failed; nothing changed. n = 0: true, nothing changes.
    bool reserve_exact(std::size_t n) noexcept {
        return take(vec8_inplace_reserved(rec_, n, 1));
    }

    // Appends printf-formatted bytes (no NUL), growing at most once: the
    // number appended, or -1 with errno (ENOMEM, EOVERFLOW, EILSEQ, EINVAL)
    // and nothing changed.
    VEC8_PRINTF(2, 3)
    std::ptrdiff_t appendf(const char* format, ...) noexcept {
        va_list args;
        va_start(args, format);
        const std::ptrdiff_t appended = vappendf(format, args);
        va_end(args);
        return appended;
    }
    VEC8_PRINTF(2, 0)
    std::ptrdiff_t vappendf(const char* format, va_list args) noexcept {
        Vec8_t cur = rec_;
        const std::ptrdiff_t appended = inplace::vappendf(&cur, format, args);
        rec_ = cur;
        return appended;
    }

    // Appends what `fd` reads, until end of file or `limit` bytes: the number
    // of bytes appended, or -1 with errno on a read error or a failed growth
    // (the size then as before; the capacity may have grown). POSIX only.
    std::ptrdiff_t append_fd(int fd, std::size_t limit) noexcept {
        Vec8_t cur = rec_;
        const std::ptrdiff_t got = inplace::append_fd(&cur, fd, limit);
        rec_ = cur;
        return got;
    }
};

} // namespace inplace

namespace copying {

// Owner of one copying record. Every member that may replace the storage
// takes the record the edition returns as its own, so the user of a buffer
// cannot break the rule of reassignment. Capacity 4, 8, 16, ...; a growth
// allocates a new block, copies and releases the old one. See
// <vec8/copying.hpp>.
class buffer : public vec8::detail::record_owner {
public:
    // An empty buffer: no storage, size 0, capacity 0. Allocates nothing.
    constexpr buffer() noexcept = default;

    // Takes over the record `adopted`, released when the buffer is destroyed: its
    // storage must be null or a block from the current allocator (as every vec8
    // operation's is; vec8::adopt makes such a record), owned by no one else.
    // Adopt the record to use from now on, never one a growth has replaced.
    //   vec8::copying::buffer buf{vec8::copying::create(nullptr)};
    explicit constexpr buffer(Vec8_t adopted) noexcept : record_owner(adopted) {}

    // Appends `value`. O(1) with room left; a full buffer moves to a block
    // twice as large, O(size). false: the growth could not allocate (the
    // reporting form prints its line); nothing changed.
    bool push_back(elem_t value) noexcept {
        Vec8_t cur = rec_;
        const int pushed = vec8_push(&cur, value, vec8_copying_room_for_one);
        rec_ = cur;
        return pushed != 0;
    }

    // Appends the `n` bytes at `bytes`, which may lie in the buffer itself.
    // O(n), plus O(size) when it allocates. false: refused (null `bytes` with
    // n > 0, size + n overflowing) or the growth could not allocate; nothing
    // changed. n = 0: true, nothing changes.
    bool append(const void* bytes, std::size_t n) noexcept {
        return take(vec8_copying_appended(rec_, bytes, n));
    }

#ifdef VEC8_HAS_SPAN
    // Appends the bytes of a span of any byte type.
    template <byte_like B, std::size_t E> bool append(std::span<B, E> bytes) noexcept {
        return append(bytes.data(), bytes.size());
    }
#endif

    // Makes the capacity at least `n` (and gives a buffer without storage its
    // storage); never shrinks. false: the allocation failed; nothing changed.
    // n = 0: true, nothing changes.
    bool reserve(std::size_t n) noexcept {
        return take(vec8_copying_reserved(rec_, n, 0));
    }

    // Moves the elements into the least block 4 * 2^k that holds them. A
    // request: never grows, and if the allocation fails (silently, in both
    // forms) the buffer stays as it was; capacity() tells.
    void shrink_to_fit() noexcept {
        (void)take(vec8_copying_shrunk(rec_));
    }

    // Makes a capacity below `n` exactly `n` (the elements move to a new
    // block); never shrinks. false: the allocation failed; nothing changed.
    bool reserve_exact(std::size_t n) noexcept {
        return take(vec8_copying_reserved(rec_, n, 1));
    }
};

} // namespace copying

} // namespace vec8

#endif // VEC8_HAS_CXX17
#endif // VEC8_BUFFER_HPP
