// SPDX-License-Identifier: MIT
// vec8::inplace::vector<T, Allocator>: std::vector<T, Allocator> of a byte
// type, on the in-place edition; vec8::pmr::vector<T>, as std::pmr::vector.
//
// Contents
//   vector<T, Allocator> for T = char, signed char, unsigned char, std::byte,
//                        std::int8_t, std::uint8_t, char8_t (C++20): the
//                        interface of std::vector<T, Allocator> (C++17, with
//                        C++20's additions at C++20), an allocator-aware
//                        container, plus try_reserve, try_push_back,
//                        try_resize, try_append, try_insert (bool, never
//                        throw), write_fd, growth without zeroing
//                        (resize_and_overwrite, append_fd, and their try_
//                        forms), and with std::allocator the record:
//                        release(), vector(Vec8_t), moves with the buffer
//   pmr::vector<T>       vector<T, std::pmr::polymorphic_allocator<T>>
//   erase, erase_if      C++20's std::erase / std::erase_if, found by
//                        argument-dependent lookup (`using std::erase;`)
//   vector_failure, set_vector_failure_handler
//                        what a build without exceptions does on a failure
//
// Storage: one in-place record, owned. With std::allocator (the default) it
// comes from the allocator hook of the process (vec8::set_allocator), grows
// by realloc and invalidates what the Guarantees at the top of <vec8/vec8.h>
// say a growth invalidates; a vector and a Vec8_t pass storage between each
// other (release(), vector(Vec8_t)), and a vector and a vec8::inplace::buffer
// by move; whatever capacity the record has, each side grows it by its own
// rule (the free functions and the buffers double it, as they double any
// capacity they are handed). With any other allocator the storage comes from
// that allocator alone, through std::allocator_traits: a growth allocates,
// copies the bytes and deallocates (the hook is not involved), and the
// allocator is copied, moved and swapped as its propagate_on_container_*
// traits say (a move assignment between unequal allocators that do not
// propagate copies the elements into the target's own storage). The choice
// is made once, at compile time (uses_hook); the members are the same.
// An empty allocator costs no bytes: sizeof(vector<T>) == sizeof(Vec8_t).
//
// Capacity, the vector's own (the free functions and the buffers keep the
// edition's 1024 * 2^k): a growth by one element or a few doubles the
// capacity, starting at 16, or takes what it needs when that is more
// (detail::next_capacity, the one growth policy); reserve(n), copies, assign
// and the count and range constructors take exactly what they need, as
// std::vector's do; shrink_to_fit takes the size (an empty vector gives its
// storage back). So a string of 16 bytes pushed byte by byte costs one
// allocation (std::vector: five) in the same block of the C library as
// std::vector's, and from 32 bytes up the capacities are std::vector's. 16 was
// chosen by perf/small_vectors.cpp (1,000,000 strings of 16 bytes and 200,000
// of 200, each pushed byte by byte plus a copy, all alive; g++ 12, glibc 2.36):
// first capacity 8, 16, 24, 32 took 0.84, 0.73, 0.74, 0.79 of std::vector's
// time at 16 bytes (peak memory 1.00, 1.00, 1.00, 1.14) and 1.07, 1.01, 1.15,
// 0.98 at 200 bytes (memory 1.00, 1.00, 1.23, 1.00).
//
// Failure, as std::vector has it: a growth that cannot allocate throws
// std::bad_alloc (an allocator's own exception other than std::bad_alloc
// ends the program: the growth paths are noexcept), a size above max_size()
// std::length_error, at() past the end std::out_of_range, and a growth that
// throws changes nothing (contents, size and capacity stay; the strong
// guarantee, for every growing member).
// Built without exceptions (-fno-exceptions), the vector calls the failure
// handler instead, which must not return: by default it writes one line to
// standard error and aborts; set_vector_failure_handler installs another (a
// handler that returns is followed by std::abort()). A program is built one
// way or the other as a whole. The try_ members never throw nor call the
// handler: false, and nothing changed.
//
// Differences from std::vector: the capacities above (a first growth gives
// 16, where libstdc++ gives 1, 2, 4, 8 on the way); the allocator's pointer
// type must be T* (no fancy pointers); std::erase(v, x) is erase(v, x) by
// argument-dependent lookup; a moved-from vector is empty. The elements are
// bytes written in place: an allocator's construct and destroy are not
// called, and max_size() is PTRDIFF_MAX whatever the allocator's. A range
// given by pointers to any byte type is copied as bytes (so a char range
// fills a vector<std::byte> too) and may lie in the vector itself (insert,
// assign, try_append), which for std::vector is a precondition; a range of
// any other element type converts each element, as std::vector's does. No
// deduction guide: the element type is always named.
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
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <type_traits>
#if __has_include(<memory_resource>)
#include <memory_resource>
#endif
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

// insert_grown's attribute (see there).
#if defined(__clang__)
#define VEC8_CLANG_NOINLINE [[gnu::noinline]]
#else
#define VEC8_CLANG_NOINLINE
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

// The largest size a vector can have: positions a ptrdiff_t tells apart.
constexpr std::size_t largest_size = static_cast<std::size_t>(PTRDIFF_MAX);

// The capacity a vector without storage takes at its first growth by one or
// a few elements: within the C library's smallest block (glibc's holds 24
// bytes), and a power of two, so that later doublings reach the capacities
// std::vector does. Chosen by measurement: "Capacity" at the top of this
// header.
constexpr std::size_t first_capacity = 16;

