// SPDX-License-Identifier: MIT
// Every public header in a strict build: compiled (not only parsed, so that
// the optimiser's warnings are seen too) with warnings as errors by
// tests/consumers/strict/CMakeLists.txt. Every member of the vector is
// instantiated for every byte type, with std::allocator and with the pmr
// allocator, the member
// templates with iterators of each category, every member of both buffers
// and the free functions of each header are called, and <vec8/vec8.h> is
// included from C++ first, as a C++ program that uses only the C interface
// includes it.
#include <vec8/vec8.h>

#include <vec8/buffer.hpp>
#include <vec8/copying.hpp>
#include <vec8/inplace.hpp>
#include <vec8/vec8.hpp>
#include <vec8/vector.hpp>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <forward_list>
#include <iterator>
#include <list>
#include <memory>
#include <memory_resource>
#include <type_traits>

// std::int8_t and std::uint8_t are signed and unsigned char here: their
// vectors are among the instantiations below.
static_assert(std::is_same_v<std::int8_t, signed char>, "std::int8_t is signed char");
static_assert(std::is_same_v<std::uint8_t, unsigned char>, "std::uint8_t is unsigned char");

// Every member that is no template, for every byte type and both allocators.
template class vec8::inplace::vector<char>;
template class vec8::inplace::vector<std::int8_t>;
template class vec8::inplace::vector<std::uint8_t>;
template class vec8::inplace::vector<std::byte>;
// std::allocator objects all compare equal, while polymorphic allocators compare by their memory
// resource, so the members have to compile for both kinds.
template class vec8::inplace::vector<char, std::pmr::polymorphic_allocator<char>>;
template class vec8::inplace::vector<std::int8_t, std::pmr::polymorphic_allocator<std::int8_t>>;
template class vec8::inplace::vector<std::uint8_t, std::pmr::polymorphic_allocator<std::uint8_t>>;
template class vec8::inplace::vector<std::byte, std::pmr::polymorphic_allocator<std::byte>>;
#ifdef __cpp_char8_t
// char8_t is a distinct type only where the compiler defines this macro; elsewhere the name does
// not exist.
template class vec8::inplace::vector<char8_t>;
template class vec8::inplace::vector<char8_t, std::pmr::polymorphic_allocator<char8_t>>;
#endif

namespace {

// Allocators without a default constructor: one empty (the vector's base),
// one with state (its member).
template <class T> struct empty_allocator {
    using value_type = T;
    // The unused int is there to take the default constructor away, which the assertions further
    // down depend on.
    explicit empty_allocator(int /*unused*/) noexcept {}
    // Allocators must be constructible from their counterpart for another element type, as
    // containers may rebind them.
    template <class U> explicit empty_allocator(const empty_allocator<U>& /*unused*/) noexcept {}
    // A temporary std::allocator is enough for each call: it has no state, so storage obtained
    // through one may be given back through another.
    T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T* p, std::size_t n) noexcept { std::allocator<T>().deallocate(p, n); }
    // Equality promises that storage from one allocator can be released by the other, which holds
    // here for every pair.
    friend bool operator==(empty_allocator /*a*/, empty_allocator /*b*/) noexcept { return true; }
    friend bool operator!=(empty_allocator /*a*/, empty_allocator /*b*/) noexcept { return false; }
};
template <class T> struct stateful_allocator : empty_allocator<T> {
    // The int goes to the base and into id. The id makes the type non-empty but takes no part in
    // comparisons, which use the base's operators.
    explicit stateful_allocator(int of) noexcept : empty_allocator<T>(of), id(of) {}
    int id;
};

// The default constructor, written out for -Weffc++, keeps what the
// defaulted one gave: noexcept as the allocator's default constructor is,
// constant initialisation, and none where the allocator has none.
static_assert(std::is_nothrow_default_constructible_v<vec8::inplace::vector<char>>);
static_assert(std::is_nothrow_default_constructible_v<vec8::pmr::vector<char>>);
// The vector must not offer a default constructor that could not compile when called. Both the
// empty and the stateful allocator are tried because they are stored differently.
static_assert(!std::is_default_constructible_v<vec8::inplace::vector<char, empty_allocator<char>>>);
static_assert(
    !std::is_default_constructible_v<vec8::inplace::vector<char, stateful_allocator<char>>>);
