// SPDX-License-Identifier: MIT
// vec8::inplace::vector<T>: std::vector<T> of a byte type, on the in-place
// edition.
//
// Contents
//   vector<T>            for T = char, signed char, unsigned char, std::byte,
//                        std::int8_t, std::uint8_t, char8_t (C++20): the
//                        interface of std::vector<T> (C++17, with C++20's
//                        additions at C++20), plus try_reserve, try_push_back,
//                        try_resize, try_append, try_insert (bool, never
//                        throw), write_fd, growth without zeroing
//                        (resize_and_overwrite, append_fd, and their try_
//                        forms), and the record: release(), vector(Vec8_t)
//   erase, erase_if      C++20's std::erase / std::erase_if, found by
//                        argument-dependent lookup (`using std::erase;`)
//   vector_failure, set_vector_failure_handler
//                        what a build without exceptions does on a failure
//
// Storage: one in-place record, grown by the edition's functions of
// <vec8/vec8.h>, whose growth and invalidation (the Guarantees at the top of
// that header) the vector keeps, with the allocator hook of the process
// (vec8::set_allocator) in place of an allocator parameter. A vector and a
// Vec8_t pass storage between each other (release(), vector(Vec8_t)), and a
// vector and a vec8::inplace::buffer by move.
//
// Failure, as std::vector has it: a growth that cannot allocate throws
// std::bad_alloc, a size above max_size() std::length_error, at() past the
// end std::out_of_range, and a growth that throws changes nothing (contents,
// size and capacity stay; the strong guarantee, for every growing member).
// Built without exceptions (-fno-exceptions), the vector calls the failure
// handler instead, which must not return: by default it writes one line to
// standard error and aborts; set_vector_failure_handler installs another (a
// handler that returns is followed by std::abort()). A program is built one
// way or the other as a whole. The try_ members never throw nor call the
// handler: false, and nothing changed.
//
// Differences from std::vector: capacities are 1024 * 2^k (reserve(n) and
// the first growth give at least 1024; shrink_to_fit keeps the least such
// capacity that holds the size); there is no allocator parameter
// (allocator_type is std::allocator<T> for code that names it, but the
// storage comes from the vec8 allocator hook); std::erase(v, x) is erase(v, x)
// by argument-dependent lookup; a moved-from vector is empty.
//
// Needs C++17 (<vec8/vec8.hpp> stops with a message below).
#ifndef VEC8_VECTOR_HPP
#define VEC8_VECTOR_HPP

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <type_traits>
#if defined(__cpp_exceptions) || defined(__EXCEPTIONS)
#include <new>
#include <stdexcept>
#define VEC8_VECTOR_THROWS 1
#endif

#include <vec8/buffer.hpp>
#include <vec8/vec8.hpp>

#ifdef VEC8_HAS_CXX17 // else <vec8/vec8.hpp> has stopped with its message

#if __cplusplus >= 202002L
#include <compare>
#endif

