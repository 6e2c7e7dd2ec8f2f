// SPDX-License-Identifier: MIT
// vec8::inplace::vector<T, A> where std::vector's wording is easy to miss:
// ranges of another element type (each element converts, from every iterator
// category), values and ranges that are the vector's own elements when the
// member grows (read before the old block goes, on every allocator road), and
// the storage of an empty vector at shrink_to_fit (an adopted block of
// capacity 0 too), and a range that throws. Each compared with std::vector
// doing the same. Built at C++17 and C++20.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <forward_list>
#include <iterator>
#include <list>
#include <memory_resource>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <vec8/vector.hpp>

namespace {

using Bytes = std::vector<unsigned char>;

// A resource on new and delete that overwrites every block it is given back,
// so that a read of a released block shows in the values, with or without a
// sanitizer.
class PoisoningResource : public std::pmr::memory_resource {
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
        std::memset(p, 0xEE, bytes);
        std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};

template <class V> Bytes bytes_of(const V& v) {
    return Bytes(v.begin(), v.end());
}

// Values that convert to other bytes (300 -> 44, -1 -> 255), and ones that
// do not change.
const std::vector<int> ints = {1, 2, 3, 300, -1, 255, 0, 256 + 7};

// Each range member from each kind of range of int: the same elements as
// std::vector<unsigned char> ends up with.
template <class V> void converts_from_ints(V (*make)()) {
    const int* const p = ints.data();
    const std::size_t n = ints.size();
    const Bytes expected(p, p + n);
    const std::list<int> list(p, p + n);
    const std::forward_list<int> forward(p, p + n);
    const std::deque<int> deque(p, p + n);
    std::string text;
    for (const int x : ints) {
        text += std::to_string(x) + ' ';
    }
    const auto input = [&] {
        static std::istringstream in;
        in.clear();
        in.str(text);
        return std::istream_iterator<int>(in);
    };
    const std::istream_iterator<int> input_end;

    // The range constructor.
    {
        const V from_pointer(p, p + n, make().get_allocator());
        EXPECT_EQ(bytes_of(from_pointer), expected) << "pointer";
        const V from_list(list.begin(), list.end(), make().get_allocator());
        EXPECT_EQ(bytes_of(from_list), expected) << "list";
        const V from_forward(forward.begin(), forward.end(), make().get_allocator());
        EXPECT_EQ(bytes_of(from_forward), expected) << "forward_list";
        const V from_deque(deque.begin(), deque.end(), make().get_allocator());
        EXPECT_EQ(bytes_of(from_deque), expected) << "deque";
        const V from_input(input(), input_end, make().get_allocator());
        EXPECT_EQ(bytes_of(from_input), expected) << "istream_iterator";
    }
    // assign, into no storage and over elements held.
    for (const std::size_t held : {std::size_t{0}, std::size_t{3}, std::size_t{40}}) {
        V v = make();
        v.assign(held, 'x');
        v.assign(p, p + n);
        EXPECT_EQ(bytes_of(v), expected) << "assign pointer " << held;
        v.assign(held, 'x');
        v.assign(deque.begin(), deque.end());
        EXPECT_EQ(bytes_of(v), expected) << "assign deque " << held;
        v.assign(held, 'x');
        v.assign(input(), input_end);
        EXPECT_EQ(bytes_of(v), expected) << "assign istream_iterator " << held;
    }
    // insert in the middle, and try_append.
    {
        V v = make();
        v.assign({'a', 'b'});
        v.insert(v.begin() + 1, p, p + n);
        v.insert(v.begin() + 1, list.begin(), list.end());
        v.insert(v.begin() + 1, input(), input_end);
        Bytes m = {'a', 'b'};
        m.insert(m.begin() + 1, p, p + n);
        m.insert(m.begin() + 1, p, p + n);
        m.insert(m.begin() + 1, p, p + n);
        EXPECT_EQ(bytes_of(v), m) << "insert";
        ASSERT_TRUE(v.try_append(p, p + n));
        ASSERT_TRUE(v.try_append(forward.begin(), forward.end()));
        m.insert(m.end(), p, p + n);
        m.insert(m.end(), p, p + n);
        EXPECT_EQ(bytes_of(v), m) << "try_append";
    }
    // bool and a wider unsigned type convert too; a byte type of another
    // signedness keeps each byte's representation, as the conversion does.
    {
        const bool flags[] = {true, false, true};
        const std::uint32_t wide[] = {0x1234'5678U, 0xFFU, 0x100U};
        const signed char signed_bytes[] = {-1, -128, 127};
        V v = make();
        v.assign(std::begin(flags), std::end(flags));
        EXPECT_EQ(bytes_of(v), Bytes(std::begin(flags), std::end(flags)));
        v.assign(std::begin(wide), std::end(wide));
        EXPECT_EQ(bytes_of(v), Bytes(std::begin(wide), std::end(wide)));
        v.assign(std::begin(signed_bytes), std::end(signed_bytes));
        EXPECT_EQ(bytes_of(v), Bytes(std::begin(signed_bytes), std::end(signed_bytes)));
    }
}

vec8::inplace::vector<unsigned char> default_vector() {
    return {};
}
vec8::pmr::vector<unsigned char> pmr_vector() {
    static PoisoningResource resource;
    return vec8::pmr::vector<unsigned char>(&resource);
}

TEST(VectorRanges, OtherElementTypesConvertOnTheDefaultAllocator) {
    converts_from_ints(&default_vector);
}

TEST(VectorRanges, OtherElementTypesConvertOnAPmrResource) {
    converts_from_ints(&pmr_vector);
}

// A byte source still goes by memmove: from the vector itself too.
TEST(VectorRanges, ByteSourcesOfAnotherByteTypeAreCopiedAsBytes) {
    const char text[] = "hello";
    vec8::inplace::vector<unsigned char> v(text, text + 5);
    v.insert(v.begin(), text, text + 2);
    ASSERT_TRUE(v.try_append(text + 3, text + 5));
    const auto* own = reinterpret_cast<const char*>(v.data());
    v.insert(v.end(), own, own + 2); // the vector's own bytes, through another type
    EXPECT_EQ(std::string(v.begin(), v.end()), "hehellolohe");
    vec8::inplace::vector<std::byte> b(text, text + 5);
    EXPECT_EQ(std::memcmp(b.data(), text, 5), 0);
}

// A forward iterator over ints that throws when it reaches `bad`.
struct ThrowingIterator {
    using iterator_category = std::forward_iterator_tag;
    using value_type = int;
    using difference_type = std::ptrdiff_t;
    using pointer = const int*;
    using reference = const int&;
    const int* at = nullptr;
    const int* bad = nullptr;
    reference operator*() const {
        if (at == bad) {
            throw std::runtime_error("the range");
        }
        return *at;
    }
    ThrowingIterator& operator++() {
        ++at;
        return *this;
    }
    ThrowingIterator operator++(int) {
        const ThrowingIterator was = *this;
        ++at;
        return was;
    }
    friend bool operator==(ThrowingIterator a, ThrowingIterator b) { return a.at == b.at; }
    friend bool operator!=(ThrowingIterator a, ThrowingIterator b) { return !(a == b); }
};

// A resource that counts the bytes it has handed out and not had back.
class LiveResource : public std::pmr::memory_resource {
public:
    std::size_t live = 0;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        live += bytes;
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
        live -= bytes;
        std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};

// An exception from the range leaves nothing allocated: in the range
// constructor, the storage taken for the count is given back; assign and
// insert leave a vector whose destructor gives back all it holds.
TEST(VectorRanges, AnExceptionFromTheRangeLeavesNothingAllocated) {
    const int* const p = ints.data();
    const ThrowingIterator first{p, p + 5};
    const ThrowingIterator last{p + ints.size(), p + 5};
    LiveResource resource;
    EXPECT_THROW(vec8::pmr::vector<unsigned char>(first, last, &resource), std::runtime_error);
    EXPECT_EQ(resource.live, 0U) << "range constructor";
    {
        vec8::pmr::vector<unsigned char> v(&resource);
        v.assign(3, 'x');
        EXPECT_THROW(v.assign(first, last), std::runtime_error);
        EXPECT_THROW(v.insert(v.begin(), first, last), std::runtime_error);
        EXPECT_LE(v.size(), v.capacity());
    }
    EXPECT_EQ(resource.live, 0U) << "assign and insert";
}

// Each member that takes a value, given one of the vector's own elements
// while the vector is full (size 16, capacity 16), so that it grows: the
// element as it was before the call, as std::vector has it.
template <class V> void reads_own_values_before_growing(V (*make)()) {
    struct Case {
        const char* member;
        void (*real)(V& v);
        void (*model)(Bytes& m, unsigned char x);
    };
    static const Case cases[] = {
        {"push_back", [](V& v) { v.push_back(v[3]); },
         [](Bytes& m, unsigned char x) { m.push_back(x); }},
        {"try_push_back", [](V& v) { ASSERT_TRUE(v.try_push_back(v[3])); },
         [](Bytes& m, unsigned char x) { m.push_back(x); }},
        {"emplace_back", [](V& v) { v.emplace_back(v[3]); },
         [](Bytes& m, unsigned char x) { m.push_back(x); }},
        {"insert", [](V& v) { v.insert(v.begin() + 1, v[3]); },
         [](Bytes& m, unsigned char x) { m.insert(m.begin() + 1, x); }},
        {"insert n", [](V& v) { v.insert(v.begin() + 1, 5, v[3]); },
         [](Bytes& m, unsigned char x) { m.insert(m.begin() + 1, 5, x); }},
        {"emplace", [](V& v) { v.emplace(v.end(), v[3]); },
         [](Bytes& m, unsigned char x) { m.push_back(x); }},
        {"try_insert", [](V& v) { ASSERT_TRUE(v.try_insert(v.begin(), v[3])); },
         [](Bytes& m, unsigned char x) { m.insert(m.begin(), x); }},
        {"resize", [](V& v) { v.resize(40, v[3]); },
         [](Bytes& m, unsigned char x) { m.resize(40, x); }},
        {"assign", [](V& v) { v.assign(40, v[3]); },
         [](Bytes& m, unsigned char x) { m.assign(40, x); }},
        {"insert range", [](V& v) { v.insert(v.begin() + 2, v.begin() + 1, v.end()); },
         [](Bytes& m, unsigned char) {
             const Bytes copy(m.begin() + 1, m.end());
             m.insert(m.begin() + 2, copy.begin(), copy.end());
         }},
        {"try_append", [](V& v) { ASSERT_TRUE(v.try_append(v.data() + 1, 15)); },
         [](Bytes& m, unsigned char) {
             const Bytes copy(m.begin() + 1, m.end());
             m.insert(m.end(), copy.begin(), copy.end());
         }},
    };
    for (const Case& c : cases) {
        V v = make();
        for (int i = 0; i < 16; ++i) {
            v.push_back(static_cast<unsigned char>('a' + i));
        }
        ASSERT_EQ(v.capacity(), 16U);
        Bytes m(v.begin(), v.end());
        c.real(v);
        c.model(m, m[3]);
        EXPECT_EQ(bytes_of(v), m) << c.member;
        EXPECT_GT(v.capacity(), 16U) << c.member;
    }
}

TEST(VectorRanges, OwnValuesAreReadBeforeAGrowthOnTheDefaultAllocator) {
    reads_own_values_before_growing(&default_vector);
}

TEST(VectorRanges, OwnValuesAreReadBeforeAGrowthOnAPmrResource) {
    reads_own_values_before_growing(&pmr_vector);
}

TEST(VectorRanges, OwnValuesAreReadBeforeAGrowthOnNewDelete) {
    reads_own_values_before_growing(
        +[] { return vec8::pmr::vector<unsigned char>(std::pmr::new_delete_resource()); });
}

// shrink_to_fit gives back the storage of every empty vector: a block adopted
// with capacity 0 as well as one with room.
TEST(VectorRanges, ShrinkToFitGivesBackTheStorageOfAnEmptyVector) {
    for (const std::size_t capacity : {std::size_t{0}, std::size_t{8}}) {
        void* const block = std::malloc(8);
        ASSERT_NE(block, nullptr);
        vec8::inplace::vector<unsigned char> v(vec8::adopt(block, 0, capacity));
        ASSERT_EQ(v.data(), static_cast<unsigned char*>(block)) << capacity;
        v.shrink_to_fit();
        EXPECT_EQ(v.data(), nullptr) << capacity;
        EXPECT_EQ(v.capacity(), 0U) << capacity;
        v.push_back('x'); // and the vector goes on as one without storage
        EXPECT_EQ(v.capacity(), 16U) << capacity;
    }
}

} // namespace