#if __cplusplus >= 202002L
// constinit turns any need for initialisation at run time into a compile error; the keyword exists
// from C++20 on.
constinit vec8::inplace::vector<char> constant_initialised;
#endif

// A single-pass iterator over an array: the input ranges' road through the
// vector's members.
template <class T> class single_pass {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    // The pointer inside could be measured and walked twice, but the input_iterator_tag above
    // forbids callers to rely on that, so a member that dispatches on the category has to take
    // elements one by one. The array is borrowed and must outlive the iterator.
    explicit single_pass(const T* at) noexcept : at_(at) {}
    reference operator*() const noexcept { return *at_; }
    single_pass& operator++() noexcept {
        ++at_;
        return *this;
    }
    single_pass operator++(int) noexcept {
        single_pass was = *this;
        ++at_;
        return was;
    }
    friend bool operator==(const single_pass& a, const single_pass& b) noexcept {
        return a.at_ == b.at_;
    }
    friend bool operator!=(const single_pass& a, const single_pass& b) noexcept {
        return !(a == b);
    }

private:
    const T* at_;
};

// The member templates of vector<T, A> with the range [first, last).
template <class V, class It>
std::size_t use_range(const typename V::allocator_type& alloc, It first, It last) {
    // The same first and last are used five times over. That works even for single_pass, because
    // each call copies the iterators and the array beneath them does not change; a range read from
    // a stream would be used up by the first constructor. This constructor also needs an allocator
    // that can be default constructed.
    V made(first, last);
    V with(first, last, alloc);
    // assign replaces the elements instead of adding to them. With a range of five, made holds 5
    // here, then 10, 15 and 20 after the two inserts and the append.
    made.assign(first, last);
    (void)made.insert(made.begin(), first, last);
    (void)made.insert(made.end(), first, last);
    const bool appended = made.try_append(first, last);
    // For a range of five this gives 20 + 5 + 1 = 26 when every call succeeds.
    return made.size() + with.size() + (appended ? 1U : 0U);
}

