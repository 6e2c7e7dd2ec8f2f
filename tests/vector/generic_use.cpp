// SPDX-License-Identifier: MIT
// Standard generic code over vec8::inplace::vector<T> and both buffers, as it
// is written for std::vector: built at C++17 and at C++20 (where the ranges
// and std::span join in), run, and checked. Exit status 0 when every check
// holds; each failed one is named on standard error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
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

} // namespace

int main() {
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
