// SPDX-License-Identifier: MIT
// Standard generic code over vec8::inplace::vector<T> and both buffers, as it
// is written for std::vector, and code written for std::pmr::vector over
// vec8::pmr::vector: built at C++17 and at C++20 (where the ranges and
// std::span join in), run, and checked. Exit status 0 when every check
// holds; each failed one is named on standard error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory_resource>
#include <string_view>
#include <type_traits>
#include <vector>
#if __cplusplus >= 202002L
#include <ranges>
#include <span>
#endif

#include <vec8/buffer.hpp>
#include <vec8/vector.hpp>

namespace {

int failures = 0;

void check(bool ok, const char* what, const char* type) {
    if (!ok) {
        std::fprintf(stderr, "failed: %s (%s)\n", what, type);
        ++failures;
    }
}

template <class C> constexpr bool is_buffer = std::is_base_of_v<vec8::detail::record_owner, C>;

// Appends through std::back_inserter: the buffers' push_back returns bool,
// which the inserter ignores; their failure flag tells afterwards.
template <class C> void generic(const char* type) {
    using T = typename C::value_type;
    const char text[] = "generic code";
    C c;
    std::copy(std::begin(text), std::end(text) - 1, std::back_inserter(c));
    check(c.size() == 12 && !c.empty(), "back_inserter", type);
    std::size_t n = 0;
    for (const T& x : c) {
        n += x == static_cast<T>(text[n]) ? 1 : 0;
    }
    check(n == 12, "range-for", type);
    const std::string_view view(reinterpret_cast<const char*>(c.data()), c.size());
    check(view == "generic code", "string_view(data, size)", type);
    check(std::equal(c.begin(), c.end(), std::begin(text), std::end(text) - 1,
                     [](T a, char b) { return a == static_cast<T>(b); }),
          "std::equal", type);
    std::sort(c.begin(), c.end());
    check(std::is_sorted(std::cbegin(c), std::cend(c)), "std::sort", type);
    check(*std::rbegin(c) == static_cast<T>('r') && *c.begin() == static_cast<T>(' '),
          "reverse iterators", type);
    check(std::size(c) == 12 && std::data(c) == &c[0] && &c.front() == c.data() &&
              &c.back() == c.data() + 11,
          "std::size, std::data, front, back", type);
    std::reverse(std::begin(c), std::end(c));
    check(c[0] == static_cast<T>('r'), "std::reverse", type);
    if constexpr (is_buffer<C>) {
        check(!c.failed(), "failure flag", type);
    } else {
        const C copy = c;
        check(copy == c && !(copy != c) && !(copy < c), "copy and comparisons", type);
    }
#if __cplusplus >= 202002L
    static_assert(std::ranges::contiguous_range<C> && std::ranges::sized_range<C>);
    std::ranges::sort(c);
    check(std::ranges::is_sorted(c), "ranges::sort", type);
    const std::span<T> all(c);
    const std::span<const T> read(c);
    check(all.size() == 12 && read.data() == c.data(), "span", type);
#endif
}

// Code written for std::pmr::vector<std::byte>: buffers on an arena, a
// vector of them built by uses-allocator construction (each element on the
// outer vector's resource), copies on the default resource (as
// select_on_container_copy_construction says), moves keeping theirs. The
// results must be std::pmr::vector's.
template <template <class> class Vec> std::vector<std::size_t> pmr_use(const char* type) {
    std::byte storage[4096];
    std::pmr::monotonic_buffer_resource arena(storage, sizeof storage);
    using Bytes = Vec<std::byte>;
    std::pmr::vector<Bytes> messages(&arena);
    for (std::size_t i = 0; i < 5; ++i) {
        messages.emplace_back(i * 10, std::byte{'m'});
        messages.back().push_back(std::byte{'!'});
    }
    bool on_arena = true;
    for (const Bytes& m : messages) {
        on_arena = on_arena && m.get_allocator().resource() == &arena;
    }
    check(on_arena, "uses-allocator construction", type);
    const Bytes copy = messages[3];
    check(copy.get_allocator().resource() == std::pmr::get_default_resource() &&
              copy == messages[3],
          "copy on the default resource", type);
    Bytes moved = std::move(messages[4]);
    check(moved.get_allocator().resource() == &arena && moved.size() == 41,
          "move keeps the resource", type);
    Bytes elsewhere(std::pmr::new_delete_resource());
    elsewhere = std::move(moved); // unequal resources: the elements are copied
    check(elsewhere.get_allocator().resource() == std::pmr::new_delete_resource() &&
              elsewhere.size() == 41,
          "move assignment between resources", type);
    std::vector<std::size_t> sizes;
    for (const Bytes& m : messages) {
        sizes.push_back(m.size());
    }
    sizes.push_back(copy.size());
    sizes.push_back(elsewhere.size());
    return sizes;
}

template <class T> using vec8_pmr = vec8::pmr::vector<T>;
template <class T> using std_pmr = std::pmr::vector<T>;

} // namespace

int main() {
    check(pmr_use<vec8_pmr>("vec8::pmr::vector") == pmr_use<std_pmr>("std::pmr::vector"),
          "the same results as std::pmr::vector", "vec8::pmr::vector");
    generic<vec8::pmr::vector<unsigned char>>("pmr::vector<unsigned char>");
    generic<vec8::inplace::vector<char>>("vector<char>");
    generic<vec8::inplace::vector<signed char>>("vector<signed char>");
    generic<vec8::inplace::vector<unsigned char>>("vector<unsigned char>");
    generic<vec8::inplace::vector<std::int8_t>>("vector<int8_t>");
    generic<vec8::inplace::vector<std::uint8_t>>("vector<uint8_t>");
#ifdef __cpp_char8_t
    generic<vec8::inplace::vector<char8_t>>("vector<char8_t>");
#endif
    generic<vec8::inplace::buffer>("inplace::buffer");
    generic<vec8::copying::buffer>("copying::buffer");
    std::printf("%s\n", failures == 0 ? "generic code: every check holds" : "generic code: FAILED");
    return failures == 0 ? 0 : 1;
}