// Every member template and every friend of vector<T, A>, and the calls of a
// program's everyday use.
template <class T, class A> std::size_t use_vector(const A& alloc) {
    using V = vec8::inplace::vector<T, A>;
    // Brace initialisation works for every T used here, std::byte included, and a constant that
    // fits is no narrowing.
    const T bytes[] = {T{1}, T{2}, T{3}, T{4}, T{5}};
    const T* const first = bytes;
    const T* const last = bytes + 5;
    // Not const, so that plain T* iterators are tried next to const T* ones.
    T writable[] = {T{6}, T{7}};

    std::size_t total = 0;
    total += use_range<V>(alloc, first, last);
    total += use_range<V>(alloc, writable + 0, writable + 2);
    // From here on the ranges offer less and less: random access without contiguous storage, then
    // bidirectional, forward and finally single pass.
    const std::deque<T> deque(first, last);
    total += use_range<V>(alloc, deque.begin(), deque.end());
    const std::list<T> list(first, last);
    total += use_range<V>(alloc, list.begin(), list.end());
    const std::forward_list<T> forward(first, last);
    total += use_range<V>(alloc, forward.begin(), forward.end());
    total += use_range<V>(alloc, single_pass<T>(first), single_pass<T>(last));

    V v(alloc);
    v.emplace_back(T{8});
    (void)v.emplace(v.begin(), T{9});
    (void)v.emplace(v.begin());
    v.emplace_back();
    // std::byte is a scoped enumeration and cannot be initialised from an int variable or
    // argument. if constexpr discards the block for it, so the calls are not even instantiated.
    if constexpr (!std::is_same_v<T, std::byte>) {
        // Elements made from an int, as std::vector's emplace members make
        // them, and ranges of ints.
        (void)v.emplace(v.begin(), 65);
        v.emplace_back(66);
        // The source elements are wider than T, so each has to be converted, and the conversion
        // inside the vector must not raise a narrowing warning.
        const int ints[] = {67, 68};
        total += use_range<V>(alloc, ints + 0, ints + 2);
        const std::list<int> int_list(ints + 0, ints + 2);
        total += use_range<V>(alloc, int_list.begin(), int_list.end());
        total += use_range<V>(alloc, single_pass<int>(ints), single_pass<int>(ints + 2));
    }
    // Default and value initialisation are both written out, as either form must compile and give
    // a vector that can be swapped.
    V defaulted;
    V value_initialised{};
    defaulted.swap(value_initialised);
    v.push_back(bytes[0]);
    v.push_back(bytes[0]);
    // The callback gets the storage and the requested count, and its result becomes the new size.
    // This one writes all 64 elements before reporting them.
    v.resize_and_overwrite(64, [](T* p, std::size_t n) {
        for (std::size_t i = 0; i != n; ++i) {
            p[i] = T{0};
        }
        return n;
    });
    // The callbacks return int, std::size_t, std::ptrdiff_t and std::uint8_t in turn, once with a
    // negative value, so that the vector's handling of the result is compiled for signed,
    // unsigned, wide and narrow types.
    v.resize_and_overwrite(32, [](T*, std::size_t) { return 16; });
    const bool overwritten =
        v.try_resize_and_overwrite(40, [](T*, std::size_t n) noexcept { return n / 2; });
    v.resize_and_overwrite(8, [](T*, std::size_t) { return std::ptrdiff_t{-1}; });
    v.resize_and_overwrite(8, [](T*, std::size_t) { return std::uint8_t{4}; });
    total += overwritten ? 1U : 0U;

    // w is v plus one element, so v is a proper prefix: v == w is false, v < w and v != w are
    // true, and v > w is false.
    V w = v;
    w.push_back(T{10});
    total += v == w ? 1U : 0U;
#if __cplusplus >= 202002L
    total += v < w ? 1U : 0U;
    total += std::is_gt(v <=> w) ? 1U : 0U;
    total += v != w ? 1U : 0U;
#else
    // Without operator<=> the compiler derives no comparison from another, so each one is called
    // by name.
    total += v != w ? 1U : 0U;
    total += v < w ? 1U : 0U;
    total += v > w ? 1U : 0U;
    total += v <= w ? 1U : 0U;
    total += v >= w ? 1U : 0U;
#endif
    // The unqualified calls find the vector's own functions through argument-dependent lookup.
    // After the swap v is the longer vector, ending in T{10}, and erase returns how many elements
    // it removed.
    swap(v, w);
    total += erase(v, T{10});
    total += erase_if(w, [](T x) { return x == T{2}; });
    for (const T x : v) {
        total += x == T{1} ? 1U : 0U;
    }
    for (auto at = w.crbegin(); at != w.crend(); ++at) {
        total += *at == T{1} ? 1U : 0U;
    }

    // A Vec8_t record holds storage, size and capacity but no allocator, so this path is taken
    // only with std::allocator.
    if constexpr (std::is_same_v<A, std::allocator<T>>) {
        // The record's road: release and adopt, and a buffer both ways.
        V moved(v.release());
        // The storage moves from v to moved, then to buf, then to back, which frees it. v and
        // moved stay valid objects, and v is asked for its size below.
        vec8::inplace::buffer buf = static_cast<vec8::inplace::buffer>(std::move(moved));
        V back(std::move(buf));
        total += back.size();
    }
    return total + v.size() + w.size();
}

template <class T> std::size_t use_both_allocators(std::pmr::memory_resource* resource) {
    // The resource is only borrowed; it must outlive the vectors made during the call.
    return use_vector<T>(std::allocator<T>()) +
           use_vector<T>(std::pmr::polymorphic_allocator<T>(resource));
}

// vappendf of both the free function and the buffer's member, from a
// function of their kind.
VEC8_PRINTF(3, 4)
std::ptrdiff_t format_into(Vec8_t* vec, vec8::inplace::buffer& buf, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // A va_list that has been read by one function may not be passed on to a second. The copy is
    // therefore taken before the first call, and each list gets its own va_end.
    va_list again;
    va_copy(again, args);
    const std::ptrdiff_t one = vec8::inplace::vappendf(vec, format, args);
    const std::ptrdiff_t two = buf.vappendf(format, again);
    va_end(again);
    va_end(args);
    return one + two;
}

