// SPDX-License-Identifier: MIT
// vec8::inplace::vector<std::uint8_t, A> over allocators, against
// std::vector<std::uint8_t, A> as the model: std::allocator; a
// polymorphic_allocator on a monotonic arena and on a resource that checks
// every deallocation against its allocation; a stateful allocator whose
// unequal instances do not propagate; and one that throws on the k-th
// allocation (the strong guarantee and the try_ members). Growth without
// zeroing (resize_and_overwrite, append_fd) on each of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <memory_resource>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <unistd.h>

#include <vec8/vector.hpp>

namespace {

// A resource that records every block it hands out and checks that each
// deallocation names one of them with its size and alignment.
class CountingResource : public std::pmr::memory_resource {
public:
    std::size_t live() const { return blocks_.size(); }
    std::size_t allocations = 0;
    std::vector<std::string> mismatches;

private:
    struct Block {
        std::size_t bytes, alignment;
    };
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        void* p = std::pmr::new_delete_resource()->allocate(bytes, alignment);
        blocks_[p] = Block{bytes, alignment};
        ++allocations;
        return p;
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
        const auto at = blocks_.find(p);
        if (at == blocks_.end()) {
            mismatches.push_back("a block never allocated");
            return;
        }
        if (at->second.bytes != bytes || at->second.alignment != alignment) {
            mismatches.push_back("size " + std::to_string(bytes) + " for " +
                                 std::to_string(at->second.bytes));
        }
        blocks_.erase(at);
        std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
    std::map<void*, Block> blocks_;
};

// A stateful allocator: instances of different ids are unequal and do not
// propagate on copy, move or swap. `throw_at` counts down the allocations
// of every instance that shares it: the one that brings it to 0 throws.
struct Shared {
    long long throw_at = -1;
    std::size_t live = 0;
};
template <class T> struct Stateful {
    using value_type = T;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::false_type;
    using propagate_on_container_swap = std::false_type;
    using is_always_equal = std::false_type;
    int id = 0;
    Shared* shared = nullptr;
    Stateful(int i, Shared* s) : id(i), shared(s) {}
    template <class U> Stateful(const Stateful<U>& o) : id(o.id), shared(o.shared) {}
    T* allocate(std::size_t n) {
        if (shared->throw_at >= 0 && shared->throw_at-- == 0) {
            throw std::bad_alloc();
        }
        ++shared->live;
        return static_cast<T*>(::operator new(n));
    }
    void deallocate(T* p, std::size_t /*n*/) {
        --shared->live;
        ::operator delete(p);
    }
    friend bool operator==(const Stateful& a, const Stateful& b) { return a.id == b.id; }
    friend bool operator!=(const Stateful& a, const Stateful& b) { return a.id != b.id; }
};

// Each kind: the allocator type, and a fixture that makes instances of it
// (`make(1)`, `make(2)`: unequal where the kind has unequal instances) and
// checks at the end that nothing leaked and nothing was given back wrongly.
struct DefaultKind {
    using A = std::allocator<std::uint8_t>;
    static constexpr bool unequal = false;
    A make(int /*id*/) { return A(); }
    void arm(long long /*k*/) {}
    void finish() {}
};
struct ArenaKind {
    using A = std::pmr::polymorphic_allocator<std::uint8_t>;
    static constexpr bool unequal = true;
    std::pmr::monotonic_buffer_resource arenas[2];
    A make(int id) { return A(&arenas[id - 1]); }
    void arm(long long /*k*/) {}
    void finish() {}
};
struct CountingKind {
    using A = std::pmr::polymorphic_allocator<std::uint8_t>;
    static constexpr bool unequal = true;
    CountingResource resources[2];
    A make(int id) { return A(&resources[id - 1]); }
    void arm(long long /*k*/) {}
    void finish() {
        for (const CountingResource& r : resources) {
            EXPECT_EQ(r.live(), 0U);
            EXPECT_TRUE(r.mismatches.empty()) << r.mismatches.front();
        }
    }
};
struct StatefulKind {
    using A = Stateful<std::uint8_t>;
    static constexpr bool unequal = true;
    Shared shared;
    A make(int id) { return A(id, &shared); }
    void arm(long long k) { shared.throw_at = k; }
    void finish() { EXPECT_EQ(shared.live, 0U); }
};

template <class Kind> class VectorAllocators : public ::testing::Test {
protected:
    using A = typename Kind::A;
    using V = vec8::inplace::vector<std::uint8_t, A>;
    using M = std::vector<std::uint8_t>;
    Kind kind;
    void TearDown() override { kind.finish(); }
    static void same(const V& v, const M& m) {
        ASSERT_EQ(v.size(), m.size());
        EXPECT_TRUE(std::equal(v.begin(), v.end(), m.begin()));
        EXPECT_GE(v.capacity(), v.size());
    }
};

using Kinds = ::testing::Types<DefaultKind, ArenaKind, CountingKind, StatefulKind>;
TYPED_TEST_SUITE(VectorAllocators, Kinds);

// The read end of a pipe that holds `n` bytes (byte i is i * 3) and then
// ends; -1 if one cannot be made.
int pipe_of(std::size_t n) {
    int ends[2];
    if (pipe(ends) != 0) {
        return -1;
    }
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 3);
    }
    const bool written = n == 0 || write(ends[1], bytes.data(), n) == static_cast<ssize_t>(n);
    close(ends[1]);
    if (!written) {
        close(ends[0]);
        return -1;
    }
    return ends[0];
}
struct Piped {
    int fd;
    explicit Piped(std::size_t n) : fd(pipe_of(n)) {}
    ~Piped() {
        if (fd >= 0) {
            close(fd);
        }
    }
    Piped(const Piped&) = delete;
    Piped& operator=(const Piped&) = delete;
};