namespace vec8::inplace {

// What went wrong, for the failure handler of a build without exceptions.
enum class vector_failure {
    bad_alloc,    // a growth could not allocate
    length_error, // a size above max_size()
    out_of_range, // at() with an index not below the size
};

// The handler: gets the failure and the member that met it ("push_back").
using vector_failure_handler = void (*)(vector_failure failure, const char* member);

namespace detail {

template <class T> struct is_byte : std::false_type {};
template <> struct is_byte<char> : std::true_type {};
template <> struct is_byte<signed char> : std::true_type {};
template <> struct is_byte<unsigned char> : std::true_type {};
template <> struct is_byte<std::byte> : std::true_type {};
#ifdef __cpp_char8_t
template <> struct is_byte<char8_t> : std::true_type {};
#endif

// The default handler: one line on standard error, then abort, as the
// standard library does without exceptions.
inline void report_and_abort(vector_failure failure, const char* member) noexcept {
    const char* what = failure == vector_failure::bad_alloc      ? "std::bad_alloc"
                       : failure == vector_failure::length_error ? "std::length_error"
                                                                 : "std::out_of_range";
    std::fprintf(stderr, "vec8::inplace::vector::%s: %s\n", member, what);
    std::abort();
}

inline std::atomic<vector_failure_handler> failure_handler{&report_and_abort};

// Largest capacity of the sequence 1024 * 2^k whose positions a ptrdiff_t
// tells apart: the largest size a vector can have.
constexpr std::size_t largest_capacity() noexcept {
    std::size_t capacity = 1024;
    while (capacity <= static_cast<std::size_t>(PTRDIFF_MAX) / 2) {
        capacity *= 2;
    }
    return capacity;
}

// Throws the exception of `failure`, or, without exceptions, calls the
// handler (and aborts should it return).
[[noreturn]] inline void fail(vector_failure failure, const char* member) {
#ifdef VEC8_VECTOR_THROWS
    switch (failure) {
    case vector_failure::bad_alloc:
        throw std::bad_alloc();
    case vector_failure::length_error:
        throw std::length_error(member);
    case vector_failure::out_of_range:
        throw std::out_of_range(member);
    }
    std::abort();
#else
    failure_handler.load()(failure, member);
    std::abort();
#endif
}

template <class It> using iterator_category = typename std::iterator_traits<It>::iterator_category;
template <class It>
using if_input_iterator =
    std::enable_if_t<std::is_convertible_v<iterator_category<It>, std::input_iterator_tag>, bool>;
template <class It>
constexpr bool is_forward_iterator =
    std::is_convertible_v<iterator_category<It>, std::forward_iterator_tag>;

} // namespace detail

// Installs `handler` (null: the default one) and returns the one before.
inline vector_failure_handler set_vector_failure_handler(vector_failure_handler handler) noexcept {
    return detail::failure_handler.exchange(handler != nullptr ? handler
                                                               : &detail::report_and_abort);
}

template <class T> class vector : public vec8::detail::pointer_range<vector<T>, T> {
    using range = vec8::detail::pointer_range<vector<T>, T>;
    friend range;

    static_assert(detail::is_byte<T>::value,
                  "vec8::inplace::vector<T> holds bytes: T must be char, signed char, unsigned "
                  "char, std::byte, std::int8_t, std::uint8_t or char8_t");

public:
    using typename range::const_iterator;
    using typename range::const_pointer;
    using typename range::const_reference;
    using typename range::const_reverse_iterator;
    using typename range::difference_type;
    using typename range::iterator;
    using typename range::pointer;
    using typename range::reference;
    using typename range::reverse_iterator;
    using typename range::size_type;
    using typename range::value_type;
    using allocator_type = std::allocator<T>;
    using range::begin;
    using range::end;

    // ---- Construction, assignment, the record ------------------------------

    // Empty: no storage, capacity 0. Allocates nothing.
    constexpr vector() noexcept = default;
    explicit vector(const allocator_type& /*unused*/) noexcept {}

    // n elements of 0 (value-initialised), or of `value`.
    explicit vector(size_type n, const allocator_type& /*unused*/ = allocator_type()) { resize(n); }
    vector(size_type n, const T& value, const allocator_type& /*unused*/ = allocator_type()) {
        assign(n, value);
    }
    template <class It, detail::if_input_iterator<It> = true>
    vector(It first, It last, const allocator_type& /*unused*/ = allocator_type()) {
        append_range(first, last, "vector");
    }
    vector(std::initializer_list<T> init, const allocator_type& /*unused*/ = allocator_type()) {
        append_checked(init.begin(), init.size(), "vector");
    }

    // A copy: storage of the least capacity of the sequence that holds it.
    vector(const vector& other) { append_checked(other.data(), other.size(), "vector"); }
    vector(vector&& other) noexcept : rec_(other.release()) {}

    // Takes over the record `adopted` (storage null or from the current
    // allocator, owned by no one else), released by the destructor. A record
    // without storage becomes the empty vector; a size above the capacity is
    // cut to the capacity.
    explicit vector(Vec8_t adopted) noexcept : rec_(normalised(adopted)) {}

    // Takes over the storage of a buffer, which is left empty.
    explicit vector(buffer&& from) noexcept : rec_(normalised(from.release())) {}

    // Gives the storage to a buffer; the vector is left empty.
    explicit operator buffer() && noexcept { return buffer(release()); }

    ~vector() { vec8_impl_release_storage(rec_.arr, rec_.capacity); }

    vector& operator=(const vector& other) {
        if (this != &other) {
            assign(other.begin(), other.end());
        }
        return *this;
    }
    vector& operator=(vector&& other) noexcept {
        if (this != &other) {
            vector gone(std::move(*this));
            rec_ = other.release();
        }
        return *this;
    }
    vector& operator=(std::initializer_list<T> init) {
        assign(init.begin(), init.end());
        return *this;
    }

    void assign(size_type n, const T& value) {
        const T copy = value;
        reserve_for(n, "assign");
        std::fill_n(data(), n, copy);
        rec_.size = n;
    }
    template <class It, detail::if_input_iterator<It> = true> void assign(It first, It last) {
        if constexpr (detail::is_forward_iterator<It>) {
            const auto n = static_cast<size_type>(std::distance(first, last));
            reserve_for(n, "assign");
            std::copy(first, last, data());
            rec_.size = n;
        } else {
            vector fresh(first, last);
            swap(fresh);
        }
    }
    void assign(std::initializer_list<T> init) { assign(init.begin(), init.end()); }

    // Nominal: the storage comes from the vec8 allocator hook.
    [[nodiscard]] allocator_type get_allocator() const noexcept { return allocator_type(); }

    // Hands the record to the caller, who owns it from then on (destroy it
    // with vec8::destroy); the vector is left empty.
    [[nodiscard]] Vec8_t release() noexcept {
        const Vec8_t out = rec_;
        rec_ = Vec8_t{nullptr, 0, 0};
        return out;
    }

    // The owned record, read-only, for the free functions.
    [[nodiscard]] const Vec8_t& record() const noexcept { return rec_; }

    // ---- Element access ------------------------------------------------------

    [[nodiscard]] reference at(size_type n) {
        if (n >= size()) {
            detail::fail(vector_failure::out_of_range, "at");
        }
        return data()[n];
    }
    [[nodiscard]] const_reference at(size_type n) const {
        if (n >= size()) {
            detail::fail(vector_failure::out_of_range, "at");
        }
        return data()[n];
    }
    [[nodiscard]] reference operator[](size_type n) noexcept { return data()[n]; }
    [[nodiscard]] const_reference operator[](size_type n) const noexcept { return data()[n]; }
    [[nodiscard]] reference front() noexcept { return data()[0]; }
    [[nodiscard]] const_reference front() const noexcept { return data()[0]; }
    [[nodiscard]] reference back() noexcept { return data()[size() - 1]; }
    [[nodiscard]] const_reference back() const noexcept { return data()[size() - 1]; }
    [[nodiscard]] T* data() noexcept { return reinterpret_cast<T*>(rec_.arr); }
    [[nodiscard]] const T* data() const noexcept { return reinterpret_cast<const T*>(rec_.arr); }

    // ---- Iterators: begin, end, cbegin, cend, rbegin, rend, crbegin, crend
    // (pointers), from pointer_range.

    // ---- Capacity ------------------------------------------------------------

    [[nodiscard]] bool empty() const noexcept { return rec_.size == 0; }
    [[nodiscard]] size_type size() const noexcept { return rec_.size; }
    [[nodiscard]] static constexpr size_type max_size() noexcept {
        return detail::largest_capacity();
    }
    [[nodiscard]] size_type capacity() const noexcept { return rec_.capacity; }

    // At least n: the least capacity of the sequence that holds n.
    void reserve(size_type n) {
        if (n > capacity()) {
            reserve_for(n, "reserve");
        }
    }
    [[nodiscard]] bool try_reserve(size_type n) noexcept {
        return n <= capacity() ||
               (n <= max_size() &&
                take(vec8_impl_inplace_grow_to(vec8_impl_copy_record(&rec_), n)));
    }

    // The least capacity of the sequence that holds the size; a request: if
    // the reallocation fails, nothing changes.
    void shrink_to_fit() noexcept {
        (void)take(vec8_impl_inplace_shrink(vec8_impl_copy_record(&rec_)));
    }

    // ---- Modifiers -----------------------------------------------------------

    // Size 0, the storage kept. O(1).
    void clear() noexcept { rec_.size = 0; }

    void push_back(const T& value) {
        if (!try_push_back(value)) {
            grow_failed(size(), 1, "push_back");
        }
    }
    [[nodiscard]] bool try_push_back(const T& value) noexcept {
        return vec8::detail::owned_push(rec_, value, vec8_impl_inplace_grow_for_one);
    }
    template <class... Args> reference emplace_back(Args&&... args) {
        push_back(T(std::forward<Args>(args)...));
        return back();
    }
    void pop_back() noexcept { --rec_.size; }

    // n elements: new ones 0 (or `value`); a smaller n drops the tail.
    void resize(size_type n) {
        if (!try_resize(n)) {
            grow_failed_to(n, "resize");
        }
    }
    void resize(size_type n, const T& value) {
        if (n <= size()) {
            rec_.size = n;
            return;
        }
        const T copy = value;
        const size_type old = size();
        reserve_for(n, "resize");
        std::fill_n(data() + old, n - old, copy);
        rec_.size = n;
    }
    [[nodiscard]] bool try_resize(size_type n) noexcept {
        const size_type old = size();
        if (n > old) {
            if (n > max_size() ||
                !take(vec8_impl_inplace_grow_to(vec8_impl_copy_record(&rec_), n))) {
                return false;
            }
            std::memset(data() + old, 0, n - old);
        }
        rec_.size = n;
        return true;
    }

    iterator insert(const_iterator pos, const T& value) { return insert(pos, &value, &value + 1); }
    iterator insert(const_iterator pos, size_type n, const T& value) {
        const T copy = value;
        const size_type at = index(pos);
        open_gap(at, n, "insert");
        std::fill_n(data() + at, n, copy);
        return data() + at;
    }
    template <class It, detail::if_input_iterator<It> = true>
    iterator insert(const_iterator pos, It first, It last) {
        const size_type at = index(pos);
        if constexpr (std::is_same_v<std::decay_t<It>, T*> ||
                      std::is_same_v<std::decay_t<It>, const T*>) {
            const auto n = static_cast<size_type>(last - first);
            if (!try_insert_bytes(at, first, n)) {
                grow_failed(size(), n, "insert");
            }
        } else if constexpr (detail::is_forward_iterator<It>) {
            const auto n = static_cast<size_type>(std::distance(first, last));
            open_gap(at, n, "insert");
            std::copy(first, last, data() + at);
        } else {
            const vector read(first, last);
            if (!try_insert_bytes(at, read.data(), read.size())) {
                grow_failed(size(), read.size(), "insert");
            }
        }
        return data() + at;
    }
    iterator insert(const_iterator pos, std::initializer_list<T> init) {
        return insert(pos, init.begin(), init.end());
    }
    template <class... Args> iterator emplace(const_iterator pos, Args&&... args) {
        const T value(std::forward<Args>(args)...);
        return insert(pos, &value, &value + 1);
    }

    // The non-throwing insertions (vec8_inplace_try_insert).
    [[nodiscard]] bool try_insert(const_iterator pos, const T& value) noexcept {
        return try_insert_bytes(index(pos), &value, 1);
    }
    [[nodiscard]] bool try_insert(const_iterator pos, const T* first, size_type n) noexcept {
        return try_insert_bytes(index(pos), first, n);
    }

    // Appends [first, last), or the n elements at `first` (which may lie in
    // the vector), without throwing.
    [[nodiscard]] bool try_append(const T* first, size_type n) noexcept {
        if (n == 0) {
            return true;
        }
        if (n > max_size() - size()) {
            return false;
        }
        if (rec_.arr == nullptr) {
            // First storage, every byte of it written here: not cleared.
            if (!take(vec8_impl_inplace_grow_to(vec8_impl_copy_record(&rec_), n))) {
                return false;
            }
            std::memmove(data(), first, n);
            rec_.size = n;
            return true;
        }
        return take(vec8_impl_inplace_append(vec8_impl_copy_record(&rec_), first, n));
    }
    template <class It, detail::if_input_iterator<It> = true>
    [[nodiscard]] bool try_append(It first, It last) noexcept {
        if constexpr (std::is_same_v<std::decay_t<It>, T*> ||
                      std::is_same_v<std::decay_t<It>, const T*>) {
            return try_append(first, static_cast<size_type>(last - first));
        } else if constexpr (detail::is_forward_iterator<It>) {
            const auto n = static_cast<size_type>(std::distance(first, last));
            if (n > max_size() - size() ||
                !take(vec8_impl_inplace_grow_to(vec8_impl_copy_record(&rec_), size() + n))) {
                return false;
            }
            std::copy(first, last, end());
            rec_.size += n;
            return true;
        } else {
            // One pass only: read into a vector of its own, then append, so
            // that a failure leaves this one as it was.
            vector read;
            for (; first != last; ++first) {
                if (!read.try_push_back(*first)) {
                    return false;
                }
            }
            return try_append(read.data(), read.size());
        }
    }

    iterator erase(const_iterator pos) noexcept { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last) noexcept {
        const size_type at = index(first);
        const size_type gone = static_cast<size_type>(last - first);
        if (gone != 0) {
            std::memmove(data() + at, data() + at + gone, size() - at - gone);
            rec_.size -= gone;
        }
        return data() + at;
    }

    void swap(vector& other) noexcept { std::swap(rec_, other.rec_); }
    friend void swap(vector& a, vector& b) noexcept { a.swap(b); }

    // ---- Output --------------------------------------------------------------

    // vec8_write_fd. Never throws.
    std::ptrdiff_t write_fd(int fd) const noexcept {
        const Vec8_t cur = rec_;
        return vec8::write_fd(&cur, fd);
    }

    // ---- Growth without zeroing ----------------------------------------------
    // Storage filled once, where resize(n) followed by a read or a copy
    // writes every new byte twice (zeros first). Both members grow as
    // reserve does and leave the new bytes as the allocator gives them.

    // C++23's std::basic_string::resize_and_overwrite: makes the capacity at
    // least n (the least of the sequence that holds n), then calls
    // std::move(op)(p, n) with p = data(). [p, p + min(size(), n)) holds the
    // elements, the rest of [p, p + n) no defined value; op writes what it
    // will and returns r, an integer from 0 to n, and the vector then holds
    // [p, p + r): op must have written every byte of it. A result below 0
    // counts as 0 and one above n as n, so the size never claims bytes op was
    // not given. A growth that fails throws as reserve does (std::length_error
    // above max_size(), std::bad_alloc), before op runs and with nothing
    // changed. The standard makes it a precondition that op does not throw;
    // here an exception from op propagates with the size as before the call,
    // the capacity as grown and the elements as op left them. Invalidates
    // pointers into the vector. O(1) plus the growth, plus op. For n = 0 on a
    // vector without storage p is null.
    template <class Operation> void resize_and_overwrite(size_type n, Operation op) {
        reserve_for(n, "resize_and_overwrite");
        (void)try_resize_and_overwrite(n, std::move(op)); // the capacity is there
    }

    // The same without throwing on a failed growth: false, op not called and
    // nothing changed. Throws only what op throws.
    template <class Operation>
    [[nodiscard]] bool try_resize_and_overwrite(size_type n, Operation op) noexcept(
        std::is_nothrow_invocable_v<Operation, T*, size_type>) {
        if (!try_reserve(n)) {
            return false;
        }
        const auto written = std::move(op)(data(), size_type{n});
        static_assert(std::is_integral_v<decltype(written)>,
                      "resize_and_overwrite: the operation must return an integer");
        rec_.size = written <= 0 ? 0 : std::min(static_cast<size_type>(written), n);
        return true;
    }

    // vec8_inplace_append_fd: appends what `fd` reads, until end of file or
    // `limit` bytes (at most max_size() - size()), and returns the number of
    // bytes appended. A read error is a result, as for write_fd: -1 with
    // errno from read (EBADF, EAGAIN on a non-blocking descriptor with
    // nothing to read, ...; a read a signal interrupted is retried), the size
    // and the elements as before (the bytes read are dropped) and the
    // capacity possibly grown. A growth that cannot allocate (ENOMEM from
    // the C function) throws std::bad_alloc, with the vector as after a read
    // error: unlike the other growing members the capacity may have grown (by
    // the doublings before the one that failed), though never the size.
    // POSIX only.
    std::ptrdiff_t append_fd(int fd, size_type limit = max_size()) {
        const std::ptrdiff_t got = try_append_fd(fd, limit);
        if (got < 0 && errno == ENOMEM) {
            detail::fail(vector_failure::bad_alloc, "append_fd");
        }
        return got;
    }

    // The same without throwing: a growth that cannot allocate is -1 with
    // ENOMEM, as from vec8_inplace_append_fd.
    [[nodiscard]] std::ptrdiff_t try_append_fd(int fd, size_type limit = max_size()) noexcept {
        const size_type before = size();
        const size_type most = std::min(limit, max_size() - before);
        return take(vec8_impl_inplace_read_fd(vec8_impl_copy_record(&rec_), fd, most))
                   ? static_cast<std::ptrdiff_t>(size() - before)
                   : -1;
    }

    // ---- Comparisons -----------------------------------------------------------

    friend bool operator==(const vector& a, const vector& b) noexcept {
        return a.size() == b.size() &&
               (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
    }
#if __cplusplus >= 202002L
    friend std::strong_ordering operator<=>(const vector& a, const vector& b) noexcept {
        return compare(a, b) <=> 0;
    }
#else
    friend bool operator!=(const vector& a, const vector& b) noexcept {
        return !(a == b);
    }
    friend bool operator<(const vector& a, const vector& b) noexcept {
        return compare(a, b) < 0;
    }
    friend bool operator>(const vector& a, const vector& b) noexcept {
        return compare(a, b) > 0;
    }
    friend bool operator<=(const vector& a, const vector& b) noexcept {
        return compare(a, b) <= 0;
    }
    friend bool operator>=(const vector& a, const vector& b) noexcept {
        return compare(a, b) >= 0;
    }
#endif

private:
    [[nodiscard]] size_type held() const noexcept {
        return size();
    }

    // Lexicographic order, as std::vector's (the elements' own order: signed
    // for signed types): negative, 0 or positive.
    static int compare(const vector& a, const vector& b) noexcept {
        const size_type common = std::min(a.size(), b.size());
        if constexpr (std::is_same_v<T, std::byte> || std::is_unsigned_v<T>) {
            const int order = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
            if (order != 0) {
                return order;
            }
        } else {
            const auto at = std::mismatch(a.begin(), a.begin() + common, b.begin());
            if (at.first != a.begin() + common) {
                return *at.first < *at.second ? -1 : 1;
            }
        }
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    }

    size_type index(const_iterator pos) const noexcept {
        return static_cast<size_type>(pos - data());
    }

    // The record as the vector keeps it: no storage means size and capacity
    // 0, and the size is never above the capacity.
    static constexpr Vec8_t normalised(Vec8_t rec) noexcept {
        if (rec.arr == nullptr) {
            return Vec8_t{nullptr, 0, 0};
        }
        if (rec.size > rec.capacity) {
            rec.size = rec.capacity;
        }
        return rec;
    }

    bool take(const vec8_impl_outcome& out) noexcept {
        rec_ = vec8_impl_copy_record(&out.vec);
        return out.done != 0;
    }

    // A growth by n elements failed: above max_size() a length error, else
    // the allocation.
    // Static, the size passed by value: the failure path takes no address
    // of the vector, which can then stay in registers in an append loop.
    [[noreturn]] static void grow_failed(size_type held, size_type n, const char* member) {
        detail::fail(n > max_size() - held ? vector_failure::length_error
                                           : vector_failure::bad_alloc,
                     member);
    }
    [[noreturn]] static void grow_failed_to(size_type n, const char* member) {
        detail::fail(n > max_size() ? vector_failure::length_error : vector_failure::bad_alloc,
                     member);
    }

    // Capacity for n elements, or the failure (nothing changed).
    void reserve_for(size_type n, const char* member) {
        if (n > capacity() &&
            (n > max_size() || !take(vec8_impl_inplace_grow_to(vec8_impl_copy_record(&rec_), n)))) {
            grow_failed_to(n, member);
        }
    }

    void append_checked(const T* first, size_type n, const char* member) {
        if (!try_append(first, n)) {
            grow_failed(size(), n, member);
        }
    }
    template <class It> void append_range(It first, It last, const char* member) {
        if (!try_append(first, last)) {
            grow_failed(size(), 1, member);
        }
    }

    // n more elements at position `at`, whose values the caller writes: the
    // tail moves up. Throws (nothing changed) when the growth fails.
    void open_gap(size_type at, size_type n, const char* member) {
        if (n == 0) {
            return;
        }
        if (n > max_size() - size()) {
            grow_failed(size(), n, member);
        }
        reserve_for(size() + n, member);
        std::memmove(data() + at + n, data() + at, size() - at);
        rec_.size += n;
    }

    // The edition's insert, which takes a source inside the vector too.
    bool try_insert_bytes(size_type at, const T* first, size_type n) noexcept {
        if (n == 0) {
            return true;
        }
        if (n > max_size() - size()) {
            return false;
        }
        if (at == size()) {
            return try_append(first, n); // at the end: an append, as cheap
        }
        return take(vec8_impl_inplace_insert(vec8_impl_copy_record(&rec_), at, first, n));
    }

    Vec8_t rec_{nullptr, 0, 0};
};

// C++20's std::erase and std::erase_if for the vector: the number of
// elements removed.
template <class T, class U> typename vector<T>::size_type erase(vector<T>& v, const U& value) {
    const auto kept = std::remove(v.begin(), v.end(), value);
    const auto gone = static_cast<typename vector<T>::size_type>(v.end() - kept);
    v.erase(kept, v.end());
    return gone;
}
template <class T, class Pred> typename vector<T>::size_type erase_if(vector<T>& v, Pred pred) {
    const auto kept = std::remove_if(v.begin(), v.end(), pred);
    const auto gone = static_cast<typename vector<T>::size_type>(v.end() - kept);
    v.erase(kept, v.end());
    return gone;
}

} // namespace vec8::inplace

#undef VEC8_VECTOR_THROWS

#endif // VEC8_HAS_CXX17
#endif // VEC8_VECTOR_HPP