// The vector's growth policy, in one place: the capacity a vector of
// capacity `capacity` grows to when it must hold `need` elements (need above
// the capacity, at most largest_size): twice the capacity (first_capacity for
// none, largest_size when twice would pass it), or `need` itself when that is
// more. Requests of an exact size (reserve, copies, assign, the sized
// constructors) do not come here: they take `need`.
constexpr std::size_t next_capacity(std::size_t capacity, std::size_t need) noexcept {
    const std::size_t doubled = capacity == 0                 ? first_capacity
                                : capacity > largest_size / 2 ? largest_size
                                                              : capacity * 2;
    return doubled > need ? doubled : need;
}

// A vector's record and its allocator: an empty allocator as a base, so that
// it costs no bytes (the record alone, as with std::allocator), any other as
// a member. The default constructors are user-provided, so that the vector's
// `impl_()` runs them alone, without zeroing the object first.
template <class A, bool = std::is_empty_v<A> && !std::is_final_v<A>> struct vector_storage : A {
    Vec8_t rec{nullptr, 0, 0};
    constexpr vector_storage() noexcept(noexcept(A())) : A() {}
    explicit vector_storage(const A& alloc) noexcept : A(alloc) {}
    explicit vector_storage(A&& alloc) noexcept : A(std::move(alloc)) {}
    A& allocator() noexcept { return *this; }
    const A& allocator() const noexcept { return *this; }
};
template <class A> struct vector_storage<A, false> {
    A alloc{};
    Vec8_t rec{nullptr, 0, 0};
    constexpr vector_storage() noexcept(noexcept(A())) {}
    explicit vector_storage(const A& from) noexcept : alloc(from) {}
    explicit vector_storage(A&& from) noexcept : alloc(std::move(from)) {}
    A& allocator() noexcept { return alloc; }
    const A& allocator() const noexcept { return alloc; }
};

// Puts a record's size back to `size` when it goes out of scope, unless
// dismissed: the reads of a single-pass range store into the spare capacity
// before they know whether the whole range fits, and an exception from the
// range (or a failed growth) must leave the vector as it was.
struct size_restorer {
    Vec8_t& rec;
    std::size_t size;
    bool armed = true;
    size_restorer(Vec8_t& of, std::size_t kept) noexcept : rec(of), size(kept) {}
    size_restorer(const size_restorer&) = delete;
    size_restorer& operator=(const size_restorer&) = delete;
    ~size_restorer() {
        if (armed) {
            rec.size = size;
        }
    }
};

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

// What a single-pass range's element becomes: converted as an assignment
// converts it (and only where one compiles), but spelled as a cast, so that a
// range of int, say, reads without a conversion warning in a strict build, as
// it does through std::copy (whose warnings stay in the standard headers). An
// element of type T passes on by reference, as it was.
template <class T, class V> constexpr decltype(auto) element_from(V&& read) {
    static_assert(std::is_convertible_v<V&&, T>,
                  "vec8::inplace::vector<T>: the range's elements must convert to T");
    if constexpr (std::is_same_v<std::remove_cv_t<std::remove_reference_t<V>>, T>) {
        return std::forward<V>(read);
    } else {
        return static_cast<T>(std::forward<V>(read));
    }
}

// A pointer to bytes of any of the byte types: a range of them is copied as
// bytes (memmove), each byte's value converting to any other byte type's as
// its representation does. A range of any other element type (int, bool, a
// wider integer) converts element by element, as std::vector's members do.
template <class It> using pointee = std::remove_const_t<std::remove_pointer_t<It>>;
template <class It>
constexpr bool is_byte_pointer = std::is_pointer_v<It> ? is_byte<pointee<It>>::value : false;

} // namespace detail

// Installs `handler` (null: the default one) and returns the one before.
inline vector_failure_handler set_vector_failure_handler(vector_failure_handler handler) noexcept {
    return detail::failure_handler.exchange(handler != nullptr ? handler
                                                               : &detail::report_and_abort);
}

template <class T, class Allocator = std::allocator<T>>
class vector : public vec8::detail::pointer_range<vector<T, Allocator>, T> {
    using range = vec8::detail::pointer_range<vector<T, Allocator>, T>;
    friend range;
    using traits = std::allocator_traits<Allocator>;

    // With std::allocator the storage comes from the process's allocator
    // hook, grows by realloc and passes to and from Vec8_t and the buffers;
    // with any other allocator it comes from that allocator alone.
    static constexpr bool uses_hook = std::is_same_v<Allocator, std::allocator<T>>;

    static_assert(detail::is_byte<T>::value,
                  "vec8::inplace::vector<T> holds bytes: T must be char, signed char, unsigned "
                  "char, std::byte, std::int8_t, std::uint8_t or char8_t");
    static_assert(std::is_same_v<typename traits::value_type, T>,
                  "vec8::inplace::vector<T, Allocator>: Allocator::value_type must be T");
    static_assert(std::is_same_v<typename traits::pointer, T*>,
                  "vec8::inplace::vector<T, Allocator>: the allocator's pointer must be T*");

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
    using allocator_type = Allocator;
    using range::begin;
    using range::end;

    // ---- Construction, assignment, the record ------------------------------
    // Every constructor has its allocator-extended form; a copy's allocator is
    // select_on_container_copy_construction's, a move's the moved one's.