// Empty allocators cost no bytes; the nested type and get_allocator.
TYPED_TEST(VectorAllocators, TypesAndSize) {
    using V = typename TestFixture::V;
    using A = typename TestFixture::A;
    static_assert(std::is_same_v<typename V::allocator_type, A>);
    if constexpr (std::is_empty_v<A>) {
        static_assert(sizeof(V) == sizeof(Vec8_t));
    }
    const V v(this->kind.make(1));
    EXPECT_TRUE(v.get_allocator() == this->kind.make(1));
    EXPECT_EQ(v.capacity(), 0U);
}

// Every allocator-extended constructor, against std::vector.
TYPED_TEST(VectorAllocators, Constructors) {
    using V = typename TestFixture::V;
    using M = typename TestFixture::M;
    const auto a = this->kind.make(1);
    const std::list<std::uint8_t> list{7, 8, 9};
    this->same(V(300, a), M(300));
    this->same(V(5, 0xFF, a), M(5, 0xFF));
    this->same(V(list.begin(), list.end(), a), M(list.begin(), list.end()));
    this->same(V({1, 2, 3}, a), M{1, 2, 3});
    const V source(100, 4, a);
    const V copy(source);
    this->same(copy, M(100, 4));
    // The copy's allocator: select_on_container_copy_construction's (for
    // polymorphic_allocator, the default resource).
    EXPECT_TRUE(copy.get_allocator() ==
                std::allocator_traits<decltype(a)>::select_on_container_copy_construction(a));
    const V other(source, this->kind.make(2));
    this->same(other, M(100, 4));
    EXPECT_TRUE(other.get_allocator() == this->kind.make(2));
    V from(source, a);
    const std::uint8_t* const storage = from.data();
    V moved(std::move(from));
    EXPECT_EQ(moved.data(), storage);
    V same_alloc(std::move(moved), a);
    EXPECT_EQ(same_alloc.data(), storage); // equal allocators: the storage moves
    V elsewhere(std::move(same_alloc), this->kind.make(2));
    this->same(elsewhere, M(100, 4));
    EXPECT_TRUE(same_alloc.empty()); // NOLINT(bugprone-use-after-move)
    if (TypeParam::unequal) {
        EXPECT_NE(elsewhere.data(), storage); // copied into its own storage
    }
}

