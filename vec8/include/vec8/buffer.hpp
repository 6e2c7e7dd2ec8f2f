// SPDX-License-Identifier: MIT
// vec8 owning types: one record per object, released by the destructor.
//
// Contents
//   vec8::inplace::buffer   owner of an in-place record: push_back, append,
//                           append_terminated, cstr, append_fd, appendf,
//                           reserve, reserve_exact, resize, insert, erase,
//                           clear, truncate, shrink_to_fit, shrink_to,
//                           release_cstr
//   vec8::copying::buffer   owner of a copying record: push_back, append,
//                           reserve, reserve_exact, shrink_to_fit; it applies
//                           the rule "vec = add_back(&vec, x)" itself
//   both                    size, capacity, get, view, spare, commit, write_fd,
//                           record, release, failed, clear_failure; and what standard
//                           generic code reads with: the nested types, data,
//                           begin/end (pointers; const and reverse forms),
//                           operator[], front, back, empty, == != < <= > >=,
//                           swap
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
// Contracts: each member that grows, shrinks or changes the elements keeps
// the contract of the C function of <vec8/vec8.h> it names (and the
// Guarantees at the top of that header): growth, refusals, costs. What
// differs is the result: a member that can fail returns bool, true where that
// function did what was asked, false where it refused or failed, which
// changes nothing. Dropping a result is
// harmless: the buffer stays consistent either way (size() and capacity()
// tell what happened), so the results are not [[nodiscard]] and
// `buf.push_back(x);` reads as it does with the standard containers.
//
// Invalidation: as in the edition (the Guarantees of <vec8/vec8.h>), and
// release() and the destructor too, for views, pointers and copies of
// record().
//
// Speed: no member ever hands the address of the owned record to code outside
// this header; the appends read the fields they test and write the size
// alone (so that a buffer in memory is read as the last call wrote it), the
// other members work on a local copy and store the result back, and every
// member passes the library a record built from the fields
// (vec8_impl_copy_record), never the member itself: clang otherwise keeps the
// record in memory, stored on every pass of a later append loop. A buffer
// that is a local variable is therefore kept in registers by the compiler, and
// a loop of push_back compiles to the same compare, store and increment as the
// free-function loop. Passing &buf.record() to an out-of-line function (at,
// for one) gives that up for the whole function that owns the buffer; prefer
// get() and view(), which are inline.
//
// Failure flag: every member whose result is false also sets a flag that stays
// until clear_failure(), so that code appending through std::back_inserter or
// a loop that drops the results checks failed() once at the end. A move takes
// the flag along; release() clears it.
//
// Storage invariant: a buffer keeps "no storage means capacity 0" (a record it
// adopts with a null `arr` gets capacity 0), so that push_back tests only the
// room: one test per byte, as std::vector's push_back.
//
// No member throws, aborts or prints (except the reporting form's growth-
// failure line, when that form of the copying edition is linked).
#ifndef VEC8_BUFFER_HPP
#define VEC8_BUFFER_HPP

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <type_traits>

#include <vec8/copying.hpp>
#include <vec8/inplace.hpp>
#include <vec8/vec8.hpp>

#ifdef VEC8_HAS_CXX17 // else <vec8/vec8.hpp> has stopped with its message

