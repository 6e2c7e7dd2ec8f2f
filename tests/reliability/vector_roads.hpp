// SPDX-License-Identifier: MIT
// What the vector checks (vector_check.hpp) feed vec8::inplace::vector with
// beyond its own bytes: the allocator roads, each with std::vector over the
// same kind of allocator as the model, and source ranges of other element
// types in every iterator category.
//
// Roads (V the vector, M the model):
//   DefaultRoad   std::allocator: the allocator hook, which the tests' hook
//                 fails on demand; adopted and released records
//   PmrRoad       std::pmr::polymorphic_allocator on checking resources
//   StatefulRoad  an allocator with state that never propagates, on the same
//                 checking resources
// Slots 0 and 1 share one resource and slot 2 has another, so copies, moves
// and swaps run between equal and unequal allocators. A checking resource
// fails on demand (and, on the vector's side, takes its blocks from malloc,
// so that the tests' hook fails them too), and checks that every
// deallocation names a live block with its size and alignment; the
// harness checks after every step that the live bytes are the capacities of
// the vectors on it. The model's resources take their blocks from operator
// new, which the hook does not see, so a refusal reaches the vector alone.
#ifndef VEC8_TESTS_RELIABILITY_VECTOR_ROADS_HPP
#define VEC8_TESTS_RELIABILITY_VECTOR_ROADS_HPP

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <memory_resource>
#include <new>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <vec8/vector.hpp>

namespace vec8::differential {

class CheckingResource : public std::pmr::memory_resource {
public:
    // Through malloc (the vector's side) or operator new (the model's).
    explicit CheckingResource(bool through_malloc) : malloc_(through_malloc) {}
    CheckingResource(const CheckingResource&) = delete;
    CheckingResource& operator=(const CheckingResource&) = delete;
    ~CheckingResource() override {
        for (const auto& [block, info] : blocks_) {
            release(block, info.alignment);
        }
    }