// Assignments and swap under the allocators' propagation rules: an allocator
// that does not propagate stays, and a move between unequal ones copies the
// elements into the target's own storage.
TYPED_TEST(VectorAllocators, AssignmentsAndSwap) {
    using V = typename TestFixture::V;
    using M = typename TestFixture::M;
    const auto a = this->kind.make(1);
    const auto b = this->kind.make(2);
    V x(50, 1, a);
    const V y(70, 2, b);
    x = y;
    this->same(x, M(70, 2));
    EXPECT_TRUE(x.get_allocator() == a);
    V z(30, 3, b);
    const std::uint8_t* const z_storage = z.data();
    x = std::move(z);
    this->same(x, M(30, 3));
    EXPECT_TRUE(x.get_allocator() == a);
    EXPECT_TRUE(z.empty()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(x.data() == z_storage, !TypeParam::unequal);
    V w(20, 4, a);
    const std::uint8_t* const w_storage = w.data();
    x = std::move(w); // equal allocators: the storage moves
    EXPECT_EQ(x.data(), w_storage);
    this->same(x, M(20, 4));
    V u(10, 5, a);
    swap(x, u);
    this->same(x, M(10, 5));
    this->same(u, M(20, 4));
    x = {1, 2};
    this->same(x, M{1, 2});
}

// Random sequences of members, std::vector alongside, on one allocator.
TYPED_TEST(VectorAllocators, RandomSequencesMatchTheModel) {
    using V = typename TestFixture::V;
    using M = typename TestFixture::M;
    std::mt19937 rng(28);
    V v(this->kind.make(1));
    M m;
    for (int step = 0; step < 3000; ++step) {
        const auto x = static_cast<std::uint8_t>(rng());
        const std::size_t at = rng() % (m.size() + 1);
        const std::size_t n = rng() % (rng() % 8 == 0 ? 2000 : 20);
        switch (rng() % 8) {
        case 0:
        case 1:
            v.push_back(x);
            m.push_back(x);
            break;
        case 2:
            v.insert(v.begin() + at, n, x);
            m.insert(m.begin() + at, n, x);
            break;
        case 3:
            v.erase(v.begin() + at, v.begin() + at + (m.size() - at) / 2);
            m.erase(m.begin() + at, m.begin() + at + (m.size() - at) / 2);
            break;
        case 4:
            v.resize(n);
            m.resize(n);
            break;
        case 5:
            v.shrink_to_fit();
            break;
        case 6: {
            const V copy(v);
            v.insert(v.begin() + at, copy.begin(), copy.end());
            const M m_copy(m);
            m.insert(m.begin() + at, m_copy.begin(), m_copy.end());
            if (m.size() > 10000) {
                v.clear();
                m.clear();
            }
            break;
        }
        default:
            v.reserve(n + m.size());
            break;
        }
        this->same(v, m);
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
}

// append_fd from a pipe (held bytes first; the pipe's length; the limit),
// then resize_and_overwrite past the capacity: the allocator's road (the C
// function's growth for std::allocator, the vector's own loop for the
// others) reads what std::vector code would, and gives back what it took.
TYPED_TEST(VectorAllocators, GrowthWithoutZeroing) {
    using V = typename TestFixture::V;
    using M = typename TestFixture::M;
    const struct {
        std::size_t held, piped, limit;
    } cases[] = {
        {0, 0, V::max_size()}, // the end at once: no storage
        {0, 10, V::max_size()},
        {0, 300, V::max_size()}, // past the probe
        {20, 5000, V::max_size()},
        {20, 5000, 1000},
        {16, 16, V::max_size()}, // full, then a probe of 16
        {5, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " + " << c.piped << ", limit " << c.limit);
        V v(this->kind.make(1));
        M m;
        for (std::size_t i = 0; i < c.held; ++i) {
            v.push_back(static_cast<std::uint8_t>(200 + i));
            m.push_back(static_cast<std::uint8_t>(200 + i));
        }
        const Piped pipe(c.piped);
        ASSERT_GE(pipe.fd, 0);
        const std::size_t expected = std::min(c.piped, c.limit);
        EXPECT_EQ(v.append_fd(pipe.fd, c.limit), static_cast<std::ptrdiff_t>(expected));
        for (std::size_t i = 0; i < expected; ++i) {
            m.push_back(static_cast<std::uint8_t>(i * 3));
        }
        this->same(v, m);
        if (c.piped == 0 && c.held == 0) {
            EXPECT_EQ(v.capacity(), 0U);
        }
        const std::size_t n = v.capacity() + 100;
        const std::size_t kept = v.size();
        v.resize_and_overwrite(n, [kept](std::uint8_t* p, std::size_t k) {
            std::fill(p + kept, p + k, std::uint8_t{7});
            return k - 1;
        });
        m.resize(n - 1, 7);
        this->same(v, m);
        EXPECT_GE(v.capacity(), n);
    }
}

// The allocator that throws on the k-th allocation: each growing member
// throws std::bad_alloc and changes nothing; its try_ form returns false.
TEST(VectorAllocatorFailure, ThrowingAllocatorKeepsTheStrongGuarantee) {
    using A = Stateful<std::uint8_t>;
    using V = vec8::inplace::vector<std::uint8_t, A>;
    const std::list<std::uint8_t> list(40, 6);
    struct Growth {
        const char* name;
        std::function<void(V&)> grow;
        std::function<bool(V&)> try_it;
    } const growths[] = {
        {"push_back", [](V& v) { v.push_back(1); }, [](V& v) { return v.try_push_back(1); }},
        {"reserve", [](V& v) { v.reserve(500); }, [](V& v) { return v.try_reserve(500); }},
        {"resize", [](V& v) { v.resize(500); }, [](V& v) { return v.try_resize(500); }},
        {"insert n", [](V& v) { v.insert(v.begin() + 3, 40, 9); }, nullptr},
        {"insert own", [](V& v) { v.insert(v.begin(), v.begin(), v.end()); },
         [](V& v) { return v.try_insert(v.begin(), v.data(), v.size()); }},
        {"insert list", [&](V& v) { v.insert(v.begin(), list.begin(), list.end()); },
         [&](V& v) { return v.try_append(list.begin(), list.end()); }},
        {"assign", [](V& v) { v.assign(300, 2); }, nullptr},
        {"copy assign",
         [](V& v) {
             const V source(300, 2, v.get_allocator());
             v = source;
         },
         nullptr},
        {"resize_and_overwrite",
         [](V& v) { v.resize_and_overwrite(500, [](std::uint8_t*, std::size_t k) { return k; }); },
         [](V& v) {
             return v.try_resize_and_overwrite(500, [](std::uint8_t*, std::size_t k) { return k; });
         }},
        {"append_fd", [](V& v) { (void)v.append_fd(Piped(10).fd); },
         [](V& v) { return v.try_append_fd(Piped(10).fd) >= 0; }},
    };
    Shared shared;
    for (const Growth& g : growths) {
        SCOPED_TRACE(g.name);
        V v(A(1, &shared));
        for (int i = 0; i < 32; ++i) {
            v.push_back(static_cast<std::uint8_t>(i));
        }
        const std::vector<std::uint8_t> before(v.begin(), v.end());
        const std::uint8_t* const storage = v.data();
        shared.throw_at = 0;
        if (g.name == std::string("copy assign")) {
            shared.throw_at = 1; // the source's allocation goes through
        }
        EXPECT_THROW(g.grow(v), std::bad_alloc);
        EXPECT_EQ(v.data(), storage);
        EXPECT_EQ(v.capacity(), 32U);
        EXPECT_TRUE(std::equal(v.begin(), v.end(), before.begin(), before.end()));
        if (g.try_it) {
            shared.throw_at = 0;
            EXPECT_FALSE(g.try_it(v));
            EXPECT_EQ(v.data(), storage);
            EXPECT_TRUE(std::equal(v.begin(), v.end(), before.begin(), before.end()));
        }
        shared.throw_at = -1;
        g.grow(v);
        EXPECT_GT(v.capacity(), 32U);
    }
    EXPECT_EQ(shared.live, 0U);
}

// append_fd whose second growth throws: the size and the bytes stay, the
// capacity as the first growth left it (its documented exception); the try_
// form's -1 with ENOMEM likewise.
TEST(VectorAllocatorFailure, AppendFdKeepsSizeAndBytesWhenALaterGrowthFails) {
    using A = Stateful<std::uint8_t>;
    using V = vec8::inplace::vector<std::uint8_t, A>;
    Shared shared;
    for (const bool throwing : {true, false}) {
        SCOPED_TRACE(throwing ? "append_fd" : "try_append_fd");
        V v(A(1, &shared));
        v.assign(20, 4);
        const Piped pipe(5000);
        ASSERT_GE(pipe.fd, 0);
        shared.throw_at = 1;
        if (throwing) {
            EXPECT_THROW((void)v.append_fd(pipe.fd), std::bad_alloc);
        } else {
            errno = 0;
            EXPECT_EQ(v.try_append_fd(pipe.fd), -1);
            EXPECT_EQ(errno, ENOMEM);
        }
        shared.throw_at = -1;
        EXPECT_EQ(v, V(20, 4, A(1, &shared)));
        EXPECT_GT(v.capacity(), 20U);
    }
    EXPECT_EQ(shared.live, 0U);
}

} // namespace