    // Empty: no storage, capacity 0. Allocates nothing. Written out, with its
    // member's initialiser, as -Weffc++ asks of every constructor; a template,
    // so that the vector is default constructible exactly when its allocator
    // is (std::is_default_constructible tells, without an error).
    template <class A = Allocator,
              std::enable_if_t<std::is_default_constructible_v<A>, bool> = true>
    constexpr vector() noexcept(noexcept(A())) : impl_() {}
    explicit vector(const Allocator& alloc) noexcept : impl_(alloc) {}

    // n elements of 0 (value-initialised), or of `value`: capacity n.
    explicit vector(size_type n, const Allocator& alloc = Allocator()) : impl_(alloc) {
        reserve_exact(n, "vector");
        if (n != 0) {
            std::memset(data(), 0, n);
        }
        impl_.rec.size = n;
    }
    vector(size_type n, const T& value, const Allocator& alloc = Allocator()) : impl_(alloc) {
        reserve_exact(n, "vector");
        std::fill_n(data(), n, value);
        impl_.rec.size = n;
    }
    // The elements of [first, last): capacity their count (a single-pass
    // range: the capacity its growth reached). Delegating, so that the
    // destructor gives back the storage when the range throws.
    template <class It, detail::if_input_iterator<It> = true>
    vector(It first, It last, const Allocator& alloc = Allocator()) : vector(alloc) {
        assign(first, last);
    }
    vector(std::initializer_list<T> init, const Allocator& alloc = Allocator()) : impl_(alloc) {
        assign(init.begin(), init.end());
    }

    // A copy: capacity the size (none when empty).
    vector(const vector& other)
        : impl_(traits::select_on_container_copy_construction(other.allocator())) {
        copy_in(other);
    }
    vector(const vector& other, const Allocator& alloc) : impl_(alloc) { copy_in(other); }
    // A move takes the storage; the moved-from vector is empty.
    vector(vector&& other) noexcept : impl_(std::move(other.allocator())) {
        impl_.rec = other.take_record();
    }
    // With an allocator unequal to the moved one's, the elements are copied
    // into storage of its own and the moved-from vector is left empty.
    vector(vector&& other, const Allocator& alloc) : impl_(alloc) {
        if (traits::is_always_equal::value || allocator() == other.allocator()) {
            impl_.rec = other.take_record();
        } else {
            assign(other.begin(), other.end());
            other.clear();
        }
    }

    // Takes over the record `adopted` (storage null or from the current
    // allocator, owned by no one else), released by the destructor. A record
    // without storage becomes the empty vector; a size above the capacity is
    // cut to the capacity. std::allocator only.
    template <bool hook = uses_hook, std::enable_if_t<hook, bool> = true>
    explicit vector(Vec8_t adopted) noexcept : impl_(Allocator()) {
        impl_.rec = normalised(adopted);
    }

    // Takes over the storage of a buffer, which is left empty. std::allocator
    // only.
    template <bool hook = uses_hook, std::enable_if_t<hook, bool> = true>
    explicit vector(buffer&& from) noexcept : impl_(Allocator()) {
        impl_.rec = normalised(from.release());
    }

    // Gives the storage to a buffer; the vector is left empty. std::allocator
    // only.
    template <bool hook = uses_hook, std::enable_if_t<hook, bool> = true>
    explicit operator buffer() && noexcept {
        return buffer(release());
    }

    ~vector() { free_storage(); }

    // A copy into a capacity that holds it keeps the storage; into a smaller
    // one it moves to new storage of capacity the size. An allocator that
    // propagates on copy assignment comes along (the storage of an unequal
    // one given back first).
    vector& operator=(const vector& other) {
        if (this != &other) {
            if constexpr (traits::propagate_on_container_copy_assignment::value) {
                if (!traits::is_always_equal::value && allocator() != other.allocator()) {
                    free_storage();
                    impl_.rec = Vec8_t{nullptr, 0, 0};
                }
                allocator() = other.allocator();
            }
            assign(other.begin(), other.end());
        }
        return *this;
    }
    // Takes the storage when the allocators allow it (propagating on move
    // assignment, always equal, or equal); otherwise the elements are copied
    // into this vector's own storage. The moved-from vector is empty.
    vector&
    operator=(vector&& other) noexcept(traits::propagate_on_container_move_assignment::value ||
                                       traits::is_always_equal::value) {
        if (this != &other) {
            if constexpr (traits::propagate_on_container_move_assignment::value ||
                          traits::is_always_equal::value) {
                free_storage();
                impl_.rec = other.take_record();
                if constexpr (traits::propagate_on_container_move_assignment::value) {
                    allocator() = std::move(other.allocator());
                }
            } else if (allocator() == other.allocator()) {
                free_storage();
                impl_.rec = other.take_record();
            } else {
                assign(other.begin(), other.end());
                other.clear();
            }
        }
        return *this;
    }
    vector& operator=(std::initializer_list<T> init) {
        assign(init.begin(), init.end());
        return *this;
    }