// The members the buffers share; other is left empty.
template <class B> std::size_t use_shared(B& buf, B& other) {
    // A const reference selects the const overloads of the members called through it.
    const B& seen = other;
    std::size_t total = buf.size() + buf.capacity() + (buf.empty() ? 1U : 0U);
    // front, back and operator[] need at least one element, so they are guarded.
    if (!buf.empty()) {
        // The elements are signed and their sum may be negative; the explicit cast wraps it
        // without a sign conversion warning. The value itself is not checked.
        total += static_cast<std::size_t>(buf.front() + buf.back() + buf[0]);
        buf.front() = 1;
        buf.back() = 2;
        // Written last, over the 1 that front() stored, so get(0) below finds 3 in a buffer that
        // has elements. An empty one falls back to 0.
        buf[0] = 3;
    }
    total += buf.get(0).value_or(0) == 3 ? 1U : 0U;
    for (auto at = buf.rbegin(); at != buf.rend(); ++at) {
        total += *at == 1 ? 1U : 0U;
    }
    for (auto at = buf.cbegin(); at != buf.cend(); ++at) {
        total += *at == 1 ? 1U : 0U;
    }
    for (auto at = seen.crbegin(); at != seen.crend(); ++at) {
        total += *at == 1 ? 1U : 0U;
    }
    total += buf.data() == seen.data() ? 1U : 0U;
    total += buf == seen ? 1U : 0U;
    total += buf != other ? 1U : 0U;
    total += buf < other ? 1U : 0U;
    total += buf <= other ? 1U : 0U;
    total += buf > other ? 1U : 0U;
    total += buf >= other ? 1U : 0U;
#ifdef VEC8_HAS_SPAN
    total += buf.view().size() + seen.view().size();
    // The spare room lies behind the elements. A byte written there becomes an element only
    // through commit, and a full buffer has no room at all, hence the test.
    const std::span<vec8::elem_t> room = buf.spare();
    if (!room.empty()) {
        room[0] = 4;
        total += buf.commit(1) ? 1U : 0U;
    }
#else
    // Without std::span there is no room to write to, but commit is still called, with a count of
    // zero.
    total += buf.commit(0) ? 1U : 0U;
#endif
    // -1 is never an open descriptor, so this takes the error path and writes nothing anywhere.
    total += buf.write_fd(-1) < 0 ? 1U : 0U;
    total += buf.record().size;
    total += buf.failed() ? 1U : 0U;
    buf.clear_failure();
    // The member swap and the free swap cancel each other out. The move assignment then replaces
    // buf's bytes with those of other, so a caller passing an empty other gets buf back empty.
    buf.swap(other);
    swap(buf, other);
    buf = std::move(other);
    return total;
}

// Calls the members that only one buffer type has here and leaves the common ones to use_shared.
// Both buffers then end the same way: moved into a new object, released as a record and destroyed
// by hand.
std::size_t use_buffers() {
    const char text[] = "strict";
    std::size_t total = 0;

    vec8::inplace::buffer in;
    in.push_back(1);
    in.append(text, 6);
    in.append_terminated(text, 6);
    total += in.cstr() != nullptr ? 1U : 0U;
    in.reserve(100);
    in.reserve_exact(200);
    // The size is fixed from here whatever came before: 50, then 52 after the insert, 51 and 49
    // after the two erases, and 20 after truncate.
    in.resize(50);
    in.insert(0, text, 2);
    in.erase(0);
    in.erase(0, 2);
    in.truncate(20);
    in.shrink_to(64);
    in.shrink_to_fit();
    // "42 strict" adds nine characters. The result is signed because a negative value reports
    // failure, hence the cast.
    total += static_cast<std::size_t>(in.appendf("%d %s", 42, text));
    total += static_cast<std::size_t>(in.append_fd(-1, 16) < 0 ? 1 : 0);
#ifdef VEC8_HAS_SPAN
    // unsigned char is not the buffer's element type: spans of other byte types must be accepted
    // too, with dynamic and with fixed extent.
    const unsigned char raw[] = {1, 2};
    in.append(std::span<const unsigned char>(raw));
    in.insert(1, std::span<const unsigned char, 2>(raw));
#endif
    // The buffer takes over the record's storage, so nothing here destroys that record.
    vec8::inplace::buffer in2(vec8::inplace::create(nullptr));
    total += use_shared(in, in2);
    vec8::inplace::buffer in3(std::move(in));
    std::size_t length = 0;
    // The block now belongs to the caller and has to go back through the library's allocation
    // hook, not free or delete. Its size is length + 1, as the terminator is not part of length.
    char* const detached = in3.release_cstr(&length);
    if (detached != nullptr) {
        vec8::allocator const* const hook = vec8::get_allocator();
        hook->release(detached, length + 1, hook->context);
    }
    in3.clear();
    // release gives up ownership, so the record needs a destroy of its own.
    Vec8_t record = in3.release();
    vec8::destroy(&record);

    vec8::copying::buffer cp;
    cp.push_back(1);
    cp.append(text, 6);
    cp.reserve(100);
    cp.reserve_exact(200);
    cp.shrink_to_fit();
#ifdef VEC8_HAS_SPAN
    cp.append(std::span<const char>(text, 6));
#endif
    vec8::copying::buffer cp2(vec8::copying::create(nullptr));
    total += use_shared(cp, cp2);
    vec8::copying::buffer cp3(std::move(cp));
    Vec8_t copied = cp3.release();
    vec8::destroy(&copied);
    return total;
}

