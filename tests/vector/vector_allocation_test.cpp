// SPDX-License-Identifier: MIT
// vec8::inplace::vector<T> under failing allocations (support/alloc_fault):
// every growing member throws std::bad_alloc and leaves the contents, the
// size, the capacity and the storage as they were; its try_ form returns
// false with the same guarantee (append_fd: after a first growth that
// succeeded, the capacity stays grown). And the allocations the vector makes: one
// per growth, none for a growth that fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <vec8/vector.hpp>

#include "alloc_fault.hpp"

namespace {

namespace fault = vec8::test_support::alloc_fault;
using V = vec8::inplace::vector<std::uint8_t>;

// A full vector: 1024 elements in 1024 bytes, so that every growing member
// must allocate.
V full_vector() {
    V v;
    for (int i = 0; i < 1024; ++i) {
        v.push_back(static_cast<std::uint8_t>(i * 7));
    }
    return v;
}

// The read end of a pipe holding `n` bytes, its write end closed; the
// caller closes it.
int pipe_holding(std::size_t n) {
    int ends[2] = {-1, -1};
    const std::vector<std::uint8_t> bytes(n, 0x44);
    if (pipe(ends) != 0 || write(ends[1], bytes.data(), n) != static_cast<ssize_t>(n)) {
        ADD_FAILURE() << "pipe";
    }
    close(ends[1]);
    return ends[0];
}

// append_fd from a pipe of `n` bytes, the try_ form as a bool.
void read_pipe(V& v, std::size_t n) {
    const int fd = pipe_holding(n);
    try {
        (void)v.append_fd(fd);
    } catch (...) {
        close(fd);
        throw;
    }
    close(fd);
}
bool try_read_pipe(V& v, std::size_t n) {
    const int fd = pipe_holding(n);
    const bool read = v.try_append_fd(fd) >= 0;
    close(fd);
    return read;
}

// resize_and_overwrite to n, op writing every new byte.
std::size_t fill_from(std::uint8_t* p, std::size_t held, std::size_t n) {
    std::fill(p + held, p + n, std::uint8_t{0x33});
    return n;
}

struct Growth {
    const char* name;
    std::function<void(V&)> grow;   // throws on a failed allocation; or null
    std::function<bool(V&)> try_it; // its try_ form, or null
    std::size_t allocations = 1;    // when the allocations succeed
};

const std::vector<std::uint8_t> more(10, 0x55);
const std::list<std::uint8_t> more_list(10, 0x66);
const std::list<std::uint8_t> long_list(3000, 0x77);

const Growth growths[] = {
    {"push_back", [](V& v) { v.push_back(1); }, [](V& v) { return v.try_push_back(1); }},
    {"emplace_back", [](V& v) { v.emplace_back(1); }, nullptr},
    {"reserve", [](V& v) { v.reserve(5000); }, [](V& v) { return v.try_reserve(5000); }},
    {"resize", [](V& v) { v.resize(5000); }, [](V& v) { return v.try_resize(5000); }},
    {"resize value", [](V& v) { v.resize(5000, 3); }, nullptr},
    {"insert one", [](V& v) { v.insert(v.begin() + 3, 9); },
     [](V& v) { return v.try_insert(v.begin() + 3, std::uint8_t{9}); }},
    {"insert own element", [](V& v) { v.insert(v.begin(), v.back()); }, nullptr},
    {"insert n", [](V& v) { v.insert(v.begin(), 10, 9); }, nullptr},
    {"insert pointers", [](V& v) { v.insert(v.end(), more.data(), more.data() + more.size()); },
     [](V& v) { return v.try_insert(v.end(), more.data(), more.size()); }},
    {"insert list", [](V& v) { v.insert(v.begin() + 1, more_list.begin(), more_list.end()); },
     nullptr},
    {"insert init list",
     [](V& v) {
         v.insert(v.begin(), {1, 2, 3});
     },
     nullptr},
    {"emplace", [](V& v) { v.emplace(v.begin(), 4); }, nullptr},
    {"append pointers", nullptr, [](V& v) { return v.try_append(more.data(), more.size()); }},
    {"append list", nullptr, [](V& v) { return v.try_append(more_list.begin(), more_list.end()); }},
    {"append itself", nullptr, [](V& v) { return v.try_append(v.data(), v.size()); }},
    {"assign n", [](V& v) { v.assign(3000, 1); }, nullptr},
    {"assign list", [](V& v) { v.assign(long_list.begin(), long_list.end()); }, nullptr},
    {"assign stream",
     [](V& v) {
         std::istringstream text(std::string(3000, 'y'));
         v.assign(std::istream_iterator<char>(text), std::istream_iterator<char>());
     },
     nullptr, 3}, // new storage of 1024 first, where the elements might fit; 2048; 4096
    {"insert stream",
     [](V& v) {
         std::istringstream text(std::string(10, 'y'));
         v.insert(v.begin() + 2, std::istream_iterator<char>(text), std::istream_iterator<char>());
     },
     nullptr},
    {"append stream", nullptr,
     [](V& v) {
         std::istringstream text(std::string(10, 'y'));
         return v.try_append(std::istream_iterator<char>(text), std::istream_iterator<char>());
     }},
    {"resize_and_overwrite",
     [](V& v) {
         v.resize_and_overwrite(
             5000, [&](std::uint8_t* p, std::size_t n) { return fill_from(p, v.size(), n); });
     },
     [](V& v) {
         return v.try_resize_and_overwrite(
             5000, [&](std::uint8_t* p, std::size_t n) { return fill_from(p, v.size(), n); });
     }},
    {"append_fd", [](V& v) { read_pipe(v, 10); }, [](V& v) { return try_read_pipe(v, 10); }},
};

struct Snapshot {
    std::vector<std::uint8_t> elements;
    std::size_t capacity;
    const std::uint8_t* storage;
    explicit Snapshot(const V& v)
        : elements(v.begin(), v.end()), capacity(v.capacity()), storage(v.data()) {}
    bool operator==(const Snapshot&) const = default;
};

TEST(VectorAllocation, EveryGrowthIsStrongUnderFailure) {
    for (const Growth& g : growths) {
        SCOPED_TRACE(g.name);
        V v = full_vector();
        const Snapshot before(v);
        if (g.grow) {
            const fault::Scope failing(fault::Rules{.fail_all = true});
            EXPECT_THROW(g.grow(v), std::bad_alloc);
            EXPECT_EQ(Snapshot(v), before);
        }
        if (g.try_it) {
            const fault::Scope failing(fault::Rules{.fail_all = true});
            EXPECT_FALSE(g.try_it(v));
            EXPECT_EQ(Snapshot(v), before);
        }
        // Without failures each grows, with one allocation.
        V fine = full_vector();
        const fault::Scope counting(fault::Rules{});
        if (g.try_it) {
            EXPECT_TRUE(g.try_it(fine));
        } else {
            g.grow(fine);
        }
        EXPECT_GT(fine.capacity(), 1024U);
        EXPECT_EQ(counting.calls(), g.allocations);
    }
}

// Constructors that cannot allocate throw (and, as every failed call of the
// hook allocates nothing, leak nothing).
TEST(VectorAllocation, ConstructorsThrowBadAlloc) {
    const V source = full_vector();
    const fault::Scope failing(fault::Rules{.fail_all = true});
    EXPECT_THROW(V(10), std::bad_alloc);
    EXPECT_THROW(V(10, 1), std::bad_alloc);
    EXPECT_THROW(V(more.begin(), more.end()), std::bad_alloc);
    EXPECT_THROW(V(more_list.begin(), more_list.end()), std::bad_alloc);
    EXPECT_THROW((V{1, 2}), std::bad_alloc);
    EXPECT_THROW(V{source}, std::bad_alloc);
    EXPECT_NO_THROW(V{}); // the empty vector allocates nothing
    EXPECT_NO_THROW(V(0));
}

// A growth that fits allocates nothing; n appends allocate once per doubling,
// a copy and a construction of known size once, a single-pass range once per
// doubling it needs; a shrink_to_fit that cannot allocate keeps the vector.
TEST(VectorAllocation, AllocationsPerGrowth) {
    V v;
    {
        const fault::Scope counting(fault::Rules{});
        for (int i = 0; i < 4096; ++i) {
            v.push_back(1);
        }
        EXPECT_EQ(counting.calls(), 9U); // 16, 32, ..., 4096
    }
    {
        const fault::Scope counting(fault::Rules{});
        const V copy(v);
        const V sized(more.begin(), more.end());
        EXPECT_EQ(counting.calls(), 2U);
    }
    {
        std::istringstream text(std::string(40, 'x'));
        const fault::Scope counting(fault::Rules{});
        const V read{std::istream_iterator<char>(text), std::istream_iterator<char>()};
        EXPECT_EQ(read.size(), 40U);
        EXPECT_EQ(counting.calls(), 3U); // 16, 32, 64
    }
    {
        const fault::Scope counting(fault::Rules{});
        v.resize(10);
        v.insert(v.begin(), 100, 2);
        v.clear();
        EXPECT_EQ(counting.calls(), 0U);
    }
    v.resize(10);
    {
        const fault::Scope failing(fault::Rules{.fail_all = true});
        v.shrink_to_fit();
        EXPECT_EQ(v.capacity(), 4096U);
        EXPECT_EQ(v.size(), 10U);
    }
}

// Above max_size(): std::length_error before any allocation.
TEST(VectorAllocation, LengthErrorAllocatesNothing) {
    V v = full_vector();
    const fault::Scope counting(fault::Rules{});
    EXPECT_THROW(v.reserve(V::max_size() + 1), std::length_error);
    EXPECT_THROW(v.resize(V::max_size() + 1), std::length_error);
    EXPECT_THROW(v.insert(v.begin(), V::max_size(), 1), std::length_error);
    EXPECT_FALSE(v.try_reserve(V::max_size() + 1));
    EXPECT_EQ(counting.calls(), 0U);
    EXPECT_EQ(v.size(), 1024U);
}

// The growths without zeroing leave the new bytes as the allocator gives
// them: with every reallocation moving its block, the bytes past the old
// capacity read the hook's 0xA5 fill, never 0.
TEST(VectorAllocation, GrowthWithoutZeroingClearsNothing) {
    V v = full_vector();
    const V before = v;
    const fault::Scope moving(fault::Rules{.moving = true});
    v.resize_and_overwrite(4096, [](std::uint8_t* p, std::size_t n) {
        // (The old block's slack past 1024 bytes is copied as it was.)
        EXPECT_EQ(std::count(p + 2048, p + n, std::uint8_t{0xA5}), 2048);
        return 1024;
    });
    EXPECT_EQ(v, before);
    EXPECT_EQ(moving.calls(), 1U);
}

// append_fd whose second growth fails: std::bad_alloc (or, from the try_
// form, -1 with ENOMEM), the size and the elements as before the call, the
// bytes read dropped; the first growth is kept, as the C function keeps it.
TEST(VectorAllocation, AppendFdKeepsTheSizeWhenALaterGrowthFails) {
    for (const bool throwing : {true, false}) {
        SCOPED_TRACE(throwing ? "append_fd" : "try_append_fd");
        V v = full_vector();
        const V before = v;
        const std::uint64_t start = fault::calls();
        const fault::Scope failing(fault::Rules{.fail_at = start + 2});
        if (throwing) {
            EXPECT_THROW(read_pipe(v, 3000), std::bad_alloc);
        } else {
            const int fd = pipe_holding(3000);
            errno = 0;
            EXPECT_EQ(v.try_append_fd(fd), -1);
            EXPECT_EQ(errno, ENOMEM);
            close(fd);
        }
        EXPECT_EQ(v, before);
        EXPECT_EQ(v.capacity(), 2048U);
        EXPECT_EQ(failing.calls(), 2U);
    }
}

} // namespace