    // The assigns keep the capacity when the new elements fit in it (from a
    // range of any kind); otherwise the elements move to new storage: of
    // capacity their count, or, from a single-pass range, the capacity its
    // growth reached.
    void assign(size_type n, const T& value) {
        const T copy = value;
        if (n > capacity()) {
            renew(n);
        }
        std::fill_n(data(), n, copy);
        impl_.rec.size = n;
    }
    template <class It, detail::if_input_iterator<It> = true> void assign(It first, It last) {
        if constexpr (detail::is_forward_iterator<It>) {
            const auto n = static_cast<size_type>(std::distance(first, last));
            if (n > capacity()) {
                renew(n);
            }
            if constexpr (detail::is_byte_pointer<It>) {
                if (n != 0) {
                    std::memmove(data(), first, n); // a source in the vector too
                }
            } else {
                std::copy(first, last, data());
            }
            impl_.rec.size = n;
        } else if (!assign_input(first, last)) {
            grow_failed(size(), 1, "assign");
        }
    }
    void assign(std::initializer_list<T> init) { assign(init.begin(), init.end()); }

    [[nodiscard]] allocator_type get_allocator() const noexcept { return allocator(); }

    // Hands the record to the caller, who owns it from then on (destroy it
    // with vec8::destroy); the vector is left empty. The free functions and
    // the buffers grow it by their rule (doubling the capacity it has).
    // std::allocator only.
    template <bool hook = uses_hook, std::enable_if_t<hook, bool> = true>
    [[nodiscard]] Vec8_t release() noexcept {
        return take_record();
    }

    // The owned record, read-only, for the free functions (which may read
    // it whatever the allocator, and grow it only with std::allocator).
    [[nodiscard]] const Vec8_t& record() const noexcept { return impl_.rec; }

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
    [[nodiscard]] T* data() noexcept { return reinterpret_cast<T*>(impl_.rec.arr); }
    [[nodiscard]] const T* data() const noexcept {
        return reinterpret_cast<const T*>(impl_.rec.arr);
    }

    // ---- Iterators: begin, end, cbegin, cend, rbegin, rend, crbegin, crend
    // (pointers), from pointer_range.

    // ---- Capacity ------------------------------------------------------------

    [[nodiscard]] bool empty() const noexcept { return impl_.rec.size == 0; }
    [[nodiscard]] size_type size() const noexcept { return impl_.rec.size; }
    [[nodiscard]] static constexpr size_type max_size() noexcept { return detail::largest_size; }
    [[nodiscard]] size_type capacity() const noexcept { return impl_.rec.capacity; }

    // A capacity below n becomes exactly n.
    void reserve(size_type n) { reserve_exact(n, "reserve"); }
    [[nodiscard]] bool try_reserve(size_type n) noexcept {
        return n <= capacity() || (n <= max_size() && try_set_capacity(n));
    }

    // Capacity the size (no storage when empty); a request: if the
    // reallocation fails, nothing changes.
    void shrink_to_fit() noexcept {
        if (empty()) { // an adopted block of capacity 0 too
            free_storage();
            impl_.rec = Vec8_t{nullptr, 0, 0};
            return;
        }
        if (size() != capacity()) {
            (void)try_set_capacity(size());
        }
    }

    // ---- Modifiers -----------------------------------------------------------
    // Each is inline while the elements fit in the capacity; a growth goes
    // through try_set_capacity, to next_capacity's capacity.

    // Size 0, the storage kept. O(1).
    void clear() noexcept { impl_.rec.size = 0; }

    void push_back(const T& value) {
        if (!try_push_back(value)) {
            grow_failed(size(), 1, "push_back");
        }
    }
    [[nodiscard]] bool try_push_back(const T& value) noexcept {
        if constexpr (uses_hook) {
            return vec8::detail::owned_push(impl_.rec, value, &grow_for_one);
        } else {
            // As owned_push, the slow path given a copy of the record and of
            // the allocator by value, so that the record stays in registers.
            // The value is read first: it may be an element, which the growth
            // releases with the old block.
            const T copy = value;
            if (impl_.rec.size >= impl_.rec.capacity) {
                const Vec8_t cur = vec8_impl_copy_record(&impl_.rec);
                const vec8_impl_outcome grown =
                    reallocated(cur, capacity_for_one(cur), allocator());
                if (grown.done == 0) {
                    return false;
                }
                impl_.rec = vec8_impl_copy_record(&grown.vec);
            }
            const size_type held = impl_.rec.size;
            reinterpret_cast<T*>(impl_.rec.arr)[held] = copy;
            impl_.rec.size = held + 1;
            return true;
        }
    }
    template <class... Args> reference emplace_back(Args&&... args) {
        push_back(T(std::forward<Args>(args)...));
        return back();
    }
    void pop_back() noexcept { --impl_.rec.size; }

    // n elements: new ones 0 (or `value`); a smaller n drops the tail.
    void resize(size_type n) {
        if (n > capacity()) {
            grow_to(n, "resize");
        }
        if (n > size()) {
            std::memset(data() + size(), 0, n - size());
        }
        impl_.rec.size = n;
    }
    void resize(size_type n, const T& value) {
        const T copy = value;
        if (n > capacity()) {
            grow_to(n, "resize");
        }
        if (n > size()) {
            std::fill_n(data() + size(), n - size(), copy);
        }
        impl_.rec.size = n;
    }
    [[nodiscard]] bool try_resize(size_type n) noexcept {
        // max_size() first: a compiler then sees that the fill never gets more.
        if (n > max_size() || (n > capacity() && !try_grow_to(n))) {
            return false;
        }
        if (n > size()) {
            std::memset(data() + size(), 0, n - size());
        }
        impl_.rec.size = n;
        return true;
    }