namespace vec8 {

namespace detail {

// The record an owner adopts: a null `arr` gets capacity 0, the invariant of
// every owner (see "Storage invariant" above). Size and storage are kept.
constexpr Vec8_t owned(Vec8_t rec) noexcept {
    if (rec.arr == nullptr) {
        rec.capacity = 0;
    }
    return rec;
}

// The per-byte append of the owners, over the record `rec` they own: stores
// `value` (as the owner's element type T) after the edition's `grow` made
// room where there was none. false: the growth failed, nothing changed. The
// fields are read one by one before the store (which may, for all the
// compiler knows, land in `rec`) and the size alone is written, so that a
// record in memory is read as the previous call wrote it (vec8_impl_push).
template <class T>
inline bool owned_push(Vec8_t& rec, T value, vec8_impl_outcome (*grow)(Vec8_t vec)) noexcept {
    if (vec8_impl_owner_room(&rec, grow) == 0) {
        return false;
    }
    const std::size_t size = rec.size;
    reinterpret_cast<T*>(rec.arr)[size] = value;
    rec.size = size + 1;
    return true;
}

// The nested types and the iterators of an owner of contiguous elements of
// type T, written once for the buffers and the vector: pointers, from data()
// to data() + held(), which Derived provides (held() may be protected, with
// this class a friend).
template <class Derived, class T> class pointer_range {
public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    [[nodiscard]] iterator begin() noexcept { return self().data(); }
    [[nodiscard]] const_iterator begin() const noexcept { return self().data(); }
    [[nodiscard]] iterator end() noexcept { return self().data() + self().held(); }
    [[nodiscard]] const_iterator end() const noexcept { return self().data() + self().held(); }
    [[nodiscard]] const_iterator cbegin() const noexcept { return begin(); }
    [[nodiscard]] const_iterator cend() const noexcept { return end(); }
    [[nodiscard]] reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    [[nodiscard]] const_reverse_iterator rbegin() const noexcept {
        return const_reverse_iterator(end());
    }
    [[nodiscard]] reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    [[nodiscard]] const_reverse_iterator rend() const noexcept {
        return const_reverse_iterator(begin());
    }
    [[nodiscard]] const_reverse_iterator crbegin() const noexcept { return rbegin(); }
    [[nodiscard]] const_reverse_iterator crend() const noexcept { return rend(); }

protected:
    pointer_range() = default;

private:
    Derived& self() noexcept { return static_cast<Derived&>(*this); }
    const Derived& self() const noexcept { return static_cast<const Derived&>(*this); }
};

// What both buffers share: the owned record, ownership and the queries. Not
// for use on its own; its destructor is protected so that no one deletes a
// buffer through it.
class record_owner : public pointer_range<record_owner, elem_t> {
public:
    record_owner(const record_owner&) = delete;
    record_owner& operator=(const record_owner&) = delete;

    // The storage (null without it) and the held elements, [data(), data() +
    // the readable size): the size, or the capacity when a hand-made record
    // claims more. Invalidated as view() is.
    [[nodiscard]] elem_t* data() noexcept { return rec_.arr; }
    [[nodiscard]] const elem_t* data() const noexcept { return rec_.arr; }

    // The element at `index`, which must be below the size (unchecked, as
    // for the standard containers; get() checks).
    [[nodiscard]] elem_t& operator[](std::size_t index) noexcept { return rec_.arr[index]; }
    [[nodiscard]] const elem_t& operator[](std::size_t index) const noexcept {
        return rec_.arr[index];
    }

    // The first and last elements, of a buffer that holds one (unchecked).
    [[nodiscard]] elem_t& front() noexcept { return rec_.arr[0]; }
    [[nodiscard]] const elem_t& front() const noexcept { return rec_.arr[0]; }
    [[nodiscard]] elem_t& back() noexcept { return rec_.arr[rec_.size - 1]; }
    [[nodiscard]] const elem_t& back() const noexcept { return rec_.arr[rec_.size - 1]; }

    // true when the buffer holds no element (the standard sense; the free
    // vec8::empty has the opposite one).
    [[nodiscard]] bool empty() const noexcept { return rec_.size == 0; }

    // Whether a member returned false since the flag was last cleared.
    [[nodiscard]] bool failed() const noexcept { return failed_; }
    void clear_failure() noexcept { failed_ = false; }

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
    // The held elements (vec8::view).
    [[nodiscard]] std::span<const elem_t> view() const noexcept {
        const Vec8_t cur = rec_;
        return vec8::view(&cur);
    }
    [[nodiscard]] std::span<elem_t> view() noexcept {
        Vec8_t cur = rec_;
        return vec8::view(&cur);
    }

    // The room after the elements, for commit() (vec8::spare).
    [[nodiscard]] std::span<elem_t> spare() noexcept {
        Vec8_t cur = rec_;
        return vec8::spare(&cur);
    }
#endif

    // vec8_commit.
    bool commit(std::size_t n) noexcept {
        Vec8_t cur = rec_;
        const bool done = vec8::commit(&cur, n);
        rec_ = cur;
        return check(done);
    }

    // vec8_write_fd (vec8::write_fd_from on record() reports the count written
    // before an error).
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
        failed_ = false;
        return out;
    }

protected:
    friend class pointer_range<record_owner, elem_t>;
    // The elements the iterators span: the readable ones.
    [[nodiscard]] std::size_t held() const noexcept {
        return vec8_impl_readable(&rec_);
    }