    bool failing = false; // every allocation throws std::bad_alloc
    std::size_t live_bytes() const { return live_; }
    // The first deallocation that named no live block, or another size or
    // alignment than it was allocated with; empty when none did.
    const std::string& error() const { return error_; }

private:
    struct Info {
        std::size_t bytes, alignment;
    };
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        if (failing) {
            throw std::bad_alloc();
        }
        void* const block = malloc_ ? std::malloc(bytes == 0 ? 1 : bytes)
                                    : ::operator new (bytes, std::align_val_t{alignment});
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        if (reinterpret_cast<std::uintptr_t>(block) % alignment != 0) {
            note("a block below its alignment");
        }
        blocks_[block] = Info{bytes, alignment};
        live_ += bytes;
        return block;
    }
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override {
        const auto at = blocks_.find(block);
        if (at == blocks_.end()) {
            return note("a deallocation of a block that is not live");
        }
        if (at->second.bytes != bytes || at->second.alignment != alignment) {
            note("a deallocation of " + std::to_string(bytes) + " bytes (alignment " +
                 std::to_string(alignment) + ") of a block of " + std::to_string(at->second.bytes) +
                 " (" + std::to_string(at->second.alignment) + ")");
        }
        live_ -= at->second.bytes;
        release(block, at->second.alignment);
        blocks_.erase(at);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
    void release(void* block, std::size_t alignment) const {
        if (malloc_) {
            std::free(block);
        } else {
            ::operator delete (block, std::align_val_t{alignment});
        }
    }
    void note(const std::string& what) {
        if (error_.empty()) {
            error_ = what;
        }
    }

    bool malloc_;
    std::unordered_map<void*, Info> blocks_;
    std::size_t live_ = 0;
    std::string error_;
};

// An allocator on a checking resource whose instances are equal when they
// share it, and which never propagates (copy and move assignment and swap
// keep each vector's own); a copy construction copies it.
template <class T> struct Stateful {
    using value_type = T;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::false_type;
    using propagate_on_container_swap = std::false_type;
    using is_always_equal = std::false_type;

    CheckingResource* resource = nullptr;

    Stateful() = default;
    explicit Stateful(CheckingResource* on) noexcept : resource(on) {}
    template <class U> Stateful(const Stateful<U>& other) noexcept : resource(other.resource) {}

    T* allocate(std::size_t n) {
        return static_cast<T*>(resource->allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept {
        resource->deallocate(block, n * sizeof(T), alignof(T));
    }
    friend bool operator==(const Stateful& a, const Stateful& b) noexcept {
        return a.resource == b.resource;
    }
    friend bool operator!=(const Stateful& a, const Stateful& b) noexcept { return !(a == b); }
};

// Two checking resources on each side: the vectors' and the models'.
struct CheckedResources {
    CheckingResource vector_side[2] = {CheckingResource(true), CheckingResource(true)};
    CheckingResource model_side[2] = {CheckingResource(false), CheckingResource(false)};
    static unsigned of_slot(unsigned slot) { return slot == 2 ? 1 : 0; }
    void refuse(bool refusing) {
        vector_side[0].failing = refusing;
        vector_side[1].failing = refusing;
    }
};

template <class Vector = vec8::inplace::vector<std::uint8_t>> struct DefaultRoad {
    using V = Vector;
    using M = std::vector<std::uint8_t>;
    static constexpr const char* name = "vector";
    static constexpr bool adopts = true; // records and buffers pass in and out
    static constexpr bool copies_refusable = true;
    typename V::allocator_type vector_allocator(unsigned /*slot*/) { return {}; }
    M::allocator_type model_allocator(unsigned /*slot*/) { return {}; }
    const CheckedResources* checked() const { return nullptr; }
    void refuse(bool /*refusing*/) {}
};

// The allocators of a road on the checking resources: each slot's vector on
// its vector-side resource, its model on the matching model-side one.
template <class V, class M> struct CheckedRoad {
    typename V::allocator_type vector_allocator(unsigned slot) {
        return typename V::allocator_type(&r.vector_side[CheckedResources::of_slot(slot)]);
    }
    typename M::allocator_type model_allocator(unsigned slot) {
        return typename M::allocator_type(&r.model_side[CheckedResources::of_slot(slot)]);
    }
    const CheckedResources* checked() const { return &r; }
    void refuse(bool refusing) { r.refuse(refusing); }
    CheckedResources r;
};

template <class Vector = vec8::pmr::vector<std::uint8_t>>
struct PmrRoad : CheckedRoad<Vector, std::pmr::vector<std::uint8_t>> {
    using V = Vector;
    using M = std::pmr::vector<std::uint8_t>;
    static constexpr const char* name = "pmr vector";
    static constexpr bool adopts = false;
    // A copy's allocator is the default resource's, which nothing refuses.
    static constexpr bool copies_refusable = false;
};

template <class Vector = vec8::inplace::vector<std::uint8_t, Stateful<std::uint8_t>>>
struct StatefulRoad : CheckedRoad<Vector, std::vector<std::uint8_t, Stateful<std::uint8_t>>> {
    using V = Vector;
    using M = std::vector<std::uint8_t, Stateful<std::uint8_t>>;
    static constexpr const char* name = "stateful vector";
    static constexpr bool adopts = false;
    static constexpr bool copies_refusable = true;
};

// ---------------------------------------------------------------------------
// Source ranges.

// An iterator over an array that offers what its category's tag says (and
// more, which the tag hides from the algorithms): forward, bidirectional or
// random access, never contiguous as a pointer is.
template <class U, class Tag> class TaggedIterator {
public:
    using iterator_category = Tag;
    using value_type = U;
    using difference_type = std::ptrdiff_t;
    using pointer = const U*;
    using reference = const U&;

    TaggedIterator() = default;
    explicit TaggedIterator(const U* at) : p_(at) {}
    reference operator*() const { return *p_; }
    pointer operator->() const { return p_; }
    reference operator[](difference_type d) const { return p_[d]; }
    TaggedIterator& operator++() {
        ++p_;
        return *this;
    }
    TaggedIterator operator++(int) {
        const TaggedIterator was = *this;
        ++p_;
        return was;
    }
    TaggedIterator& operator--() {
        --p_;
        return *this;
    }
    TaggedIterator operator--(int) {
        const TaggedIterator was = *this;
        --p_;
        return was;
    }
    TaggedIterator& operator+=(difference_type d) {
        p_ += d;
        return *this;
    }
    TaggedIterator& operator-=(difference_type d) {
        p_ -= d;
        return *this;
    }
    friend TaggedIterator operator+(TaggedIterator i, difference_type d) { return i += d; }
    friend TaggedIterator operator+(difference_type d, TaggedIterator i) { return i += d; }
    friend TaggedIterator operator-(TaggedIterator i, difference_type d) { return i -= d; }
    friend difference_type operator-(TaggedIterator a, TaggedIterator b) { return a.p_ - b.p_; }
    friend bool operator==(TaggedIterator a, TaggedIterator b) { return a.p_ == b.p_; }
    friend bool operator!=(TaggedIterator a, TaggedIterator b) { return a.p_ != b.p_; }
    friend bool operator<(TaggedIterator a, TaggedIterator b) { return a.p_ < b.p_; }
    friend bool operator>(TaggedIterator a, TaggedIterator b) { return a.p_ > b.p_; }
    friend bool operator<=(TaggedIterator a, TaggedIterator b) { return a.p_ <= b.p_; }
    friend bool operator>=(TaggedIterator a, TaggedIterator b) { return a.p_ >= b.p_; }

private:
    const U* p_ = nullptr;
};

// Set when a single-pass range was read twice: a position read or left
// again after some copy of its iterator had moved past it.
inline bool single_pass_misused = false;

// An input iterator that holds its range to one pass, as a stream does: all
// copies share the position the range has reached (`frontier`), and reading
// or moving from any other position sets single_pass_misused. `*it++` reads
// a copy of the element.
template <class U> class SinglePassIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = U;
    using difference_type = std::ptrdiff_t;
    using pointer = const U*;
    using reference = const U&;
    struct Read {
        U value;
        const U& operator*() const { return value; }
    };

    SinglePassIterator() = default;
    SinglePassIterator(const U* at, const U** frontier) : p_(at), frontier_(frontier) {}
    reference operator*() const {
        check();
        return *p_;
    }
    pointer operator->() const {
        check();
        return p_;
    }
    SinglePassIterator& operator++() {
        check();
        *frontier_ = ++p_;
        return *this;
    }
    Read operator++(int) {
        const Read was{**this};
        ++*this;
        return was;
    }
    friend bool operator==(SinglePassIterator a, SinglePassIterator b) { return a.p_ == b.p_; }
    friend bool operator!=(SinglePassIterator a, SinglePassIterator b) { return a.p_ != b.p_; }
    // Starts the pass again from this iterator (for the model's own pass).
    void rewind() const { *frontier_ = p_; }

private:
    void check() const {
        if (p_ != *frontier_) {
            single_pass_misused = true;
        }
    }
    const U* p_ = nullptr;
    const U** frontier_ = nullptr;
};

// Starts a single-pass range's pass again from `first`; nothing for the rest.
template <class It> void rewind(const It& first) {
    if constexpr (std::is_same_v<typename std::iterator_traits<It>::iterator_category,
                                 std::input_iterator_tag>) {
        first.rewind();
    }
}

inline constexpr std::size_t typed_source_size = std::size_t{1} << 16;

// typed_source_size elements of U: for the wider types values far outside a
// byte's range (negative ones for int), which narrow when they convert.
template <class U> const U* typed_source() {
    static const std::unique_ptr<U[]> elements = [] {
        std::unique_ptr<U[]> e(new U[typed_source_size]);
        for (std::size_t i = 0; i < typed_source_size; ++i) {
            const auto mixed = static_cast<std::uint32_t>(i * 2654435761U);
            if constexpr (std::is_same_v<U, bool>) {
                e[i] = mixed % 3 == 0;
            } else if constexpr (std::is_same_v<U, int>) {
                e[i] = static_cast<int>(mixed % 100000) - 50000;
            } else {
                e[i] = static_cast<U>(mixed >> (32 - 8 * sizeof(U)));
            }
        }
        return e;
    }();
    return elements.get();
}

// The element types and categories a source range comes in, for the
// messages.
inline constexpr unsigned typed_kinds = 6 * 5;
inline std::string typed_name(unsigned choice) {
    static const char* const types[] = {"uint8_t", "char",     "signed char",
                                        "int",     "uint32_t", "bool"};
    static const char* const categories[] = {"pointer", "input", "forward", "bidirectional",
                                             "random access"};
    return std::string(types[choice % typed_kinds % 6]) + ' ' +
           categories[choice % typed_kinds / 6];
}

template <class U, class F>
void with_category(unsigned category, std::size_t offset, std::size_t n, F& f) {
    const U* const p = typed_source<U>() + offset;
    switch (category) {
    case 0:
        f(p, p + n);
        break;
    case 1: {
        const U* frontier = p;
        f(SinglePassIterator<U>(p, &frontier), SinglePassIterator<U>(p + n, &frontier));
        break;
    }
    case 2:
        using Forward = TaggedIterator<U, std::forward_iterator_tag>;
        f(Forward(p), Forward(p + n));
        break;
    case 3:
        using Bidirectional = TaggedIterator<U, std::bidirectional_iterator_tag>;
        f(Bidirectional(p), Bidirectional(p + n));
        break;
    default:
        using Random = TaggedIterator<U, std::random_access_iterator_tag>;
        f(Random(p), Random(p + n));
        break;
    }
}

// Calls f(first, last) with the n elements from `offset` (n + offset at most
// typed_source_size) of the type and in the category `choice` names.
template <class F> void with_typed_range(unsigned choice, std::size_t offset, std::size_t n, F f) {
    const unsigned category = choice % typed_kinds / 6;
    switch (choice % typed_kinds % 6) {
    case 0:
        return with_category<std::uint8_t>(category, offset, n, f);
    case 1:
        return with_category<char>(category, offset, n, f);
    case 2:
        return with_category<signed char>(category, offset, n, f);
    case 3:
        return with_category<int>(category, offset, n, f);
    case 4:
        return with_category<std::uint32_t>(category, offset, n, f);
    default:
        return with_category<bool>(category, offset, n, f);
    }
}

template <class It>
inline constexpr bool single_pass =
    !std::is_convertible_v<typename std::iterator_traits<It>::iterator_category,
                           std::forward_iterator_tag>;

} // namespace vec8::differential

#endif // VEC8_TESTS_RELIABILITY_VECTOR_ROADS_HPP