    iterator insert(const_iterator pos, const T& value) {
        const T copy = value; // `value` may be an element that the insert moves
        return insert(pos, &copy, &copy + 1);
    }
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
        if constexpr (detail::is_byte_pointer<It>) {
            const auto n = static_cast<size_type>(last - first);
            if (!try_insert_bytes(at, reinterpret_cast<const T*>(first), n)) {
                grow_failed(size(), n, "insert");
            }
        } else if constexpr (detail::is_forward_iterator<It>) {
            const auto n = static_cast<size_type>(std::distance(first, last));
            open_gap(at, n, "insert");
            std::copy(first, last, data() + at);
        } else {
            // Read once, onto the end, then turned into place.
            const size_type old = size();
            if (!append_input(first, last)) {
                grow_failed(size(), 1, "insert");
            }
            std::rotate(data() + at, data() + old, data() + size());
        }
        return data() + at;
    }
    iterator insert(const_iterator pos, std::initializer_list<T> init) {
        return insert(pos, init.begin(), init.end());
    }
    template <class... Args> iterator emplace(const_iterator pos, Args&&... args) {
        // Made as std::vector makes it (T constructible from the arguments),
        // as a cast: no conversion warning for an int argument, say.
        static_assert(
            std::is_constructible_v<T, Args&&...>,
            "vec8::inplace::vector<T>::emplace: T must be constructible from the arguments");
        const T value = T(std::forward<Args>(args)...);
        return insert(pos, &value, &value + 1);
    }

    // The non-throwing insertions (vec8_inplace_try_insert).
    [[nodiscard]] bool try_insert(const_iterator pos, const T& value) noexcept {
        const T copy = value;
        return try_insert_bytes(index(pos), &copy, 1);
    }
    [[nodiscard]] bool try_insert(const_iterator pos, const T* first, size_type n) noexcept {
        return try_insert_bytes(index(pos), first, n);
    }

    // Appends [first, last), or the n elements at `first` (which may lie in
    // the vector), without throwing.
    [[nodiscard]] bool try_append(const T* first, size_type n) noexcept {
        return try_insert_bytes(size(), first, n);
    }
    template <class It, detail::if_input_iterator<It> = true>
    [[nodiscard]] bool try_append(It first, It last) noexcept {
        if constexpr (detail::is_byte_pointer<It>) {
            return try_append(reinterpret_cast<const T*>(first),
                              static_cast<size_type>(last - first));
        } else if constexpr (detail::is_forward_iterator<It>) {
            const auto n = static_cast<size_type>(std::distance(first, last));
            if (n > capacity() - size() && (n > max_size() - size() || !try_grow_to(size() + n))) {
                return false;
            }
            std::copy(first, last, end());
            impl_.rec.size += n;
            return true;
        } else {
            return append_input(first, last);
        }
    }

    iterator erase(const_iterator pos) noexcept { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last) noexcept {
        const size_type at = index(first);
        const size_type gone = static_cast<size_type>(last - first);
        if (gone != 0) {
            std::memmove(data() + at, data() + at + gone, size() - at - gone);
            impl_.rec.size -= gone;
        }
        return data() + at;
    }

    // The allocators too when they propagate on swap (otherwise they must be
    // equal, as for std::vector).
    void swap(vector& other) noexcept {
        if constexpr (traits::propagate_on_container_swap::value) {
            using std::swap;
            swap(allocator(), other.allocator());
        }
        swap_records(other);
    }
    friend void swap(vector& a, vector& b) noexcept { a.swap(b); }

    // ---- Output --------------------------------------------------------------

    // vec8_write_fd. Never throws.
    std::ptrdiff_t write_fd(int fd) const noexcept {
        const Vec8_t cur = impl_.rec;
        return vec8::write_fd(&cur, fd);
    }

    // ---- Growth without zeroing ----------------------------------------------
    // Storage filled once, where resize(n) followed by a read or a copy
    // writes every new byte twice (zeros first). Both members grow by the
    // growth policy, through the vector's allocator (append_fd with
    // std::allocator as vec8_inplace_append_fd grows), and leave the new
    // bytes as the allocator gives them.

    // C++23's std::basic_string::resize_and_overwrite: makes the capacity at
    // least n (by the growth policy, as push_back grows), then calls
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
        if (n > capacity()) {
            grow_to(n, "resize_and_overwrite");
        }
        (void)try_resize_and_overwrite(n, std::move(op)); // the capacity is there
    }

    // The same without throwing on a failed growth: false, op not called and
    // nothing changed. Throws only what op throws.
    template <class Operation>
    [[nodiscard]] bool try_resize_and_overwrite(size_type n, Operation op) noexcept(
        std::is_nothrow_invocable_v<Operation, T*, size_type>) {
        // max_size() first: a compiler then sees that op is never given more.
        if (n > max_size() || (n > capacity() && !try_grow_to(n))) {
            return false;
        }
        const auto written = std::move(op)(data(), size_type{n});
        static_assert(std::is_integral_v<decltype(written)>,
                      "resize_and_overwrite: the operation must return an integer");
        impl_.rec.size = written <= 0 ? 0 : std::min(static_cast<size_type>(written), n);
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
    // the growths before the one that failed), though never the size.
    // With std::allocator the vector grows as the C function grows it (it
    // doubles the capacity, 1024 first without storage, through the hook);
    // with any other allocator by the growth policy, through the allocator,
    // with the same reads (a vector without room reads into 256 bytes of
    // stack first and grows only for bytes that came). POSIX only.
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
        if constexpr (uses_hook) {
            return take(vec8_impl_inplace_read_fd(vec8_impl_copy_record(&impl_.rec), fd, most))
                       ? static_cast<std::ptrdiff_t>(size() - before)
                       : -1;
        } else {
            return append_fd_grown(fd, most);
        }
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

    // True when `p` points into the storage (compared as std::less does: the
    // pointers need not name one array).
    bool inside(const T* p) const noexcept {
        return !std::less<const T*>()(p, data()) && std::less<const T*>()(p, data() + capacity());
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
        impl_.rec = vec8_impl_copy_record(&out.vec);
        return out.done != 0;
    }

    Allocator& allocator() noexcept {
        return impl_.allocator();
    }
    const Allocator& allocator() const noexcept {
        return impl_.allocator();
    }

    Vec8_t take_record() noexcept {
        const Vec8_t out = impl_.rec;
        impl_.rec = Vec8_t{nullptr, 0, 0};
        return out;
    }
    void swap_records(vector& other) noexcept {
        std::swap(impl_.rec, other.impl_.rec);
    }

    // Gives the storage back (the record is left as it is).
    void free_storage() noexcept {
        if (impl_.rec.arr == nullptr) {
            return;
        }
        if constexpr (uses_hook) {
            vec8_impl_release_storage(impl_.rec.arr, impl_.rec.capacity);
        } else {
            traits::deallocate(allocator(), data(), impl_.rec.capacity);
        }
    }

    // Storage of exactly n elements (n above the capacity) for elements the
    // caller writes next, in place of the old, whose elements are not kept:
    // a vector without storage obtains it directly, one with storage from
    // a new block, the old released only after that succeeded. Throws
    // (nothing changed) when it cannot be had.
    void renew(size_type n) {
        if (impl_.rec.arr == nullptr) {
            first_storage(n, "assign");
        } else {
            replace_storage(n);
        }
    }
    void replace_storage(size_type n) {
        vector fresh(allocator());
        fresh.first_storage(n, "assign");
        swap_records(fresh);
    }

    // A copy's elements, those of `other`, into this vector without storage
    // (the constructors'): capacity their count.
    void copy_in(const vector& other) {
        const size_type n = other.size();
        if (n != 0) {
            first_storage(n, "vector");
            std::memcpy(data(), other.data(), n);
            impl_.rec.size = n;
        }
    }

    // The first storage of a vector without storage: exactly n (not 0)
    // elements, for elements the caller writes next. Throws (nothing
    // changed) when it cannot be had. One allocation written inline, so that
    // a copy costs what std::vector's does: no call but the allocator's.
    void first_storage(size_type n, const char* member) {
        T* block = nullptr;
        if (n <= max_size()) {
            if constexpr (uses_hook) {
                block = static_cast<T*>(vec8_impl_allocate(n, 0, nullptr));
            } else {
                block = allocated(allocator(), n);
            }
        }
        if (block == nullptr) {
            grow_failed_to(n, member);
        }
        impl_.rec.arr = reinterpret_cast<std::int8_t*>(block);
        impl_.rec.capacity = n;
    }

    // A block of n elements from `alloc`; null when it cannot be had (the
    // allocator's std::bad_alloc caught).
    static T* allocated(Allocator& alloc, size_type n) noexcept {
#ifdef VEC8_VECTOR_THROWS
        try {
            return traits::allocate(alloc, n);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
#else
        return traits::allocate(alloc, n);
#endif
    }

    // The record `vec` with storage of exactly `capacity` (at least its size,
    // not 0) elements, from `alloc`: a new block, the elements copied, the
    // old block given back; the result as hooked's. Takes
    // the allocator by value (a copy, equal to it) so that no address of the
    // vector goes out.
    static vec8_impl_outcome reallocated(Vec8_t vec, size_type capacity, Allocator alloc) noexcept {
        if (capacity < vec.size || capacity == 0) {
            return vec8_impl_outcome{vec, 0};
        }
        if (capacity == vec.capacity && vec.arr != nullptr) {
            return vec8_impl_outcome{vec, 1};
        }
        T* block = nullptr;
#ifdef VEC8_VECTOR_THROWS
        try {
            block = traits::allocate(alloc, capacity);
        } catch (const std::bad_alloc&) {
            return vec8_impl_outcome{vec, 0};
        }
#else
        block = traits::allocate(alloc, capacity);
#endif
        if (block == nullptr) {
            return vec8_impl_outcome{vec, 0};
        }
        if (vec.size != 0) {
            std::memcpy(block, vec.arr, vec.size);
        }
        if (vec.arr != nullptr) {
            traits::deallocate(alloc, reinterpret_cast<T*>(vec.arr), vec.capacity);
        }
        return vec8_impl_outcome{Vec8_t{reinterpret_cast<std::int8_t*>(block), vec.size, capacity},
                                 1};
    }

    // Storage of exactly `capacity` (at least the size) elements: false, and
    // nothing changed, when it cannot be allocated.
    bool try_set_capacity(size_type capacity) noexcept {
        if constexpr (uses_hook) {
            return take(hooked(impl_.rec, capacity));
        } else {
            return take(reallocated(impl_.rec, capacity, allocator()));
        }
    }

    // The record `vec` with storage of exactly `capacity` (at least its size,
    // not 0) elements from the hook, the elements kept and the bytes past
    // them as the allocator gives them; done 0, `vec` as it was, when the
    // allocation fails or `capacity` is below the size. A new block from
    // vec8_impl_allocate, or the storage moved or grown by
    // vec8_impl_reallocate: one call into the library, which with the
    // default allocator calls malloc or realloc and nothing else for a block
    // below 4 MiB (the path of operator new).
    static vec8_impl_outcome hooked(Vec8_t vec, size_type capacity) noexcept {
        if (capacity < vec.size || capacity == 0) {
            return vec8_impl_outcome{vec, 0};
        }
        if (vec.arr != nullptr && capacity == vec.capacity) {
            return vec8_impl_outcome{vec, 1};
        }
        void* const block = vec.arr == nullptr
                                ? vec8_impl_allocate(capacity, 0, nullptr)
                                : vec8_impl_reallocate(vec.arr, vec.capacity, capacity, nullptr);
        if (block == nullptr) {
            return vec8_impl_outcome{vec, 0};
        }
        return vec8_impl_outcome{Vec8_t{static_cast<std::int8_t*>(block), vec.size, capacity}, 1};
    }

    // Room for `need` elements (need above the capacity) by the growth
    // policy; false, nothing changed, when it cannot be had.
    bool try_grow_to(size_type need) noexcept {
        return need <= max_size() && try_set_capacity(detail::next_capacity(capacity(), need));
    }

    // try_append_fd with an allocator of its own (`most` at most max_size() -
    // size()): vec8_impl_inplace_read_fd reads, always into storage that has
    // the room for its limit (the spare room, or a probe on the stack when
    // there is none), so it never grows; the vector grows here, through the
    // allocator. The C function retries EINTR and stops at end of file, which
    // a count below the limit shows.
    std::ptrdiff_t append_fd_grown(int fd, size_type most) noexcept {
        const size_type before = size();
        std::int8_t probe[256];
        while (size() - before < most) {
            const bool room = size() < capacity();
            const Vec8_t into = room ? impl_.rec : Vec8_t{probe, 0, sizeof probe};
            const size_type want =
                std::min(room ? capacity() - size() : sizeof probe, most - (size() - before));
            const vec8_impl_outcome out = vec8_impl_inplace_read_fd(into, fd, want);
            const size_type got = out.vec.size - into.size;
            if (out.done == 0) {
                impl_.rec.size = before;
                return -1;
            }
            if (got == 0) {
                break;
            }
            if (!room) {
                if (!try_grow_to(size() + got)) {
                    impl_.rec.size = before;
                    errno = ENOMEM;
                    return -1;
                }
                std::memcpy(data() + size(), probe, got);
            }
            impl_.rec.size += got;
            if (got < want) {
                break;
            }
        }
        return static_cast<std::ptrdiff_t>(size() - before);
    }

    // push_back's slow path, by value so that the loop's record stays in
    // registers (vec8_impl_owner_room): one call, the first block included
    // (vec8_impl_reallocate of no block allocates). Out of line with clang,
    // which otherwise takes it into the pushing loop and then moves the
    // record between registers on every pass (11 instructions a byte where
    // 6 do: 1.6 times std::vector's instructions at 4 KiB); g++ keeps the
    // loop tight with it inline, where a call would store and reload the
    // record at every growth.
#if defined(__clang__)
    [[gnu::noinline]]
#endif
    static vec8_impl_outcome
    grow_for_one(Vec8_t vec) noexcept {
        const size_type capacity = capacity_for_one(vec);
        void* const block = capacity == 0
                                ? nullptr
                                : vec8_impl_reallocate(vec.arr, vec.capacity, capacity, nullptr);
        if (block == nullptr) {
            return vec8_impl_outcome{vec, 0};
        }
        return vec8_impl_outcome{Vec8_t{static_cast<std::int8_t*>(block), vec.size, capacity}, 1};
    }

    // The capacity push_back grows `vec` to, by the growth policy; 0 (which
    // both roads' growths refuse, nothing changed) at max_size().
    static size_type capacity_for_one(const Vec8_t& vec) noexcept {
        return vec.size >= max_size() ? 0 : detail::next_capacity(vec.capacity, vec.size + 1);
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

    // Capacity for n elements, or the failure (nothing changed): exactly n,
    // or by the growth policy.
    void reserve_exact(size_type n, const char* member) {
        if (n > capacity() && (n > max_size() || !try_set_capacity(n))) {
            grow_failed_to(n, member);
        }
    }
    void grow_to(size_type n, const char* member) {
        if (!try_grow_to(n)) {
            grow_failed_to(n, member);
        }
    }

    // n more elements at position `at`, whose values the caller writes: the
    // tail moves up. Throws (nothing changed) when the growth fails.
    void open_gap(size_type at, size_type n, const char* member) {
        if (n > capacity() - size()) {
            if (n > max_size() - size()) {
                grow_failed(size(), n, member);
            }
            grow_to(size() + n, member);
        }
        if (n != 0) {
            std::memmove(data() + at + n, data() + at, size() - at);
            impl_.rec.size += n;
        }
    }

    // Puts the n elements at `first` before position `at`: inline when they
    // fit in the capacity and come from elsewhere (or go at the end).
    bool try_insert_bytes(size_type at, const T* first, size_type n) noexcept {
        // The size read once, before the copies (which may, for all the
        // compiler knows, land in the record), and written alone; at the end
        // no tail to move.
        const size_type held = size();
        if (n <= capacity() - held && (at == held || !inside(first))) {
            if (n != 0) {
                T* const gap = data() + at;
                if (at != held) {
                    std::memmove(gap + n, gap, held - at);
                }
                std::memmove(gap, first, n); // at the end, a source in the vector
                impl_.rec.size = held + n;
            }
            return true;
        }
        return insert_grown(at, first, n);
    }

    // try_insert_bytes when the vector must grow, or the source lies in the
    // storage: the growth first (which may move that source with the
    // storage), then the elements, which as part of the storage are appended
    // and then turned into place (the tail's move would change them). Out of
    // line with clang, which otherwise keeps try_insert_bytes out of line
    // whole, fast path and all (g++ inlines both, and the call costs it).
    VEC8_CLANG_NOINLINE bool insert_grown(size_type at, const T* first, size_type n) noexcept {
        if (n > max_size() - size()) {
            return false;
        }
        const bool own = inside(first);
        const auto offset = own ? static_cast<size_type>(first - data()) : 0;
        if (n > capacity() - size() && !try_grow_to(size() + n)) {
            return false;
        }
        T* const base = data();
        if (own) {
            std::memmove(base + size(), base + offset, n);
            std::rotate(base + at, base + size(), base + size() + n);
        } else {
            if (at != size()) {
                std::memmove(base + at + n, base + at, size() - at);
            }
            // From elsewhere, so no overlap; memmove all the same (the C library
            // serves both from one routine), where g++ (-Wrestrict) cannot rule
            // out a source at the new storage when it sees a huge count.
            std::memmove(base + at, first, n);
        }
        impl_.rec.size += n;
        return true;
    }

    // Appends what a single-pass range holds, each element read once: into
    // the spare capacity while it lasts, then into new storage that replaces
    // this one's only once the range has been read to its end. false (or an
    // exception from the range): nothing changed.
    template <class It> bool append_input(It first, It last) {
        detail::size_restorer restore(impl_.rec, size());
        for (; first != last && size() < capacity(); ++first) {
            data()[impl_.rec.size++] = detail::element_from<T>(*first);
        }
        if (first != last) {
            vector grown(allocator());
            if (size() >= max_size() ||
                !grown.try_set_capacity(detail::next_capacity(capacity(), size() + 1))) {
                return false;
            }
            if (!empty()) {
                std::memcpy(grown.data(), data(), size());
            }
            grown.impl_.rec.size = size();
            for (; first != last; ++first) {
                if (!grown.try_push_back(detail::element_from<T>(*first))) {
                    return false;
                }
            }
            restore.armed = false;
            swap_records(grown);
        }
        restore.armed = false;
        return true;
    }

    // Replaces the elements with what a single-pass range holds, keeping the
    // capacity when they fit: read into the spare capacity first and then
    // into a vector of its own, the old elements stay until the range has
    // been read to its end. false (or an exception from the range): nothing
    // changed.
    template <class It> bool assign_input(It first, It last) {
        const size_type old = size();
        detail::size_restorer restore(impl_.rec, old);
        for (; first != last && size() < capacity(); ++first) {
            data()[impl_.rec.size++] = detail::element_from<T>(*first);
        }
        if (first == last) {
            const size_type n = size() - old;
            if (n != 0) {
                std::memmove(data(), data() + old, n);
            }
            restore.armed = false;
            impl_.rec.size = n;
            return true;
        }
        // The storage of its own starts at this one's capacity, in which the
        // elements may still fit, unless they are known not to.
        const size_type read = size() - old;
        vector rest(allocator());
        if (!rest.try_set_capacity(
                read < capacity() ? capacity() : detail::next_capacity(capacity(), read + 1))) {
            return false;
        }
        if (read != 0) {
            std::memcpy(rest.data(), data() + old, read);
        }
        rest.impl_.rec.size = read;
        for (; first != last; ++first) {
            if (!rest.try_push_back(detail::element_from<T>(*first))) {
                return false;
            }
        }
        restore.armed = false;
        if (rest.size() <= capacity()) {
            std::memcpy(data(), rest.data(), rest.size());
            impl_.rec.size = rest.size();
        } else {
            swap_records(rest);
        }
        return true;
    }

    detail::vector_storage<Allocator> impl_;
};

// C++20's std::erase and std::erase_if for the vector: the number of
// elements removed.
template <class T, class A, class U>
typename vector<T, A>::size_type erase(vector<T, A>& v, const U& value) {
    const auto kept = std::remove(v.begin(), v.end(), value);
    const auto gone = static_cast<typename vector<T, A>::size_type>(v.end() - kept);
    v.erase(kept, v.end());
    return gone;
}
template <class T, class A, class Pred>
typename vector<T, A>::size_type erase_if(vector<T, A>& v, Pred pred) {
    const auto kept = std::remove_if(v.begin(), v.end(), pred);
    const auto gone = static_cast<typename vector<T, A>::size_type>(v.end() - kept);
    v.erase(kept, v.end());
    return gone;
}

} // namespace vec8::inplace

#ifdef __cpp_lib_memory_resource
namespace vec8::pmr {

// The vector on a std::pmr::memory_resource, as std::pmr::vector is.
template <class T> using vector = vec8::inplace::vector<T, std::pmr::polymorphic_allocator<T>>;

} // namespace vec8::pmr
#endif

#undef VEC8_VECTOR_THROWS
#undef VEC8_CLANG_NOINLINE

#endif // VEC8_HAS_CXX17
#endif // VEC8_VECTOR_HPP
