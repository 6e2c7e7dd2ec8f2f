// SPDX-License-Identifier: MIT
// The operation language of differential.hpp applied to
// vec8::inplace::vector<std::uint8_t, A> on each allocator road of
// vector_roads.hpp (std::allocator, std::pmr resources, a stateful allocator
// that does not propagate), with std::vector<std::uint8_t> over the same kind
// of allocator as the model: each operation becomes the vector member of the
// same meaning, run on both, compared after every step, the vector's capacity
// with the one its policy gives (a growth doubles from 16 or takes what it
// needs when that is more; a single-pass range doubles until it holds what it
// read; reserve, copies, assign and the sized constructors take what they
// need; shrink_to_fit the size, and an empty vector none). A `refuse` makes
// every allocation of the vector's next operation fail: a member that must
// grow then throws std::bad_alloc and changes nothing (elements, size,
// capacity, storage), its try_ form returns false, and one that fits in the
// capacity runs as usual. Requests beyond what a test may allocate fail at
// once (allocation_rules), so that a huge count ends in std::bad_alloc or
// std::length_error, never in a real allocation.
//
// Beyond the vector's own bytes the operations reach: ranges of other element
// types (int values that narrow, char, signed char, bool, a wider unsigned
// type) in every iterator category, into the range constructor, assign,
// insert and try_append; the vector's own elements and ranges as the values
// and sources of every member that takes one, on full vectors that must grow;
// copies, moves and swaps between equal and unequal allocators; and, with
// std::allocator, adopted records of every capacity (0 with a block too) and
// released ones. append_fd reads from pipes and failing descriptors; appendf,
// which the vector does not have, stands for resize_and_overwrite.
#ifndef VEC8_TESTS_RELIABILITY_VECTOR_CHECK_HPP
#define VEC8_TESTS_RELIABILITY_VECTOR_CHECK_HPP

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory_resource>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <unistd.h>

#include <vec8/vector.hpp>

#include "differential.hpp"
#include "vector_roads.hpp"