// The free functions of <vec8/vec8.hpp>, <vec8/inplace.hpp> and
// <vec8/copying.hpp>, and the inline ones of <vec8/vec8.h> from C++.
std::size_t use_functions() {
    const char text[] = "strict";
    std::size_t total = 0;

    const vec8::allocator saved = vec8::save_allocator();
    vec8::set_thread_allocator(nullptr);
    // Installs the values just saved, so the calls below do not run on a different allocator.
    vec8::set_allocator(&saved);
    total += vec8::get_allocator() != nullptr ? 1U : 0U;
    // The setter returns the handler it replaces, which the next statement puts back.
    const vec8::inplace::vector_failure_handler handler =
        vec8::inplace::set_vector_failure_handler(nullptr);
    (void)vec8::inplace::set_vector_failure_handler(handler);
    // Sets the mode that was just read, leaving it unchanged. Whether it is the automatic one only
    // changes the sum, not the outcome.
    total += vec8::set_huge_pages(vec8::get_huge_pages()) == VEC8_HUGE_PAGES_AUTO ? 1U : 0U;

    Vec8_t in = vec8::inplace::create(nullptr);
    in = vec8::inplace::add_back(&in, 1);
    in = vec8::inplace::append(&in, text, 6);
    in = vec8::inplace::append_terminated(&in, text, 6);
    total += vec8::inplace::cstr(&in) != nullptr ? 1U : 0U;
    total += static_cast<std::size_t>(vec8::inplace::appendf(&in, "%d", 7));
    in = vec8::inplace::reserve(&in, 2000);
    in = vec8::inplace::reserve_exact(&in, 3000);
    in = vec8::inplace::resize(&in, 40);
    total += vec8::inplace::insert(&in, 1, text, 2) != nullptr ? 1U : 0U;
    // With one index a single element goes; the overload below takes two arguments and erases a
    // range.
    total += vec8::inplace::erase(&in, 0) != nullptr ? 1U : 0U;
    total += vec8::inplace::erase(&in, 0, 2) != nullptr ? 1U : 0U;
    in = vec8::inplace::truncate(&in, 30);
    in = vec8::inplace::shrink_to(&in, 1024);
    in = vec8::inplace::shrink_to_fit(&in);
    // The operands of + may be evaluated in any order and each call changes the vector, so nothing
    // afterwards may depend on its exact contents. The int results are added first and cast once.
    total += static_cast<std::size_t>(
        vec8::inplace::try_add_back(&in, 2) + vec8::inplace::try_append(&in, text, 3) +
        vec8::inplace::try_append_terminated(&in, text, 3) + vec8::inplace::try_reserve(&in, 100) +
        vec8::inplace::try_reserve_exact(&in, 200) + vec8::inplace::try_resize(&in, 10) +
        vec8::inplace::try_insert(&in, 0, text, 1) + vec8::inplace::try_erase(&in, 0) +
        vec8::inplace::try_erase(&in, 0, 1));
    total += static_cast<std::size_t>(vec8::inplace::append_fd(&in, -1, 8) < 0 ? 1 : 0);
#ifdef VEC8_HAS_SPAN
    // Declared at function scope because the copying edition uses the same bytes further down,
    // under the same condition.
    const std::byte raw[] = {std::byte{1}, std::byte{2}};
    in = vec8::inplace::append(&in, std::span<const std::byte>(raw));
    total += vec8::inplace::insert(&in, 0, std::span<const std::byte, 2>(raw)) != nullptr ? 1U : 0U;
    // The cast picks the overload for a const vector, which the plain call would not reach.
    total += vec8::view(&in).size() + vec8::view(static_cast<const Vec8_t*>(&in)).size();
    total += vec8::spare(&in).size();
#endif
    total += static_cast<std::size_t>(vec8::at(&in, 0) + vec8::front(&in) + vec8::back(&in) +
                                      vec8::begin(&in) + vec8::end(&in) + vec8::empty(&in));
    total += vec8::get(&in, 0).value_or(0) == 0 ? 1U : 0U;
    total += vec8::commit(&in, 0) ? 1U : 0U;
    total += vec8::bytes(&in) != nullptr ? 1U : 0U;
    std::size_t offset = 0;
    total +=
        static_cast<std::size_t>(vec8::write_fd(&in, -1) + vec8::write_fd_from(&in, -1, &offset));
    // The returned record names the same storage as in, so inclear is not destroyed separately.
    Vec8_t inclear = vec8::inplace::clear(&in);
    in = inclear;
    std::size_t length = 0;
    // One block changes hands from here on: out of in, into adopted, out again as a bare pointer,
    // and into again, which alone frees it.
    char* const text_block = vec8::inplace::detach_cstr(&in, &length);
    // The capacity counts the terminator, one more than the length; for a null block both must
    // describe nothing, so it is 0.
    Vec8_t adopted = vec8::adopt(text_block, length, text_block != nullptr ? length + 1 : 0);
    void* const block = vec8::detach(&adopted);
    // The size is given as 0 this time, but the capacity must still be that of the block.
    Vec8_t again = vec8::adopt(block, 0, block != nullptr ? length + 1 : 0);
    vec8::destroy(&again);
    vec8::destroy(&in);

    Vec8_t cp = vec8::copying::create(nullptr);
    // Each result replaces cp, since a growth in this edition returns a new record and the old
    // storage is gone.
    cp = vec8::copying::add_back(&cp, 1);
    cp = vec8::copying::append(&cp, text, 6);
    cp = vec8::copying::reserve(&cp, 100);
    cp = vec8::copying::reserve_exact(&cp, 200);
    cp = vec8::copying::shrink_to_fit(&cp);
#ifdef VEC8_HAS_SPAN
    cp = vec8::copying::append(&cp, std::span<const std::byte>(raw));
#endif
    total += static_cast<std::size_t>(
        vec8::copying::try_add_back(&cp, 2) + vec8::copying::try_append(&cp, text, 3) +
        vec8::copying::try_reserve(&cp, 300) + vec8::copying::try_reserve_exact(&cp, 400));
    vec8::copying::destroy(&cp);

    // The C names, as a C++ program using <vec8/vec8.h> alone calls them.
    Vec8_t c = vec8_inplace_create(nullptr);
    c = vec8_inplace_add_back(&c, 1);
    c = vec8_inplace_append(&c, text, 6);
    int8_t element = 0;
    total += static_cast<std::size_t>(vec8_get(&c, 0, &element) + element);
    std::size_t count = 0;
    // The condition is evaluated first, so count has been set by the time it is read.
    total += vec8_spare(&c, &count) != nullptr ? count : 0;
    total += static_cast<std::size_t>(vec8_commit(&c, 0));
    total += static_cast<std::size_t>(vec8_inplace_insert(&c, 0, text, 1) != nullptr ? 1 : 0);
    vec8_destroy(&c);
    Vec8_t cc = vec8_copying_create(nullptr);
    cc = vec8_copying_add_back(&cc, 1);
    cc = vec8_copying_append(&cc, text, 6);
    total += static_cast<std::size_t>(vec8_copying_try_add_back(&cc, 2));
    vec8_destroy(&cc);

    Vec8_t formatted = vec8::inplace::create(nullptr);
    vec8::inplace::buffer buf;
    // Both targets receive "strict 3", eight characters each, so 16 is added when both succeed.
    total += static_cast<std::size_t>(format_into(&formatted, buf, "%s %u", text, 3U));
    vec8::destroy(&formatted);
    return total;
}

} // namespace

// Adds up the results of all calls so that they are used and reach the exit code. The sum is no
// exact check: only a total of zero counts as failure.
int main() {
    // Declared before any vector that draws on it and therefore destroyed after them. It reclaims
    // memory only on its own destruction, not at each deallocation.
    std::pmr::monotonic_buffer_resource arena;
    std::size_t total =
        use_both_allocators<char>(&arena) + use_both_allocators<signed char>(&arena) +
        use_both_allocators<unsigned char>(&arena) + use_both_allocators<std::byte>(&arena);
#ifdef __cpp_char8_t
    total += use_both_allocators<char8_t>(&arena);
#endif
    total += use_buffers() + use_functions();
    return total == 0 ? 1U : 0U;
}