    constexpr record_owner() noexcept = default;
    explicit constexpr record_owner(Vec8_t adopted) noexcept : rec_(owned(adopted)) {}

    record_owner(record_owner&& other) noexcept : failed_(other.failed_) {
        rec_ = other.release();
    }

    // Releases what this buffer owns and takes over what `other` owns; a move
    // into itself changes nothing.
    record_owner& operator=(record_owner&& other) noexcept {
        if (this != &other) {
            Vec8_t old = rec_;
            failed_ = other.failed_;
            rec_ = other.release();
            vec8::destroy(&old);
        }
        return *this;
    }

    // Exchanges the records (and the flags) of two buffers of one edition.
    void swap_with(record_owner& other) noexcept {
        std::swap(rec_, other.rec_);
        std::swap(failed_, other.failed_);
    }

    ~record_owner() {
        Vec8_t old = rec_;
        vec8::destroy(&old);
    }

    // Takes the record of an operation's outcome as the buffer's own, and
    // returns whether the operation did what was asked.
    bool take(const vec8_impl_outcome& out) noexcept {
        rec_ = vec8_impl_copy_record(&out.vec);
        return check(out.done != 0);
    }

    // A member's result, which sets the failure flag when false.
    bool check(bool done) noexcept {
        if (!done) {
            failed_ = true;
        }
        return done;
    }

    Vec8_t rec_{nullptr, 0, 0};
    bool failed_ = false;
};

// Comparisons of two buffers of one edition, element by element (as
// std::vector's: equal sizes and elements; lexicographic order of the signed
// elements), found by argument-dependent lookup.
template <class B> using if_buffer = std::enable_if_t<std::is_base_of_v<record_owner, B>, bool>;

template <class B, if_buffer<B> = true> bool operator==(const B& a, const B& b) noexcept {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}
template <class B, if_buffer<B> = true> bool operator!=(const B& a, const B& b) noexcept {
    return !(a == b);
}
template <class B, if_buffer<B> = true> bool operator<(const B& a, const B& b) noexcept {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}
template <class B, if_buffer<B> = true> bool operator>(const B& a, const B& b) noexcept {
    return b < a;
}
template <class B, if_buffer<B> = true> bool operator<=(const B& a, const B& b) noexcept {
    return !(b < a);
}
template <class B, if_buffer<B> = true> bool operator>=(const B& a, const B& b) noexcept {
    return !(a < b);
}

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

    // vec8_inplace_add_back.
    bool push_back(elem_t value) noexcept {
        return check(detail::owned_push(rec_, value, vec8_impl_inplace_grow_for_one));
    }

    // Exchanges the contents (records and failure flags) of two buffers.
    void swap(buffer& other) noexcept { swap_with(other); }
    friend void swap(buffer& a, buffer& b) noexcept { a.swap(b); }

    // vec8_inplace_append.
    bool append(const void* bytes, std::size_t n) noexcept {
        return check(vec8_impl_inplace_put(&rec_, bytes, n, 0) != 0);
    }

    // vec8_inplace_append_terminated.
    bool append_terminated(const void* bytes, std::size_t n) noexcept {
        return check(vec8_impl_inplace_put(&rec_, bytes, n, 1) != 0);
    }

    // vec8_inplace_cstr: null (and the failure flag) where it cannot grow.
    char* cstr() noexcept {
        Vec8_t cur = rec_;
        char* const text = inplace::cstr(&cur);
        rec_ = cur;
        (void)check(text != nullptr);
        return text;
    }

#ifdef VEC8_HAS_SPAN
    // Appends the bytes of a span of any byte type.
    template <byte_like B, std::size_t E> bool append(std::span<B, E> bytes) noexcept {
        return append(bytes.data(), bytes.size());
    }
#endif

    // vec8_inplace_reserve.
    bool reserve(std::size_t n) noexcept {
        return take(vec8_impl_inplace_reserve(vec8_impl_copy_record(&rec_), n, 0));
    }

    // vec8_inplace_resize.
    bool resize(std::size_t n) noexcept {
        return take(vec8_impl_inplace_resize(vec8_impl_copy_record(&rec_), n));
    }