namespace vec8::differential {

template <class Road> class BasicVectorHarness {
public:
    using V = typename Road::V;
    using M = typename Road::M;
    using A = typename V::allocator_type;

    BasicVectorHarness() : slots_{{make_slot(0), make_slot(1), make_slot(2)}} {}

    // Applies `op` to the vector and the model; false once they disagree.
    bool apply(const Op& op) {
        if (!failure_.empty()) {
            return false;
        }
        ++step_;
        if (op.kind == Kind::refuse) {
            refuse_next_ = true;
            return true;
        }
        refusing_ = refuse_next_;
        refuse_next_ = false;
        {
            const alloc_fault::Scope rules(allocation_rules(refusing_));
            road_.refuse(refusing_);
            Slot& s = slots_[op.slot % slots_.size()];
            if (op.kind == Kind::append_run) {
                for (std::uint32_t i = 0; i < op.count && failure_.empty(); ++i) {
                    const auto x = static_cast<std::uint8_t>(op.value + static_cast<int>(i));
                    grow(
                        s, "push_back", 1, [&] { s.v.push_back(x); }, [&] { s.m.push_back(x); });
                }
            } else {
                run(op, s);
            }
            road_.refuse(false);
        }
        check_resources();
        return failure_.empty();
    }

    const std::string& failure() const { return failure_; }
    std::uint64_t steps() const { return step_; }
    std::uint64_t checked() const { return checked_; }
    std::uint64_t thrown() const { return thrown_; }
    // How often each member ran, and how often it grew the vector.
    struct Seen {
        std::uint64_t ran = 0, grew = 0;
    };
    const std::map<std::string_view, Seen>& seen() const { return seen_; }

private:
    struct Slot {
        V v;
        M m;
        unsigned index;
    };

    Slot make_slot(unsigned index) {
        return Slot{V(road_.vector_allocator(index)), M(road_.model_allocator(index)), index};
    }

    using Bytes = std::vector<std::uint8_t>;
    static const Bytes& source() {
        static const Bytes bytes = [] {
            Bytes b(std::size_t{1} << 16);
            for (std::size_t i = 0; i < b.size(); ++i) {
                b[i] = static_cast<std::uint8_t>(i * 131);
            }
            return b;
        }();
        return bytes;
    }

    // A choice among `n` that the step number makes, for the operations whose
    // decoded fields are all in use.
    unsigned pick(unsigned n) const {
        return static_cast<unsigned>(((step_ * 0x9E3779B97F4A7C15ULL) >> 40) % n);
    }

    // A position against the size: held positions and the size itself;
    // nothing for the rest (out of the vector's contract).
    static std::optional<std::size_t> position(const Position& p, std::size_t size) {
        switch (p.where) {
        case Where::inside:
            return size == 0 ? std::optional<std::size_t>{} : p.raw % size;
        case Where::first:
            return 0;
        case Where::last:
            return size == 0 ? std::optional<std::size_t>{} : size - 1;
        case Where::at_size:
            return size;
        default:
            return std::nullopt;
        }
    }

    static std::size_t amount(const Count& c, const V& v) {
        switch (c.amount) {
        case Amount::literal:
            return c.value;
        case Amount::size_plus:
            return v.size() + c.value % 64;
        case Amount::size_minus:
            return v.size() - std::min(v.size(), c.value);
        case Amount::capacity_plus:
            return v.capacity() + c.value % 64;
        }
        return 0;
    }

    // The capacity a growth to `need` (above `capacity`) reaches: doubled
    // from 16, or `need` when that is more; exactly `need` for a member that
    // knows its size.
    static std::size_t grown(std::size_t capacity, std::size_t need, bool exact) {
        return exact ? need : std::max(capacity == 0 ? 16 : 2 * capacity, need);
    }
    // The capacity a single-pass range that brings the elements to `need`
    // (above `capacity`) reaches: doubled from 16 until it holds them.
    static std::size_t doubled(std::size_t capacity, std::size_t need) {
        std::size_t c = capacity == 0 ? 16 : 2 * capacity;
        while (c < need) {
            c *= 2;
        }
        return c;
    }

    void note(const char* what, bool grew) {
        Seen& seen = seen_[what];
        ++seen.ran;
        seen.grew += grew ? 1 : 0;
    }

    // Runs a member that may grow to `need` elements of capacity. When the
    // growth must allocate and the allocations are refused (or the request is
    // beyond any allocator), it must throw and change nothing; otherwise it
    // must do what the model does and reach the capacity of the policy.
    template <class Real, class Model>
    void grow(Slot& s, const char* what, std::size_t more, Real real, Model model,
              bool exact = false) {
        const std::size_t need = more > V::max_size() - s.v.size() ? SIZE_MAX : s.v.size() + more;
        const bool must_allocate = need > s.v.capacity();
        if (must_allocate && need > model::Allocator::largest &&
            need < model::Allocator::impossible) {
            return; // a request the checks never let through (see model.hpp)
        }
        const bool fails = must_allocate && (refusing_ || need >= model::Allocator::impossible);
        const std::size_t capacity = s.v.capacity();
        const std::uint8_t* const storage = s.v.data();
        bool threw = false;
        try {
            real();
        } catch (const std::bad_alloc&) {
            threw = true;
        } catch (const std::length_error&) {
            threw = need > V::max_size();
        }
        note(what, must_allocate && !fails);
        if (threw != fails) {
            return fail(what, threw ? "threw where it had to succeed" : "did not throw");
        }
        if (threw) {
            ++thrown_;
            if (s.v.capacity() != capacity || s.v.data() != storage) {
                return fail(what, "changed the storage and then threw");
            }
        } else {
            model();
            const std::size_t expected = must_allocate ? grown(capacity, need, exact) : capacity;
            if (s.v.capacity() != expected) {
                return fail(what, "capacity " + std::to_string(s.v.capacity()) + ", not " +
                                      std::to_string(expected));
            }
        }
        compare(s, what);
    }

    // Runs a member that allocates when `must_allocate` (and then fails,
    // changing nothing, under refusal) and otherwise ends at `expected`
    // capacity, as the model ends: a throwing one, or, `trying`, one that
    // returns false for the failure.
    template <class Real, class Model>
    void expect(Slot& s, const char* what, bool must_allocate, std::size_t expected, Real real,
                Model model, bool trying = false) {
        const bool fails = must_allocate && refusing_;
        const std::size_t capacity = s.v.capacity();
        const std::uint8_t* const storage = s.v.data();
        bool failed = false;
        try {
            if constexpr (std::is_same_v<decltype(real()), bool>) {
                failed = !real();
            } else {
                real();
            }
        } catch (const std::bad_alloc&) {
            failed = !trying;
            if (trying) {
                return fail(what, "threw");
            }
        }
        note(what, must_allocate && !fails);
        if (failed != fails) {
            return fail(what, failed ? "failed where it had to succeed" : "did not fail");
        }
        if (failed) {
            thrown_ += trying ? 0 : 1;
            if (s.v.capacity() != capacity || s.v.data() != storage) {
                return fail(what, "changed the storage and then failed");
            }
        } else {
            model();
            if (s.v.capacity() != expected) {
                return fail(what, "capacity " + std::to_string(s.v.capacity()) + ", not " +
                                      std::to_string(expected));
            }
        }
        compare(s, what);
    }

    // shrink_to_fit: the size as the capacity, none for an empty vector
    // (whatever storage it had, a block adopted with capacity 0 too); under
    // refusal a vector that is not empty may keep its capacity.
    void shrink(Slot& s) {
        const std::size_t size = s.v.size();
        const std::size_t capacity = s.v.capacity();
        const bool held = s.v.data() != nullptr;
        s.v.shrink_to_fit();
        note("shrink_to_fit", held && size == 0);
        if (size == 0 && (s.v.data() != nullptr || s.v.capacity() != 0)) {
            return fail("shrink_to_fit", "an empty vector kept its storage");
        }
        if (refusing_ && size != 0 && s.v.capacity() != capacity) {
            return fail("shrink_to_fit", "changed the capacity without an allocation");
        }
        if (!refusing_ && s.v.capacity() != size) {
            return fail("shrink_to_fit", "a capacity other than the size");
        }
        compare(s, "shrink_to_fit");
    }

    void run(const Op& op, Slot& s) {
        const std::size_t size = s.v.size();
        const auto at = position(op.a, size);
        switch (op.kind) {
        case Kind::add_back:
            if (size != 0 && (op.value & 3) == 0) {
                // One of the vector's own elements, which a growth moves.
                const std::size_t i = (static_cast<std::uint8_t>(op.value) >> 2) % size;
                grow(
                    s, "push_back(own element)", 1, [&] { s.v.push_back(s.v[i]); },
                    [&] {
                        const std::uint8_t x = s.m[i];
                        s.m.push_back(x);
                    });
            } else {
                grow(
                    s, "push_back", 1, [&] { s.v.push_back(op.value); },
                    [&] { s.m.push_back(op.value); });
            }
            break;
        case Kind::erase_one:
            if (at && *at < size) {
                s.v.erase(s.v.begin() + *at);
                s.m.erase(s.m.begin() + *at);
                compare(s, "erase");
            }
            break;
        case Kind::erase_range:
            if (at) {
                const std::size_t last = *at + op.b.raw % (size - *at + 1);
                s.v.erase(s.v.begin() + *at, s.v.begin() + last);
                s.m.erase(s.m.begin() + *at, s.m.begin() + last);
                compare(s, "erase range");
            }
            break;
        case Kind::clear:
            s.v.clear();
            s.m.clear();
            compare(s, "clear");
            break;
        case Kind::destroy:
            s.v = V(road_.vector_allocator(s.index));
            s.m = M(road_.model_allocator(s.index));
            compare(s, "assign empty");
            break;
        case Kind::at:
        case Kind::get:
            if (at && *at < size && s.v.at(*at) != s.m.at(*at)) {
                fail("at", "read another element");
            }
            break;
        case Kind::front:
        case Kind::back:
            if (size != 0 && (s.v.front() != s.m.front() || s.v.back() != s.m.back())) {
                fail("front/back", "read another element");
            }
            break;
        case Kind::append:
        case Kind::insert:
            insert(op, s, op.kind == Kind::append ? size : at.value_or(size));
            break;
        case Kind::reserve:
        case Kind::reserve_exact: {
            const std::size_t n = amount(op.n, s.v);
            grow(
                s, "reserve", n > size ? n - size : 0, [&] { s.v.reserve(n); }, [] {}, true);
            break;
        }
        case Kind::resize: {
            const std::size_t n = amount(op.n, s.v);
            const std::size_t more = n > size ? n - size : 0;
            if (op.value % 2 == 0) {
                grow(
                    s, "resize", more, [&] { s.v.resize(n); }, [&] { s.m.resize(n); });
            } else {
                const auto x = static_cast<std::uint8_t>(op.value);
                grow(
                    s, "resize value", more, [&] { s.v.resize(n, x); }, [&] { s.m.resize(n, x); });
            }
            break;
        }
        case Kind::shrink_to_fit:
            shrink(s);
            break;
        case Kind::create:
        case Kind::create_from: {
            // A copy assignment, of the vector itself too: into room it
            // allocates nothing, into none one block. The allocators stay.
            Slot& from = slots_[op.other % slots_.size()];
            const std::size_t n = from.v.size();
            grow(
                s, "copy assign", n > size ? n - size : 0, [&] { s.v = from.v; },
                [&] { s.m = from.m; }, true);
            break;
        }
        case Kind::view:
            if (size != 0) {
                const std::size_t i = op.offset.raw % size;
                s.v.data()[i] = static_cast<std::uint8_t>(op.value);
                s.m[i] = static_cast<std::uint8_t>(op.value);
                compare(s, "write through data()");
            }
            break;
        case Kind::spare_commit:
            try_append(op, s);
            break;
        case Kind::append_fd:
            read_fd(op, s);
            break;
        case Kind::appendf:
            overwrite(op, s);
            break;
        case Kind::make_record:
            construct(op, s);
            break;
        case Kind::append_terminated:
            assign(op, s);
            break;
        case Kind::shrink_to:
        case Kind::truncate:
            own_value(op, s);
            break;
        case Kind::begin:
            move_assign(slots_[op.other % slots_.size()], s);
            break;
        case Kind::end:
            swap(slots_[op.other % slots_.size()], s);
            break;
        case Kind::empty:
            copy_construct(slots_[op.other % slots_.size()], s, false);
            break;
        case Kind::adopt:
            if constexpr (Road::adopts) {
                adopt(op, s);
            } else {
                copy_construct(slots_[op.other % slots_.size()], s, true);
            }
            break;
        case Kind::detach:
            if constexpr (Road::adopts) {
                release(s);
            } else {
                move_construct(slots_[op.other % slots_.size()], s);
            }
            break;
        case Kind::allocator:
            erase_value(op, s);
            break;
        default:
            return; // not a vector operation
        }
    }

    // insert (append: at the end) of n elements: the vector's own bytes (as
    // uint8_t or as char), the buffer's bytes, or, for an offset with bit 4
    // set, a source range of another type or iterator category. More than
    // the source holds: only the reservation.
    void insert(const Op& op, Slot& s, std::size_t where) {
        const Bytes& src = source();
        const std::size_t size = s.v.size();
        const std::size_t n = amount(op.n, s.v);
        const bool own = op.from == From::own && size != 0;
        const bool other_type = (op.offset.raw >> 4) % 2 == 1;
        const std::size_t offset = own ? op.offset.raw % size : op.offset.raw % 251;
        const std::size_t room =
            own ? size - offset : (other_type ? typed_source_size : src.size()) - offset;
        if (n > room) {
            const std::size_t target = n > V::max_size() - size ? V::max_size() + 1 : size + n;
            grow(
                s, "reserve", target - size, [&] { s.v.reserve(target); }, [] {}, true);
            return;
        }
        if (!own && other_type) {
            with_typed_range(op.offset.raw >> 5, offset, n, [&](auto first, auto last) {
                const bool single = single_pass<decltype(first)>;
                const std::size_t capacity = s.v.capacity();
                const bool must = size + n > capacity;
                const std::size_t expected = !must    ? capacity
                                             : single ? doubled(capacity, size + n)
                                                      : grown(capacity, size + n, false);
                expect(
                    s, single ? "insert(input range)" : "insert(range)", must, expected,
                    [&] { s.v.insert(s.v.begin() + where, first, last); },
                    [&] {
                        rewind(first);
                        s.m.insert(s.m.begin() + where, first, last);
                    });
            });
            return;
        }
        const std::uint8_t* first = (own ? s.v.data() : src.data()) + offset;
        const M copy(first, first + n, s.m.get_allocator());
        const auto model = [&] { s.m.insert(s.m.begin() + where, copy.begin(), copy.end()); };
        if (own && other_type) {
            const auto* bytes = reinterpret_cast<const char*>(first);
            grow(
                s, "insert(own chars)", n,
                [&] { s.v.insert(s.v.begin() + where, bytes, bytes + n); }, model);
        } else {
            grow(
                s, own ? "insert(own bytes)" : "insert", n,
                [&] { s.v.insert(s.v.begin() + where, first, first + n); }, model);
        }
    }

    // try_append: false exactly where the throwing form throws, and then
    // nothing changed. The buffer's bytes or, for an odd value, a range of
    // another type or category.
    void try_append(const Op& op, Slot& s) {
        const Bytes& src = source();
        const std::size_t size = s.v.size();
        const std::size_t capacity = s.v.capacity();
        const std::size_t n = std::min<std::size_t>(amount(op.n, s.v), src.size());
        if (op.value % 2 != 0) {
            with_typed_range(
                static_cast<std::uint8_t>(op.value) >> 1, 0, n, [&](auto first, auto last) {
                    const bool single = single_pass<decltype(first)>;
                    const bool must = size + n > capacity;
                    const std::size_t expected = !must    ? capacity
                                                 : single ? doubled(capacity, size + n)
                                                          : grown(capacity, size + n, false);
                    expect(
                        s, single ? "try_append(input range)" : "try_append(range)", must, expected,
                        [&] { return s.v.try_append(first, last); },
                        [&] {
                            rewind(first);
                            s.m.insert(s.m.end(), first, last);
                        },
                        true);
                });
            return;
        }
        const bool must = size + n > capacity && n != 0;
        expect(
            s, "try_append", must, must ? grown(capacity, size + n, false) : capacity,
            [&] { return s.v.try_append(src.data(), n); },
            [&] {
                s.m.insert(s.m.end(), src.begin(), src.begin() + static_cast<std::ptrdiff_t>(n));
            },
            true);
    }

    // The range constructor, from a range of any type and category: capacity
    // the count (a single-pass range: doubled from 16 until it holds them).
    void construct(const Op& op, Slot& s) {
        const std::size_t n = op.shape.size % 4096;
        with_typed_range(op.shape.fill, op.shape.capacity % 251, n, [&](auto first, auto last) {
            const bool single = single_pass<decltype(first)>;
            expect(
                s, single ? "range constructor(input range)" : "range constructor", n != 0,
                n == 0   ? 0
                : single ? doubled(0, n)
                         : n,
                [&] {
                    V made(first, last, road_.vector_allocator(s.index));
                    s.v.swap(made);
                },
                [&] {
                    rewind(first);
                    M made(first, last, road_.model_allocator(s.index));
                    s.m.swap(made);
                });
        });
    }

    // assign(first, last): from the vector's own elements (as uint8_t or as
    // char), or from a range of any type and category. The capacity stays
    // when the elements fit; else a range of known length takes exactly what
    // it needs, and a single-pass one doubles until it holds what it read
    // (and, read past the spare room, allocates even when they end up
    // fitting).
    void assign(const Op& op, Slot& s) {
        const std::size_t size = s.v.size();
        const std::size_t capacity = s.v.capacity();
        if (op.from == From::own && size != 0) {
            const std::size_t offset = op.offset.raw % size;
            const std::size_t n = std::min(amount(op.n, s.v), size - offset);
            const std::uint8_t* first = s.v.data() + offset;
            const M copy(first, first + n, s.m.get_allocator());
            const auto model = [&] { s.m.assign(copy.begin(), copy.end()); };
            if ((op.offset.raw >> 4) % 2 == 1) {
                const auto* bytes = reinterpret_cast<const char*>(first);
                expect(
                    s, "assign(own chars)", false, capacity, [&] { s.v.assign(bytes, bytes + n); },
                    model);
            } else {
                expect(
                    s, "assign(own bytes)", false, capacity, [&] { s.v.assign(first, first + n); },
                    model);
            }
            return;
        }
        const std::size_t offset = op.offset.raw % 251;
        const std::size_t n = op.from == From::null ? 0 : amount(op.n, s.v);
        if (n > typed_source_size - offset) {
            return;
        }
        with_typed_range(op.offset.raw >> 5, offset, n, [&](auto first, auto last) {
            const bool single = single_pass<decltype(first)>;
            const bool must = single ? n > capacity - size : n > capacity;
            const std::size_t expected = n <= capacity ? capacity
                                         : single      ? doubled(capacity, n)
                                                       : n;
            expect(
                s, single ? "assign(input range)" : "assign(range)", must, expected,
                [&] { s.v.assign(first, last); },
                [&] {
                    rewind(first);
                    s.m.assign(first, last);
                });
        });
    }

    // Every member that takes a value, given one of the vector's own
    // elements; for truncate on a vector first made full (shrink_to_fit), so
    // that the member grows and releases the block the value was in.
    void own_value(const Op& op, Slot& s) {
        if (s.v.empty()) {
            return;
        }
        if (op.kind == Kind::truncate && !refusing_) {
            shrink(s);
        }
        const std::size_t size = s.v.size();
        const std::size_t i = op.n.value % size;
        const std::size_t pos = (op.n.value / 7) % (size + 1);
        const std::size_t more = op.n.value % 40;
        const std::size_t capacity = s.v.capacity();
        const bool one_more = size + 1 > capacity;
        const std::size_t after_one = one_more ? grown(capacity, size + 1, false) : capacity;
        const auto x = [&] { return s.m[i]; };
        switch (pick(9)) {
        case 0:
            grow(
                s, "push_back(own element)", 1, [&] { s.v.push_back(s.v[i]); },
                [&] { s.m.push_back(x()); });
            break;
        case 1:
            expect(
                s, "try_push_back(own element)", one_more, after_one,
                [&] { return s.v.try_push_back(s.v[i]); }, [&] { s.m.push_back(x()); }, true);
            break;
        case 2:
            grow(
                s, "emplace_back(own element)", 1, [&] { s.v.emplace_back(s.v[i]); },
                [&] { s.m.push_back(x()); });
            break;
        case 3:
            grow(
                s, "insert(own element)", 1, [&] { s.v.insert(s.v.begin() + pos, s.v[i]); },
                [&] { s.m.insert(s.m.begin() + pos, x()); });
            break;
        case 4:
            grow(
                s, "insert(n, own element)", more,
                [&] { s.v.insert(s.v.begin() + pos, more, s.v[i]); },
                [&] { s.m.insert(s.m.begin() + pos, more, x()); });
            break;
        case 5:
            grow(
                s, "emplace(own element)", 1, [&] { s.v.emplace(s.v.begin() + pos, s.v[i]); },
                [&] { s.m.insert(s.m.begin() + pos, x()); });
            break;
        case 6:
            expect(
                s, "try_insert(own element)", one_more, after_one,
                [&] { return s.v.try_insert(s.v.begin() + pos, s.v[i]); },
                [&] { s.m.insert(s.m.begin() + pos, x()); }, true);
            break;
        case 7:
            grow(
                s, "resize(n, own element)", more, [&] { s.v.resize(size + more, s.v[i]); },
                [&] { s.m.resize(size + more, x()); });
            break;
        default:
            grow(
                s, "assign(n, own element)", more, [&] { s.v.assign(size + more, s.v[i]); },
                [&] { s.m.assign(size + more, x()); }, true);
            break;
        }
    }

    // Move assignment from another vector: its storage with equal allocators
    // (the source left empty, without storage); with unequal ones, which do
    // not propagate, its elements copied as assign copies them (the source
    // left empty, its storage kept).
    void move_assign(Slot& from, Slot& s) {
        if (&from == &s) {
            return;
        }
        const bool equal = s.v.get_allocator() == from.v.get_allocator();
        const std::size_t n = from.v.size();
        const std::size_t capacity = s.v.capacity();
        const std::size_t from_capacity = from.v.capacity();
        const std::uint8_t* const from_storage = from.v.data();
        const bool must = !equal && n > capacity;
        expect(
            s, equal ? "move assign" : "move assign(unequal allocators)", must,
            equal ? from_capacity : std::max(n, capacity), [&] { s.v = std::move(from.v); },
            [&] {
                s.m = std::move(from.m);
                from.m.clear();
            });
        const bool moved = !(must && refusing_);
        if (moved && equal && (s.v.data() != from_storage || from.v.data() != nullptr)) {
            return fail("move assign", "did not take the storage");
        }
        if (moved && !equal && from.v.capacity() != from_capacity) {
            return fail("move assign", "changed the capacity of a source it copied");
        }
        compare(from, "move assign");
    }

    // swap, between vectors of equal allocators (unequal ones that do not
    // propagate may not be swapped): the storage changes hands.
    void swap(Slot& other, Slot& s) {
        if (&other == &s || !(s.v.get_allocator() == other.v.get_allocator())) {
            return;
        }
        const std::uint8_t* const mine = s.v.data();
        const std::uint8_t* const theirs = other.v.data();
        if (pick(2) == 0) {
            s.v.swap(other.v);
        } else {
            using std::swap;
            swap(s.v, other.v);
        }
        s.m.swap(other.m);
        note("swap", false);
        if (s.v.data() != theirs || other.v.data() != mine) {
            return fail("swap", "did not exchange the storage");
        }
        compare(s, "swap");
        compare(other, "swap");
    }

    // A copy construction: the allocator select_on_container_copy_construction
    // gives (on the pmr road the default resource's, which nothing refuses),
    // capacity the size; or, `with_allocator`, on the slot's own allocator,
    // replacing the slot's vector.
    void copy_construct(const Slot& from, Slot& s, bool with_allocator) {
        const std::size_t n = from.v.size();
        if (with_allocator) {
            expect(
                s, "copy construct(allocator)", n != 0, n,
                [&] {
                    V made(from.v, road_.vector_allocator(s.index));
                    s.v.swap(made);
                },
                [&] {
                    M made(from.m, road_.model_allocator(s.index));
                    s.m.swap(made);
                });
            return;
        }
        const bool fails = refusing_ && n != 0 && Road::copies_refusable;
        bool threw = false;
        try {
            const V made(from.v);
            using traits = std::allocator_traits<A>;
            if (!(made.get_allocator() ==
                  traits::select_on_container_copy_construction(from.v.get_allocator()))) {
                return fail("copy construct", "another allocator than the traits select");
            }
            if (made.capacity() != n ||
                !std::equal(made.begin(), made.end(), from.m.begin(), from.m.end())) {
                return fail("copy construct", "another copy than the source");
            }
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        note("copy construct", n != 0 && !fails);
        if (threw != fails) {
            return fail("copy construct",
                        threw ? "threw where it had to succeed" : "did not throw");
        }
        thrown_ += threw ? 1 : 0;
        ++checked_;
    }

    // The allocator-extended move construction, replacing the slot's vector:
    // the source's storage with an equal allocator, else its elements copied
    // into storage of the slot's allocator. The source is left empty.
    void move_construct(Slot& from, Slot& s) {
        if (&from == &s) {
            return;
        }
        const bool equal = s.v.get_allocator() == from.v.get_allocator();
        const std::size_t n = from.v.size();
        const std::size_t from_capacity = from.v.capacity();
        expect(
            s, equal ? "move construct(allocator)" : "move construct(unequal allocator)",
            !equal && n != 0, equal ? from_capacity : n,
            [&] {
                V made(std::move(from.v), road_.vector_allocator(s.index));
                s.v.swap(made);
            },
            [&] {
                M made(std::move(from.m), road_.model_allocator(s.index));
                from.m.clear();
                s.m.swap(made);
            });
        compare(from, "move construct");
    }

    // Adopts a hand-made record (std::allocator only): a block of any
    // capacity from the allocator hook, 0 included (one in eight), or none;
    // a size above the capacity is cut to it. One in four is at once given
    // to shrink_to_fit.
    void adopt(const Op& op, Slot& s) {
        const std::size_t capacity = op.shape.fill % 8 == 0 ? 0 : op.shape.capacity;
        std::int8_t* block = nullptr;
        if (op.shape.storage != 0) {
            const alloc_fault::Scope granted(allocation_rules(false));
            const vec8_allocator& hook = *vec8_get_allocator();
            block = static_cast<std::int8_t*>(
                hook.allocate(std::max<std::size_t>(capacity, 1), hook.context));
            if (block == nullptr) {
                return fail("adopt", "no block to adopt");
            }
            for (std::size_t i = 0; i < capacity; ++i) {
                block[i] = static_cast<std::int8_t>(op.shape.fill + i);
            }
        }
        const std::size_t size = block == nullptr ? 0 : std::min(op.shape.size, capacity);
        s.v = V(Vec8_t{block, op.shape.size, capacity});
        s.m.assign(reinterpret_cast<const std::uint8_t*>(block),
                   reinterpret_cast<const std::uint8_t*>(block) + size);
        note(capacity == 0 && block != nullptr ? "adopt(capacity 0)" : "adopt", false);
        if (reinterpret_cast<std::int8_t*>(s.v.data()) != block ||
            s.v.capacity() != (block == nullptr ? 0 : capacity)) {
            return fail("adopt", "not the record adopted");
        }
        compare(s, "adopt");
        if ((op.shape.fill >> 3) % 4 == 0) {
            shrink(s);
        }
    }

    // Releases the record (std::allocator only), which is the vector's as it
    // was, and then adopts it back, hands it to a buffer and back, or
    // destroys it.
    void release(Slot& s) {
        const Vec8_t before{reinterpret_cast<std::int8_t*>(s.v.data()), s.v.size(), s.v.capacity()};
        const unsigned how = pick(3);
        if (how == 1) {
            auto held = static_cast<vec8::inplace::buffer>(std::move(s.v));
            s.v = V(std::move(held));
            note("through a buffer", false);
        } else {
            Vec8_t out = s.v.release();
            if (out.arr != before.arr || out.size != before.size ||
                out.capacity != before.capacity) {
                return fail("release", "not the record held");
            }
            if (s.v.data() != nullptr || s.v.capacity() != 0 || !s.v.empty()) {
                return fail("release", "storage left in the vector");
            }
            if (how == 0) {
                s.v = V(out);
            } else {
                vec8::destroy(&out);
                s.m.clear();
            }
            note(how == 0 ? "release and adopt" : "release and destroy", false);
        }
        compare(s, "release");
    }

    // vec8::inplace::erase and erase_if, against std::erase and
    // std::erase_if: the count removed, and the elements left.
    void erase_value(const Op& op, Slot& s) {
        const auto x = static_cast<std::uint8_t>(op.value);
        const auto below = [x](std::uint8_t e) { return e < x; };
        const bool by_value = op.value % 2 == 0;
        const std::size_t gone =
            by_value ? vec8::inplace::erase(s.v, x) : vec8::inplace::erase_if(s.v, below);
        const std::size_t expected = by_value ? std::erase(s.m, x) : std::erase_if(s.m, below);
        note(by_value ? "erase" : "erase_if", false);
        if (gone != expected) {
            return fail("erase", "another count removed");
        }
        compare(s, "erase");
    }

    // append_fd (or, for an odd offset, try_append_fd) from a pipe holding
    // op.count bytes of the source, or from a descriptor whose reads fail:
    // the bytes up to the limit appended, or -1 with EBADF (unless the limit
    // is 0) and nothing changed. A read that needs a growth under refusal throws std::bad_alloc
    // (try_: -1 with ENOMEM) with nothing changed, the first growth being the
    // one refused.
    void read_fd(const Op& op, Slot& s) {
        const bool broken = op.from == From::null;
        const bool trying = op.offset.raw % 2 == 1;
        const std::size_t limit = amount(op.n, s.v);
        const bool bad = broken && limit > 0; // a limit of 0 reads nothing
        const std::uint8_t* const data = source().data() + op.offset.raw;
        const std::size_t comes = broken ? 0 : std::min<std::size_t>(op.count, limit);
        const std::size_t capacity = s.v.capacity();
        const std::uint8_t* const storage = s.v.data();
        const bool fails = !bad && refusing_ && comes > capacity - s.v.size();
        int ends[2] = {-1, -1};
        if (!bad &&
            (pipe(ends) != 0 || write(ends[1], data, op.count) != static_cast<ssize_t>(op.count))) {
            return fail("append_fd", "could not fill a pipe");
        }
        if (!broken) {
            close(ends[1]);
        }
        std::ptrdiff_t got = 0;
        bool threw = false;
        errno = 0;
        try {
            got = trying ? s.v.try_append_fd(ends[0], limit) : s.v.append_fd(ends[0], limit);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        const int error = errno;
        if (!broken) {
            close(ends[0]);
        }
        const char* what = trying ? "try_append_fd" : "append_fd";
        if (bad || fails) {
            const bool as_expected =
                !trying && !bad ? threw : got == -1 && error == (bad ? EBADF : ENOMEM);
            if (!as_expected) {
                return fail(what, "did not fail as it must");
            }
            if (s.v.capacity() != capacity || s.v.data() != storage) {
                return fail(what, "changed the storage and failed");
            }
            thrown_ += threw ? 1 : 0;
        } else if (threw || got != static_cast<std::ptrdiff_t>(comes)) {
            return fail(what, "appended another count than the pipe held");
        } else {
            s.m.insert(s.m.end(), data, data + comes);
        }
        compare(s, what);
    }

    // resize_and_overwrite (or, for an offset with bit 1 set, its try_ form)
    // to op.count elements, or to the size plus op.count: op writes the
    // bytes past the elements kept and returns a count from 0 to n.
    void overwrite(const Op& op, Slot& s) {
        const std::size_t size = s.v.size();
        const std::size_t n = op.offset.raw % 2 == 1 ? size + op.count : op.count;
        const std::size_t result = n - (op.offset.raw >> 2) % (n + 1);
        const auto x = static_cast<std::uint8_t>(op.value);
        const auto write = [&](std::uint8_t* p, std::size_t m) {
            for (std::size_t i = std::min(size, m); i < m; ++i) {
                p[i] = static_cast<std::uint8_t>(x + i);
            }
            return result;
        };
        const auto model = [&] {
            s.m.resize(n);
            for (std::size_t i = std::min(size, n); i < n; ++i) {
                s.m[i] = static_cast<std::uint8_t>(x + i);
            }
            s.m.resize(result);
        };
        if (op.offset.raw % 4 < 2) {
            grow(
                s, "resize_and_overwrite", n > size ? n - size : 0,
                [&] { s.v.resize_and_overwrite(n, write); }, model);
            return;
        }
        const std::size_t capacity = s.v.capacity();
        const bool fails = n > capacity && refusing_;
        if (s.v.try_resize_and_overwrite(n, write) == fails) {
            return fail("try_resize_and_overwrite", fails ? "succeeded under refusal" : "failed");
        }
        if (!fails) {
            model();
        } else if (s.v.capacity() != capacity || s.v.size() != size) {
            return fail("try_resize_and_overwrite", "changed the vector and failed");
        }
        compare(s, "try_resize_and_overwrite");
    }

    void compare(const Slot& s, const char* what) {
        ++checked_;
        if (single_pass_misused) {
            single_pass_misused = false;
            return fail(what, "a single-pass range read twice");
        }
        const std::size_t c = s.v.capacity();
        if (s.v.size() != s.m.size() || !std::equal(s.v.begin(), s.v.end(), s.m.begin())) {
            return fail(what, "the elements differ from the model's");
        }
        // Storage without capacity is an adopted block of capacity 0.
        if (c < s.v.size() || (c != 0 && s.v.data() == nullptr)) {
            return fail(what, "a capacity that does not match the storage: " + std::to_string(c));
        }
        if (!(s.v.get_allocator() == road_.vector_allocator(s.index))) {
            return fail(what, "the vector's allocator changed");
        }
    }

    // The checking resources: no deallocation that names another block, size
    // or alignment, and live bytes exactly the capacities of the vectors on
    // each.
    void check_resources() {
        const CheckedResources* const r = road_.checked();
        if (r == nullptr || !failure_.empty()) {
            return;
        }
        for (unsigned k = 0; k < 2; ++k) {
            for (const CheckingResource* resource : {&r->vector_side[k], &r->model_side[k]}) {
                if (!resource->error().empty()) {
                    return fail("deallocation", resource->error());
                }
            }
            std::size_t held = 0;
            for (const Slot& s : slots_) {
                if (CheckedResources::of_slot(s.index) == k) {
                    held += s.v.capacity();
                }
            }
            if (r->vector_side[k].live_bytes() != held) {
                return fail("allocation", std::to_string(r->vector_side[k].live_bytes()) +
                                              " bytes live for vectors of capacity " +
                                              std::to_string(held) + " in all");
            }
        }
    }

    void fail(const char* what, const std::string& how) {
        if (failure_.empty()) {
            std::ostringstream out;
            out << Road::name << ", step " << step_ << ", " << what
                << (refusing_ ? " (refused)" : "") << ": " << how;
            failure_ = out.str();
        }
    }

    Road road_;
    std::array<Slot, 3> slots_;
    bool refuse_next_ = false;
    bool refusing_ = false;
    std::uint64_t step_ = 0;
    std::uint64_t checked_ = 0;
    std::uint64_t thrown_ = 0;
    std::map<std::string_view, Seen> seen_;
    std::string failure_;
};

using VectorHarness = BasicVectorHarness<DefaultRoad<>>;
using PmrVectorHarness = BasicVectorHarness<PmrRoad<>>;
using StatefulVectorHarness = BasicVectorHarness<StatefulRoad<>>;

} // namespace vec8::differential

#endif // VEC8_TESTS_RELIABILITY_VECTOR_CHECK_HPP
