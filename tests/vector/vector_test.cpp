// SPDX-License-Identifier: MIT
// vec8::inplace::vector<T> against std::vector<T> as the model, for every byte
// type: each member on its own, then random sequences of them; the record and
// buffer transfers; and the buffers' standard read side and failure flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <vec8/buffer.hpp>
#include <vec8/vector.hpp>

namespace {

// Casts through static_cast because std::byte takes no implicit int. Values past the type's range
// keep their low eight bits, so val<T>(3000) is 184 in an unsigned type and val<T>(0xFF) is -1 in
// signed char. Vector and model get the same value either way.
template <class T> T val(int i) {
    return static_cast<T>(i);
}

template <class T> std::vector<T> model_of(const vec8::inplace::vector<T>& v) {
    return std::vector<T>(v.begin(), v.end());
}

// The checks run after the size check because ASSERT_EQ returns from this helper at once on a
// mismatch. It returns from the helper alone: the calling test goes on, so a loop that must stop
// has to ask HasFailure itself.
template <class T> void expect_same(const vec8::inplace::vector<T>& v, const std::vector<T>& m) {
    ASSERT_EQ(v.size(), m.size());
    EXPECT_EQ(v.empty(), m.empty());
    EXPECT_TRUE(std::equal(v.begin(), v.end(), m.begin(), m.end()));
    EXPECT_GE(v.capacity(), v.size());
    // Capacity 0 and a null pointer must go together in both directions: an empty vector that
    // still owns a block reports a nonzero capacity, and a vector without a block must not claim
    // room.
    EXPECT_EQ(v.capacity() == 0, v.data() == nullptr);
    EXPECT_EQ(v.end() - v.begin(), static_cast<std::ptrdiff_t>(v.size()));
}

template <class T> class Vector : public ::testing::Test {};

using ByteTypes = ::testing::Types<char, signed char, unsigned char, std::byte, char8_t>;
// Each typed test on this fixture is instantiated once per type in the list, so its body has to
// compile for std::byte, which has no arithmetic, and for signed and unsigned types alike. char8_t
// needs C++20.
TYPED_TEST_SUITE(Vector, ByteTypes);

TYPED_TEST(Vector, NestedTypesAndIterators) {
    using T = TypeParam;
    using V = vec8::inplace::vector<T>;
    using S = std::vector<T>;
    // These checks run at compile time, so a nested type that differs from std::vector's stops the
    // build instead of failing a test.
    static_assert(std::is_same_v<typename V::value_type, typename S::value_type>);
    static_assert(std::is_same_v<typename V::size_type, typename S::size_type>);
    static_assert(std::is_same_v<typename V::difference_type, typename S::difference_type>);
    static_assert(std::is_same_v<typename V::reference, typename S::reference>);
    static_assert(std::is_same_v<typename V::const_reference, typename S::const_reference>);
    static_assert(std::is_same_v<typename V::pointer, typename S::pointer>);
    static_assert(std::is_same_v<typename V::allocator_type, typename S::allocator_type>);
    // A container such as std::vector moves its elements on reallocation only if the move cannot
    // throw (or no copy exists). Without noexcept here, a vector of these vectors would copy the
    // blocks when it grows.
    static_assert(std::is_nothrow_move_constructible_v<V> && std::is_nothrow_move_assignable_v<V>);
    static_assert(std::is_nothrow_swappable_v<V>);
    const V v{val<T>(1), val<T>(2), val<T>(3)};
    EXPECT_EQ(*v.rbegin(), val<T>(3));
    // crend() stands before the first element in reverse order, so one step back from it is the
    // front, 1.
    EXPECT_EQ(*(v.crend() - 1), val<T>(1));
    EXPECT_EQ(v.cend() - v.cbegin(), 3);
    EXPECT_EQ(v.data(), &v.front());
    EXPECT_EQ(&v.back(), v.data() + 2);
}

// Every constructor against std::vector's, and the default one allocating
// nothing.
TYPED_TEST(Vector, Constructors) {
    using T = TypeParam;
    using V = vec8::inplace::vector<T>;
    const V none;
    EXPECT_EQ(none.capacity(), 0U);
    EXPECT_EQ(none.data(), nullptr);
    expect_same(none, {});
    // Parentheses matter: V{3000} would prefer the initializer-list constructor. The count alone
    // must give 3000 zeros, the value-initialised elements that std::vector gives.
    expect_same(V(3000), std::vector<T>(3000));
    expect_same(V(5, val<T>(0xFF)), std::vector<T>(5, val<T>(0xFF)));
    const std::list<T> list{val<T>(7), val<T>(8)};
    // List nodes are not contiguous, so this range has to be read through its iterators and cannot
    // be copied as one block.
    expect_same(V(list.begin(), list.end()), std::vector<T>(list.begin(), list.end()));
    // One pass over an input range (std::byte takes no char: a list then).
    const std::vector<T> abc{val<T>('a'), val<T>('b'), val<T>('c')};
    V read;
    // char converts implicitly to the other four types but not to std::byte, so that type must
    // skip the stream branch at compile time. Both branches leave a, b, c in read, which the copy
    // and move checks below build on.
    if constexpr (std::is_convertible_v<char, T>) {
        std::istringstream text("abc");
        read = V(std::istream_iterator<char>(text), std::istream_iterator<char>());
    } else {
        read = V(abc.begin(), abc.end());
    }
    expect_same(read, abc);
    expect_same(V{val<T>(1), val<T>(2)}, std::vector<T>{val<T>(1), val<T>(2)});
    V copy(read);
    expect_same(copy, abc);
    // A copy must own its own block; sharing one would make both destructors release it.
    EXPECT_NE(copy.data(), read.data());
    V moved(std::move(copy));
    expect_same(moved, abc);
    expect_same(copy, {}); // NOLINT(bugprone-use-after-move): moved-from is empty
    EXPECT_EQ(copy.capacity(), 0U);
}

TYPED_TEST(Vector, AssignmentsAndAssign) {
    using T = TypeParam;
    using V = vec8::inplace::vector<T>;
    // Constructed with a known count, so the capacity is exactly 2000. The capacity check after
    // the small assignment relies on that number.
    V v(2000, val<T>(1));
    const V small{val<T>(4), val<T>(5)};
    v = small;
    expect_same(v, {val<T>(4), val<T>(5)});
    EXPECT_EQ(v.capacity(), 2000U); // a copy into room keeps the storage
    V other(10, val<T>(2));
    v = std::move(other);
    expect_same(v, std::vector<T>(10, val<T>(2)));
    v = {val<T>(9)};
    expect_same(v, {val<T>(9)});
    v.assign(4, val<T>(3));
    expect_same(v, std::vector<T>(4, val<T>(3)));
    // 5000 elements exceed the room v has, so assign must take new storage. The count can be found
    // beforehand from list iterators, and the capacity becomes exactly 5000, not the next
    // doubling.
    const std::list<T> list(5000, val<T>(6));
    v.assign(list.begin(), list.end());
    expect_same(v, std::vector<T>(5000, val<T>(6)));
    EXPECT_EQ(v.capacity(), 5000U);
    v.assign({val<T>(1), val<T>(2)});
    expect_same(v, {val<T>(1), val<T>(2)});
    // Source and target share one block here. An assignment that released or cleared its target
    // before reading the source would lose both elements.
    const V& same = v;
    v = same; // self-assignment changes nothing
    expect_same(v, {val<T>(1), val<T>(2)});
}

TYPED_TEST(Vector, ElementAccess) {
    using T = TypeParam;
    vec8::inplace::vector<T> v{val<T>(1), val<T>(2), val<T>(0xFF)};
    EXPECT_EQ(v.at(2), val<T>(0xFF));
    // Index 3 is the first one past the end of three elements, the boundary where at must throw.
    // The next line goes through std::as_const to reach the const overload, which has a check of
    // its own.
    EXPECT_THROW((void)v.at(3), std::out_of_range);
    EXPECT_THROW((void)std::as_const(v).at(3), std::out_of_range);
    // The write through v[0] is overwritten by front() on the next line, which shows that both
    // name the same element. The 2 in the middle must stay untouched.
    v[0] = val<T>(5);
    v.front() = val<T>(6);
    v.back() = val<T>(7);
    expect_same(v, {val<T>(6), val<T>(2), val<T>(7)});
}

// The five forms of insert, emplace, both erases, against std::vector, at the
// front, the middle and the end.
TYPED_TEST(Vector, InsertAndEraseForms) {
    using T = TypeParam;
    using V = vec8::inplace::vector<T>;
    // With six elements, 0, 3 and 6 are the front, the middle and the end. Each step inserts at
    // the same index, so later insertions push earlier ones back, and the size goes 6, 7, 10, 12,
    // 15, 17, 18 before the first comparison.
    for (const std::size_t at : {std::size_t{0}, std::size_t{3}, std::size_t{6}}) {
        std::vector<T> m(6, val<T>(1));
        V v(6, val<T>(1));
        const std::list<T> list{val<T>(8), val<T>(9)};
        const T raw[] = {val<T>(4), val<T>(5), val<T>(6)};
        // Each returns the position of the first element inserted.
        const auto v_one = v.insert(v.begin() + at, val<T>(2));
        // The returned iterator is measured from a fresh begin(), because the insertion may have
        // moved the elements to another block. For the same reason begin() is called anew for each
        // insertion.
        EXPECT_EQ(v_one - v.begin(), static_cast<std::ptrdiff_t>(at));
        m.insert(m.begin() + at, val<T>(2));
        const auto v_n = v.insert(v.begin() + at, 3, val<T>(3));
        EXPECT_EQ(v_n - v.begin(), static_cast<std::ptrdiff_t>(at));
        m.insert(m.begin() + at, 3, val<T>(3));
        v.insert(v.begin() + at, list.begin(), list.end());
        m.insert(m.begin() + at, list.begin(), list.end());
        v.insert(v.begin() + at, std::begin(raw), std::end(raw));
        m.insert(m.begin() + at, std::begin(raw), std::end(raw));
        v.insert(v.begin() + at, {val<T>(7), val<T>(7)});
        m.insert(m.begin() + at, {val<T>(7), val<T>(7)});
        v.emplace(v.begin() + at, val<T>(0x80));
        m.emplace(m.begin() + at, val<T>(0x80));
        expect_same(v, m);
        // An element of the vector itself, inserted before its own position.
        v.insert(v.begin(), v.back());
        m.insert(m.begin(), m.back());
        expect_same(v, m);
        // erase returns the position after the removed element, which has slid down to the same
        // index. Here the size goes from 19 to 18, so even index 6 is a valid element.
        EXPECT_EQ(v.erase(v.begin() + at) - v.begin(), static_cast<std::ptrdiff_t>(at));
        m.erase(m.begin() + at);
        // Removes indices 1, 2 and 3, the end being exclusive, and returns index 1, where the old
        // element 4 now stands. The size drops to 15.
        EXPECT_EQ(v.erase(v.begin() + 1, v.begin() + 4) - v.begin(), 1);
        m.erase(m.begin() + 1, m.begin() + 4);
        // An empty range must erase nothing, even though its iterators point at a real element.
        v.erase(v.begin(), v.begin());
        expect_same(v, m);
    }
}

TYPED_TEST(Vector, PushPopResizeClearShrink) {
    using T = TypeParam;
    vec8::inplace::vector<T> v;
    std::vector<T> m;
    for (int i = 0; i < 3000; ++i) {
        v.push_back(val<T>(i));
        m.push_back(val<T>(i));
    }
    // Growth starts at 16 and doubles: 2048 is too small for 3000 elements, so the last step is
    // 4096. The standard leaves this number open, so it is checked by itself and not against the
    // model.
    EXPECT_EQ(v.capacity(), 4096U);
    EXPECT_EQ(v.emplace_back(val<T>(1)), val<T>(1));
    m.emplace_back(val<T>(1));
    v.pop_back();
    m.pop_back();
    expect_same(v, m);
    // Shrinking the size leaves the block in place, and the old bytes of indices 10 to 19 can
    // still be in it. The growth that follows must therefore write zeros instead of just raising
    // the size.
    v.resize(10);
    m.resize(10);
    v.resize(20); // the dropped tail reads 0 again, as value-initialised
    m.resize(20);
    expect_same(v, m);
    v.resize(30, val<T>(0xAA));
    m.resize(30, val<T>(0xAA));
    expect_same(v, m);
    // From 4096 down to the 30 elements in use, with the contents carried over.
    v.shrink_to_fit();
    EXPECT_EQ(v.capacity(), 30U);
    expect_same(v, m);
    // clear drops the elements and keeps the block, so the capacity is still 30 until
    // shrink_to_fit is called on the empty vector.
    v.clear();
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(v.capacity(), 30U);
    v.reserve(5000);
    EXPECT_EQ(v.capacity(), 5000U);
    // reserve never lowers the capacity; a request below the current one has no effect.
    v.reserve(10);
    EXPECT_EQ(v.capacity(), 5000U);
    // One past max_size() is the smallest request that must be refused. Both calls must throw
    // before touching the storage, which the capacity check after them confirms.
    EXPECT_THROW(v.reserve(v.max_size() + 1), std::length_error);
    EXPECT_THROW(v.resize(v.max_size() + 1), std::length_error);
    EXPECT_EQ(v.capacity(), 5000U);
    v.shrink_to_fit(); // empty: the storage goes
    EXPECT_EQ(v.capacity(), 0U);
    EXPECT_EQ(v.data(), nullptr);
}

TYPED_TEST(Vector, TryMembersSucceed) {
    using T = TypeParam;
    vec8::inplace::vector<T> v;
    const T raw[] = {val<T>(1), val<T>(2)};
    const std::list<T> list{val<T>(3)};
    // Room for 100 covers the 14 elements built below, so the insertions here work in place,
    // without a growth. Growth from a vector's own elements is a different path.
    EXPECT_TRUE(v.try_reserve(100));
    EXPECT_TRUE(v.try_push_back(val<T>(0)));
    EXPECT_TRUE(v.try_append(raw, 2));
    EXPECT_TRUE(v.try_append(list.begin(), list.end()));
    EXPECT_TRUE(v.try_insert(v.begin(), val<T>(9)));
    // Before this call the vector is 9, 0, 1, 2, 3; inserting 1, 2 at index 1 gives 9, 1, 2, 0, 1,
    // 2, 3. Appending those seven to themselves then gives the fourteen expected below.
    EXPECT_TRUE(v.try_insert(v.begin() + 1, raw, 2));
    EXPECT_TRUE(v.try_append(v.data(), v.size())); // its own elements
    expect_same(v, {val<T>(9), val<T>(1), val<T>(2), val<T>(0), val<T>(1), val<T>(2), val<T>(3),
                    val<T>(9), val<T>(1), val<T>(2), val<T>(0), val<T>(1), val<T>(2), val<T>(3)});
    EXPECT_TRUE(v.try_resize(2));
    // A try_ member reports a refused size by returning false where resize and reserve throw. The
    // two elements left by try_resize(2) must survive both refusals.
    EXPECT_FALSE(v.try_resize(v.max_size() + 1));
    EXPECT_FALSE(v.try_reserve(v.max_size() + 1));
    expect_same(v, {val<T>(9), val<T>(1)});
}

TYPED_TEST(Vector, ComparisonsAndSwap) {
    using T = TypeParam;
    using V = vec8::inplace::vector<T>;
    // The values around 0x7F and 0x80 tell signed from unsigned order: 0x80 is -128 in signed char
    // and sorts before 0, but is 128 in unsigned char and sorts last but one. A comparison by raw
    // bytes would get the signed types wrong. {1} against {1, 0} checks that a prefix sorts first.
    const std::vector<std::vector<T>> cases = {{},
                                               {val<T>(0)},
                                               {val<T>(1)},
                                               {val<T>(0x7F)},
                                               {val<T>(0x80)},
                                               {val<T>(0xFF)},
                                               {val<T>(1), val<T>(0)},
                                               {val<T>(1), val<T>(0x80)}};
    // The nested loops take all 64 pairs, so each case meets itself and each other case in both
    // orders.
    for (const auto& a : cases) {
        for (const auto& b : cases) {
            const V va(a.begin(), a.end());
            const V vb(b.begin(), b.end());
            EXPECT_EQ(va == vb, a == b);
            EXPECT_EQ(va != vb, a != b);
            EXPECT_EQ(va < vb, a < b);
            EXPECT_EQ(va <= vb, a <= b);
            EXPECT_EQ(va > vb, a > b);
            EXPECT_EQ(va >= vb, a >= b);
            EXPECT_EQ(va <=> vb, a <=> b);
        }
    }
    V x{val<T>(1)};
    V y(3000, val<T>(2));
    // Swaps very different sizes, 1 and 3000, first by the qualified name. The second swap is
    // unqualified, so argument-dependent lookup may also find an overload beside the vector, and
    // it restores the start.
    std::swap(x, y);
    expect_same(x, std::vector<T>(3000, val<T>(2)));
    using std::swap;
    swap(x, y);
    expect_same(x, {val<T>(1)});
}

TYPED_TEST(Vector, EraseAndEraseIf) {
    using T = TypeParam;
    vec8::inplace::vector<T> v{val<T>(1), val<T>(2), val<T>(1), val<T>(3)};
    std::vector<T> m(v.begin(), v.end());
    using std::erase;
    using std::erase_if;
    // Both calls return the number removed, here 2, leaving 2, 3. The erase_if below then removes
    // one more and leaves the single 2.
    EXPECT_EQ(erase(v, val<T>(1)), erase(m, val<T>(1)));
    expect_same(v, m);
    const auto is_three = [](T x) { return x == val<T>(3); };
    EXPECT_EQ(erase_if(v, is_three), erase_if(m, is_three));
    expect_same(v, m);
}

// Storage passes to a record and back, and to a buffer and back, by move.
// The free functions and the buffers grow what they are handed on the
// edition's sequence, a capacity below its first one starting it; the vector
// grows what it is handed by its own policy.
TYPED_TEST(Vector, RecordAndBufferTransfers) {
    using T = TypeParam;
    using V = vec8::inplace::vector<T>;
    V v(1500, val<T>(4));
    // The spare room is needed: add_back on the full block of 1500 would grow it, and the later
    // check that the pointer is unchanged could not hold. The pointer is noted after reserve,
    // since reserve itself replaces the block.
    v.reserve(2048);
    const T* const storage = v.data();
    // Ownership of the block passes to the record, which has no destructor call here to release
    // it. It must be handed on, as it is to back below, or the block would leak.
    Vec8_t rec = v.release();
    EXPECT_EQ(v.capacity(), 0U);
    EXPECT_EQ(rec.size, 1500U);
    EXPECT_EQ(rec.capacity, 2048U);
    vec8::inplace::add_back(&rec, 5);
    V back{rec};
    EXPECT_EQ(back.data(), storage);
    EXPECT_EQ(back.size(), 1501U);
    EXPECT_EQ(back.back(), val<T>(5));
    vec8::inplace::buffer buf(std::move(back));
    EXPECT_EQ(buf.size(), 1501U);
    EXPECT_EQ(back.capacity(), 0U); // NOLINT(bugprone-use-after-move)
    // The same block has now gone from vector to record, vector, buffer and vector. An equal
    // pointer proves that no step copied it.
    V again(std::move(buf));
    EXPECT_EQ(again.data(), storage);
    EXPECT_EQ(buf.capacity(), 0U); // NOLINT(bugprone-use-after-move)
    // A record without storage becomes the empty vector (a destroyed record
    // keeps its size and capacity), and grows as one.
    const V none{Vec8_t{nullptr, 7, 64}};
    expect_same(none, {});
    EXPECT_EQ(none.capacity(), 0U);
    // If the 64 were believed, push_back would see room and write at index 7 through a null
    // pointer. The record must count as empty, so the new element ends up at index 0.
    V grown{Vec8_t{nullptr, 7, 64}};
    grown.push_back(val<T>(1));
    expect_same(grown, {val<T>(1)});
}

// Small and odd capacities handed over, full: the free functions and the
// buffers double them as they double any capacity they are handed (an
// adopted block's, reserve_exact's), and so does the vector, the elements
// kept on every road.
TYPED_TEST(Vector, SmallCapacitiesHandedOver) {
    using T = TypeParam;
    using V = vec8::inplace::vector<T>;
    // Three distinct values at the front of otherwise equal elements make a shifted or lost start
    // visible after a growth. The smallest capacity in the table is 3, so they always fit.
    const std::vector<T> three{val<T>(1), val<T>(2), val<T>(3)};
    struct Case {
        const char* what;
        std::size_t capacity; // of the vector handed over, full
        std::size_t edition;  // after one more byte by the free functions / buffer
        std::size_t vector;   // after one more push_back on the vector
    } const cases[] = {
        {"3", 3, 6, 6}, {"16", 16, 32, 32}, {"1023", 1023, 2046, 2046}, {"1500", 1500, 3000, 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<T> model(c.capacity, val<T>(7));
        std::copy(three.begin(), three.end(), model.begin());
        V v(model.begin(), model.end());
        // The rest of the case depends on a full vector: with any spare room, one more element
        // would not make it grow and the capacities in the table would say nothing.
        ASSERT_EQ(v.capacity(), c.capacity);
        // To a record: the free functions' growth starts or doubles.
        Vec8_t rec = v.release();
        // This call reports success as 0, unlike the bool of the vector's try_ members.
        ASSERT_EQ(vec8::inplace::try_add_back(&rec, 9), 0);
        EXPECT_EQ(rec.capacity, c.edition);
        // And back: the vector's own growth from the edition's capacity.
        V back{rec};
        model.push_back(val<T>(9));
        expect_same(back, model);
        // To a buffer: its growth as the free functions'.
        V w(model.begin(), model.end() - 1);
        vec8::inplace::buffer buf(std::move(w));
        ASSERT_TRUE(buf.push_back(9));
        EXPECT_EQ(buf.capacity(), c.edition);
        // A vector of that capacity taken back grows by its own policy.
        V from_buf(std::move(buf));
        expect_same(from_buf, model);
        V x(model.begin(), model.end() - 1);
        x.push_back(val<T>(9));
        // A full vector of 3 goes to 6 and not to 16: the start at 16 applies to a vector without
        // storage, while a held capacity is doubled.
        EXPECT_EQ(x.capacity(), c.vector);
        expect_same(x, model);
    }
}

// Random sequences of every member, the model alongside, checked after each.
TYPED_TEST(Vector, RandomSequencesMatchTheModel) {
    using T = TypeParam;
    using V = vec8::inplace::vector<T>;
    // The seed is fixed and the engine's output is set by the standard, so a failing sequence
    // repeats on the next run. Plain remainders are used for the draws, as the results of the
    // library's distributions differ between implementations.
    std::mt19937 rng(20);
    for (int round = 0; round < 20; ++round) {
        V v;
        std::vector<T> m;
        for (int step = 0; step < 400; ++step) {
            // Returns 0 to n - 1, so n must not be 0. That is why callers that pass a size add 1
            // to it.
            const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
            const T x = val<T>(static_cast<int>(rng() % 256));
            // The range includes the size itself, so insertions also happen at the end. For erase
            // that position is no element, which case 6 has to check.
            const std::size_t at = pick(m.size() + 1);
            // Mostly below 20, but about one draw in eight may go up to 2999, so that small edits
            // mix with large growths and large cuts. x, at and n are drawn before the switch and
            // shared by vector and model.
            const std::size_t n = pick(rng() % 8 == 0 ? 3000 : 20);
            switch (pick(16)) {
            case 0:
            case 1:
                v.push_back(x);
                m.push_back(x);
                break;
            case 2:
                // pop_back on an empty vector is undefined, for the model as well, so the step is
                // skipped.
                if (!m.empty()) {
                    v.pop_back();
                    m.pop_back();
                }
                break;
            case 3:
                v.insert(v.begin() + at, x);
                m.insert(m.begin() + at, x);
                break;
            case 4:
                v.insert(v.begin() + at, n, x);
                m.insert(m.begin() + at, n, x);
                break;
            case 5: {
                const std::vector<T> src(n, x);
                v.insert(v.begin() + at, src.begin(), src.end());
                m.insert(m.begin() + at, src.begin(), src.end());
                break;
            }
            case 6:
                if (at < m.size()) {
                    v.erase(v.begin() + at);
                    m.erase(m.begin() + at);
                }
                break;
            case 7: {
                // last lies between at and the size, both included, so empty ranges and erasures
                // up to the end occur too. With at equal to the size, pick(1) gives 0.
                const std::size_t last = at + pick(m.size() - at + 1);
                v.erase(v.begin() + at, v.begin() + last);
                m.erase(m.begin() + at, m.begin() + last);
                break;
            }
            case 8:
                v.resize(n);
                m.resize(n);
                break;
            case 9:
                v.resize(n, x);
                m.resize(n, x);
                break;
            case 10:
                v.assign(n, x);
                m.assign(n, x);
                break;
            case 11:
                // Clears in only a quarter of the picks, so that sequences have time to build up
                // contents.
                if (rng() % 4 == 0) {
                    v.clear();
                    m.clear();
                }
                break;
            case 12:
                // Neither this nor shrink_to_fit has a step on the model: they may change the
                // capacity but not one element, and the comparison after the switch checks that.
                v.reserve(n);
                break;
            case 13:
                v.shrink_to_fit();
                break;
            case 14: {
                const V copy(v);
                ASSERT_TRUE(v.try_append(copy.begin(), copy.end()));
                m.insert(m.end(), m.begin(), m.end());
                // This case doubles the size, so repeated picks would grow it exponentially.
                // Cutting back to 100 above 20000 bounds time and memory.
                if (m.size() > 20000) {
                    v.resize(100);
                    m.resize(100);
                }
                break;
            }
            // Reached only for 15. A copy assignment into an empty vector and a move back must
            // leave the contents as they were, so the model does nothing.
            default: {
                V copy;
                copy = v;
                v = std::move(copy);
                break;
            }
            }
            expect_same(v, m);
            // A failed ASSERT in expect_same leaves only that helper. Returning here stops at the
            // first step that differs, instead of reporting hundreds that follow from it.
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

// The vector's capacities, member by member: growths double from 16 (or
// go straight to what is needed when that is more), requests of a known size
// take exactly that, as std::vector's do.
TEST(VectorCapacity, Policy) {
    using V = vec8::inplace::vector<std::uint8_t>;
    // The source for from(n) below, which takes its first n bytes; n must not exceed 5000.
    const std::vector<std::uint8_t> bytes(5000, 3);
    const auto pushed = [](std::size_t n) {
        V v;
        for (std::size_t i = 0; i < n; ++i) {
            v.push_back(1);
        }
        return v;
    };
    const auto from = [&](std::size_t n) { return V(bytes.begin(), bytes.begin() + n); };
    struct Case {
        const char* what;
        // Builds the vector and returns it by value. That keeps the capacity, since a return
        // elides or moves and a move hands over the block. The lambdas capture pushed and from by
        // reference and are called while both are in scope.
        std::function<V()> make;
        std::size_t capacity;
    } const cases[] = {
        {"empty", [] { return V(); }, 0},
        {"1 push_back", [&] { return pushed(1); }, 16},
        {"16 push_backs", [&] { return pushed(16); }, 16},
        {"17 push_backs", [&] { return pushed(17); }, 32},
        {"200 push_backs", [&] { return pushed(200); }, 256},
        {"3000 push_backs", [&] { return pushed(3000); }, 4096},
        {"count constructor", [] { return V(200); }, 200},
        {"count and value", [] { return V(5, 1); }, 5},
        {"range constructor", [&] { return from(37); }, 37},
        {"copy of 200 pushed",
         [&] {
             // The source has capacity 256 for 200 elements; a copy is sized by the elements and
             // takes 200.
             const V p = pushed(200);
             return V(p);
         },
         200},
        {"copy of empty",
         [&] {
             const V p = pushed(0);
             return V(p);
         },
         0},
        {"reserve 5",
         [] {
             V v;
             v.reserve(5);
             return v;
         },
         5},
        {"reserve below",
         [&] {
             V v = from(40);
             v.reserve(10);
             return v;
         },
         40},
        {"resize 10",
         [] {
             // resize counts as a growth: from no storage the first step is 16, which covers 10.
             // V(10) would take exactly 10, as a constructor knows its size.
             V v;
             v.resize(10);
             return v;
         },
         16},
        {"resize 100",
         [] {
             // The first growth step, 16, is less than the 100 needed, so the need wins and is
             // taken exactly.
             V v;
             v.resize(100);
             return v;
         },
         100},
        {"resize 17 of 16",
         [&] {
             V v = from(16);
             v.resize(17);
             return v;
         },
         32},
        {"insert 40 into 16",
         [&] {
             // 10 + 40 = 50 is more than the doubled 32, so the capacity is 50.
             V v = pushed(10);
             v.insert(v.end(), bytes.data(), bytes.data() + 40);
             return v;
         },
         50},
        {"insert 4 into 16",
         [&] {
             // 14 + 4 = 18 no longer fits 16 but is below the doubled 32, so the doubling decides.
             V v = pushed(14);
             v.insert(v.begin(), 4, 1);
             return v;
         },
         32},
        {"append itself",
         [&] {
             // The source is the vector's own full block, which the growth to 40 replaces, so its
             // bytes must be read before that block is released.
             V v = from(20);
             EXPECT_TRUE(v.try_append(v.data(), 20));
             return v;
         },
         40},
        {"assign more",
         [&] {
             // assign replaces the contents, so it takes exactly 30 where a growth from 20 would
             // give 40.
             V v = from(20);
             v.assign(bytes.begin(), bytes.begin() + 30);
             return v;
         },
         30},
        {"assign fewer",
         [&] {
             V v = from(20);
             v.assign(bytes.begin(), bytes.begin() + 3);
             return v;
         },
         20},
        {"assign count",
         [&] {
             V v = from(20);
             v.assign(25, 1);
             return v;
         },
         25},
        {"copy assign into less",
         [&] {
             V v = from(20);
             v = from(300);
             return v;
         },
         300},
        {"copy assign into more",
         [&] {
             // w is const, so this is a copy assignment; its 20 elements fit and the block of 300
             // stays.
             V v = from(300);
             const V w = from(20);
             v = w;
             return v;
         },
         300},
        {"shrink_to_fit",
         [&] {
             V v = pushed(200);
             v.shrink_to_fit();
             return v;
         },
         200},
        {"shrink_to_fit empty",
         [&] {
             V v = pushed(200);
             v.clear();
             v.shrink_to_fit();
             return v;
         },
         0},
    };
    for (const Case& c : cases) {
        const V v = c.make();
        EXPECT_EQ(v.capacity(), c.capacity) << c.what;
    }
}

// A single-pass range, read one element at a time (as from a stream).
class OnePass {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::uint8_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::uint8_t*;
    using reference = const std::uint8_t&;
    // A default object has nothing left to read and serves as the end of a range of any length.
    OnePass() = default;
    explicit OnePass(std::size_t n) : left_(n) {}
    // Returns a reference to a member that the next increment overwrites, so a reader must take
    // the value before it advances.
    reference operator*() const { return value_; }
    // Must not be called at the end: left_ is unsigned and would wrap from 0 to its maximum, never
    // meeting the end again. The value counts 0, 1, 2 and so on, and returns to 0 after 255.
    OnePass& operator++() {
        --left_;
        value_ = static_cast<std::uint8_t>(value_ + 1);
        return *this;
    }
    // Compares only the number left. The value is ignored because an end object always holds 0
    // while a finished range holds something else.
    bool operator==(const OnePass& other) const { return left_ == other.left_; }
    bool operator!=(const OnePass& other) const { return left_ != other.left_; }

private:
    std::size_t left_ = 0;
    std::uint8_t value_ = 0;
};

// The elements the range yields, built by std::vector: counting(5) is 0, 1, 2, 3, 4.
std::vector<std::uint8_t> counting(std::size_t n) {
    return std::vector<std::uint8_t>(OnePass(n), OnePass());
}

// From a single-pass range assign keeps the storage when the elements fit,
// from a full vector and from an empty range too; insert reads it once into
// place, and allocates as a growth does.
TEST(VectorCapacity, SinglePassRanges) {
    using V = vec8::inplace::vector<std::uint8_t>;
    // Against a capacity of 64, the lengths cover empty, partial, exactly full, one too many, and
    // enough for several doublings.
    for (const std::size_t n : {std::size_t{0}, std::size_t{5}, std::size_t{40}, std::size_t{64},
                                std::size_t{65}, std::size_t{1000}}) {
        SCOPED_TRACE(n);
        for (const std::size_t held : {std::size_t{0}, std::size_t{10}, std::size_t{64}}) {
            // Built with 64 elements and then resized, so that the capacity is 64 whatever number
            // is held.
            V v(64, 9);
            v.resize(held);
            const std::uint8_t* const storage = v.data();
            v.assign(OnePass(n), OnePass());
            const std::vector<std::uint8_t> read = counting(n);
            EXPECT_TRUE(std::equal(v.begin(), v.end(), read.begin(), read.end()));
            // A single-pass range cannot be measured first without consuming it. The block must
            // nevertheless be kept up to and including 64 elements, whether 0, 10 or 64 were held
            // before.
            if (n <= 64) {
                EXPECT_EQ(v.capacity(), 64U);
                EXPECT_EQ(v.data(), storage);
            }
        }
        for (const std::size_t at : {std::size_t{0}, std::size_t{3}, std::size_t{10}}) {
            V v(10, 9);
            std::vector<std::uint8_t> m(10, 9);
            // Positions 0, 3 and 10 of ten elements: the old tail has to end up behind a range
            // whose length is unknown until it has been read.
            v.insert(v.begin() + at, OnePass(n), OnePass());
            const std::vector<std::uint8_t> read = counting(n);
            m.insert(m.begin() + at, read.begin(), read.end());
            EXPECT_TRUE(std::equal(v.begin(), v.end(), m.begin(), m.end())) << at;
            V w{OnePass(n), OnePass()};
            EXPECT_TRUE(std::equal(w.begin(), w.end(), read.begin(), read.end()));
            EXPECT_TRUE(w.try_append(OnePass(n), OnePass()));
            // Appending an equal range doubles the size; for n = 0 both stay 0.
            EXPECT_EQ(w.size(), 2 * n);
        }
    }
}

// The buffers' standard read side: the nested types, pointers as iterators,
// references, comparisons, swap.
template <class Buffer> class BufferReadSide : public ::testing::Test {};
using Buffers = ::testing::Types<vec8::inplace::buffer, vec8::copying::buffer>;
// The tests below run once for each of the two buffer types and use only what both offer.
TYPED_TEST_SUITE(BufferReadSide, Buffers);

TYPED_TEST(BufferReadSide, ReadsAsAStandardContainer) {
    using B = TypeParam;
    static_assert(std::is_same_v<typename B::value_type, std::int8_t>);
    static_assert(std::is_same_v<typename B::iterator, std::int8_t*>);
    static_assert(std::is_same_v<typename B::const_iterator, const std::int8_t*>);
    B buf;
    EXPECT_TRUE(buf.empty());
    EXPECT_EQ(buf.begin(), buf.end());
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(buf.push_back(static_cast<std::int8_t>(i)));
    }
    EXPECT_FALSE(buf.empty());
    // The record view and data() must name the same block, so that code reading either sees the
    // same elements.
    EXPECT_EQ(buf.data(), buf.record().arr);
    EXPECT_EQ(buf.end() - buf.begin(), 5);
    buf[1] = 10;
    buf.front() = 20;
    buf.back() = -1;
    // A const reference makes the calls below use the const overloads of begin, rbegin and
    // operator[].
    const B& view = buf;
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas in the expected list would split it into several macro arguments.
    EXPECT_EQ((std::vector<std::int8_t>(view.begin(), view.end())),
              (std::vector<std::int8_t>{20, 10, 2, 3, -1}));
    EXPECT_EQ((std::vector<std::int8_t>(view.rbegin(), view.rend())),
              (std::vector<std::int8_t>{-1, 3, 2, 10, 20}));
    EXPECT_EQ(view[2], 2);
    B other;
    EXPECT_TRUE(other < buf);
    EXPECT_TRUE(other != buf);
    // 20 equals the first element of buf, so other is now a proper prefix of it and still sorts
    // first.
    ASSERT_TRUE(other.push_back(20));
    EXPECT_TRUE(other < buf);
    // 11 against 10 at index 1 decides the order, although other has two elements and buf five.
    ASSERT_TRUE(other.push_back(11));
    EXPECT_TRUE(other > buf);
    EXPECT_TRUE(other >= buf && buf <= other && !(other == buf));
    std::swap(other, buf);
    EXPECT_EQ(buf.size(), 2U);
    using std::swap;
    swap(other, buf);
    EXPECT_EQ(buf.size(), 5U);
}

// A false result sets the flag, which stays (through later successes and a
// move) until cleared.
TYPED_TEST(BufferReadSide, FailureFlagIsSticky) {
    using B = TypeParam;
    B buf;
    EXPECT_FALSE(buf.failed());
    ASSERT_TRUE(buf.push_back(1));
    // A null source with a nonzero count is refused: false is returned and the flag is set. The
    // buffer stays usable, as the push_back after it shows.
    EXPECT_FALSE(buf.append(nullptr, 3));
    EXPECT_TRUE(buf.failed());
    ASSERT_TRUE(buf.push_back(2));
    EXPECT_TRUE(buf.failed());
    // The flag travels with the contents, so a failure is not lost by moving the buffer, and the
    // source starts again without one.
    B moved(std::move(buf));
    EXPECT_TRUE(moved.failed());
    EXPECT_FALSE(buf.failed()); // NOLINT(bugprone-use-after-move)
    moved.clear_failure();
    EXPECT_FALSE(moved.failed());
    // One more element than SIZE_MAX cannot be counted, since the sum would wrap to 0. push_back
    // must fail here before any storage is touched.
    B full{Vec8_t{nullptr, SIZE_MAX, 0}};
    EXPECT_FALSE(full.push_back(1));
    EXPECT_TRUE(full.failed());
    // release hands back the record with its size unchanged and also resets the flag. The pointer
    // in it is null, so there is nothing to free.
    Vec8_t rec = full.release();
    EXPECT_FALSE(full.failed());
    EXPECT_EQ(rec.size, SIZE_MAX);
}

} // namespace