    // vec8_inplace_try_insert (size_t positions, here and in erase).
    bool insert(std::size_t index, const void* bytes, std::size_t n) noexcept {
        return take(vec8_impl_inplace_insert(vec8_impl_copy_record(&rec_), index, bytes, n));
    }

#ifdef VEC8_HAS_SPAN
    // Puts the bytes of a span of any byte type before position `index`.
    template <byte_like B, std::size_t E>
    bool insert(std::size_t index, std::span<B, E> bytes) noexcept {
        return insert(index, bytes.data(), bytes.size());
    }
#endif

    // vec8_inplace_try_erase.
    bool erase(std::size_t index) noexcept {
        Vec8_t cur = rec_;
        const bool done = inplace::erase(&cur, index) != nullptr;
        rec_ = cur;
        return check(done);
    }

    // vec8_inplace_try_erase_range.
    bool erase(std::size_t start, std::size_t end) noexcept {
        Vec8_t cur = rec_;
        const bool done = inplace::erase(&cur, start, end) != nullptr;
        rec_ = cur;
        return check(done);
    }

    // vec8_inplace_clear.
    void clear() noexcept {
        Vec8_t cur = rec_;
        rec_ = inplace::clear(&cur);
    }

    // vec8_inplace_shrink_to_fit; capacity() tells what it did.
    void shrink_to_fit() noexcept {
        const vec8_impl_outcome out = vec8_impl_inplace_shrink(vec8_impl_copy_record(&rec_));
        rec_ = vec8_impl_copy_record(&out.vec);
    }

    // vec8_inplace_shrink_to; capacity() tells what it did.
    void shrink_to(std::size_t min_capacity) noexcept {
        Vec8_t cur = rec_;
        rec_ = inplace::shrink_to(&cur, min_capacity);
    }

    // vec8_inplace_truncate.
    void truncate(std::size_t n) noexcept {
        Vec8_t cur = rec_;
        rec_ = inplace::truncate(&cur, n);
    }

    // vec8_inplace_detach_cstr: the bytes in a NUL-ended block of size + 1,
    // which the caller releases, and the buffer left empty (release() for the
    // storage as it is); null, with the buffer unchanged and the failure flag
    // set, where that one gives NULL.
    [[nodiscard]] char* release_cstr(std::size_t* size) noexcept {
        Vec8_t cur = rec_;
        char* const text = inplace::detach_cstr(&cur, size);
        rec_ = cur;
        (void)check(text != nullptr);
        if (text != nullptr) {
            failed_ = false;
        }
        return text;
    }

    // vec8_inplace_reserve_exact.
    bool reserve_exact(std::size_t n) noexcept {
        return take(vec8_impl_inplace_reserve(vec8_impl_copy_record(&rec_), n, 1));
    }

    // vec8_inplace_appendf and _vappendf; -1 also sets the failure flag.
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
        (void)check(appended >= 0);
        return appended;
    }

    // vec8_inplace_append_fd.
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

    // vec8_copying_add_back.
    bool push_back(elem_t value) noexcept {
        return check(detail::owned_push(rec_, value, vec8_impl_copying_grow_for_one));
    }

    // Exchanges the contents (records and failure flags) of two buffers.
    void swap(buffer& other) noexcept { swap_with(other); }
    friend void swap(buffer& a, buffer& b) noexcept { a.swap(b); }

    // vec8_copying_append.
    bool append(const void* bytes, std::size_t n) noexcept {
        return take(vec8_impl_copying_append(vec8_impl_copy_record(&rec_), bytes, n));
    }

#ifdef VEC8_HAS_SPAN
    // Appends the bytes of a span of any byte type.
    template <byte_like B, std::size_t E> bool append(std::span<B, E> bytes) noexcept {
        return append(bytes.data(), bytes.size());
    }
#endif

    // vec8_copying_reserve.
    bool reserve(std::size_t n) noexcept {
        return take(vec8_impl_copying_reserve(vec8_impl_copy_record(&rec_), n, 0));
    }

    // vec8_copying_shrink_to_fit; capacity() tells what it did.
    void shrink_to_fit() noexcept {
        const vec8_impl_outcome out = vec8_impl_copying_shrink(vec8_impl_copy_record(&rec_));
        rec_ = vec8_impl_copy_record(&out.vec);
    }

    // vec8_copying_reserve_exact.
    bool reserve_exact(std::size_t n) noexcept {
        return take(vec8_impl_copying_reserve(vec8_impl_copy_record(&rec_), n, 1));
    }
};

} // namespace copying

} // namespace vec8

#endif // VEC8_HAS_CXX17
#endif // VEC8_BUFFER_HPP
