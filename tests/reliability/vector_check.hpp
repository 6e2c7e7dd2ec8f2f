// SPDX-License-Identifier: MIT
// The operation language of differential.hpp applied to
// vec8::inplace::vector<std::uint8_t> (and to vec8::pmr::vector<std::uint8_t>
// on a resource that takes its blocks from malloc, so that the same failing
// allocations reach it), with std::vector<std::uint8_t> as the model: each operation becomes the
// vector member of the same meaning, run on both, compared after every step, the vector's capacity
// with the one its policy gives (a growth doubles from 16 or takes what it needs when that is more;
// reserve and copies take what they need; shrink_to_fit the size). A `refuse` makes every
// allocation of the next operation fail: a member that must grow then throws std::bad_alloc and
// changes nothing (elements, size, capacity, storage), its try_ form returns
// false, and one that fits in the capacity runs as usual. Requests beyond
// what a test may allocate fail at once (allocation_rules), so that a huge
// count ends in std::bad_alloc or std::length_error, never in a real
// allocation. append_fd reads from pipes and failing descriptors; appendf,
// which the vector does not have, stands for resize_and_overwrite.
#ifndef VEC8_TESTS_RELIABILITY_VECTOR_CHECK_HPP
#define VEC8_TESTS_RELIABILITY_VECTOR_CHECK_HPP

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory_resource>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <unistd.h>

#include <vec8/vector.hpp>

#include "differential.hpp"

namespace vec8::differential {

// A memory resource on malloc and free, which the tests' allocation hook
// sees (and fails as told): bad_alloc when malloc gives null.
class MallocResource : public std::pmr::memory_resource {
    void* do_allocate(std::size_t bytes, std::size_t /*alignment*/) override {
        void* block = std::malloc(bytes);
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        return block;
    }
    void do_deallocate(void* block, std::size_t /*bytes*/, std::size_t /*alignment*/) override {
        std::free(block);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};

template <class Vector> class BasicVectorHarness {
public:
    using V = Vector;
    using M = std::vector<std::uint8_t>;
    using A = typename V::allocator_type;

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
        const alloc_fault::Scope rules(allocation_rules(refusing_));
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
        return failure_.empty();
    }

    const std::string& failure() const { return failure_; }
    std::uint64_t checked() const { return checked_; }
    std::uint64_t thrown() const { return thrown_; }

private:
    // The allocator of every vector: the default one, or a polymorphic one
    // on the malloc resource.
    static A allocator() {
        if constexpr (std::is_same_v<A, std::allocator<std::uint8_t>>) {
            return A();
        } else {
            static MallocResource resource;
            return A(&resource);
        }
    }

    struct Slot {
        V v{allocator()};
        M m;
    };

    static const M& source() {
        static const M bytes = [] {
            M b(std::size_t{1} << 16);
            for (std::size_t i = 0; i < b.size(); ++i) {
                b[i] = static_cast<std::uint8_t>(i * 131);
            }
            return b;
        }();
        return bytes;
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

    void run(const Op& op, Slot& s) {
        const M& src = source();
        const std::size_t size = s.v.size();
        const auto at = position(op.a, size);
        switch (op.kind) {
        case Kind::add_back:
            grow(
                s, "push_back", 1, [&] { s.v.push_back(op.value); },
                [&] { s.m.push_back(op.value); });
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
            s.v = V(allocator());
            s.m = M();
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
        case Kind::insert: {
            const std::size_t where = op.kind == Kind::append ? size : at.value_or(size);
            const std::size_t n = amount(op.n, s.v);
            const bool own = op.from == From::own && size != 0;
            const std::size_t offset = own ? op.offset.raw % size : op.offset.raw % 251;
            const std::size_t room = own ? size - offset : src.size() - offset;
            if (n > room) {
                // More than the source holds: only the reservation.
                const std::size_t target = n > V::max_size() - size ? V::max_size() + 1 : size + n;
                grow(
                    s, "reserve", target - size, [&] { s.v.reserve(target); }, [] {}, true);
                break;
            }
            const std::uint8_t* first = (own ? s.v.data() : src.data()) + offset;
            const M copy(first, first + n);
            grow(
                s, "insert", n, [&] { s.v.insert(s.v.begin() + where, first, first + n); },
                [&] { s.m.insert(s.m.begin() + where, copy.begin(), copy.end()); });
            break;
        }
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
        case Kind::shrink_to_fit: {
            const std::size_t capacity = s.v.capacity();
            s.v.shrink_to_fit();
            if (refusing_ && size != 0 && s.v.capacity() != capacity) {
                fail("shrink_to_fit", "changed the capacity without an allocation");
            } else if (!refusing_ && s.v.capacity() != size) {
                fail("shrink_to_fit", "a capacity other than the size");
            }
            compare(s, "shrink_to_fit");
            break;
        }
        case Kind::create:
        case Kind::create_from: {
            Slot& from = slots_[op.other % slots_.size()];
            if (&from == &s) {
                break;
            }
            // A copy into room allocates nothing; into none, one block.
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
        case Kind::spare_commit: {
            // The non-throwing appends: false exactly where the throwing form
            // throws, and then nothing changed.
            const std::size_t n = std::min<std::size_t>(amount(op.n, s.v), src.size());
            const std::size_t capacity = s.v.capacity();
            const bool fails = size + n > capacity && refusing_ && n != 0;
            if (s.v.try_append(src.data(), n) == fails) {
                return fail("try_append", fails ? "succeeded under refusal" : "failed");
            }
            if (!fails) {
                s.m.insert(s.m.end(), src.begin(), src.begin() + static_cast<std::ptrdiff_t>(n));
                const std::size_t expected =
                    size + n > capacity ? grown(capacity, size + n, false) : capacity;
                if (s.v.capacity() != expected) {
                    return fail("try_append", "capacity " + std::to_string(s.v.capacity()));
                }
            } else if (s.v.capacity() != capacity) {
                return fail("try_append", "changed the capacity and failed");
            }
            compare(s, "try_append");
            break;
        }
        case Kind::append_fd:
            read_fd(op, s);
            break;
        case Kind::appendf:
            overwrite(op, s);
            break;
        default:
            return; // not a vector operation
        }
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
        const std::size_t c = s.v.capacity();
        if (s.v.size() != s.m.size() || !std::equal(s.v.begin(), s.v.end(), s.m.begin())) {
            return fail(what, "the elements differ from the model's");
        }
        if (c < s.v.size() || (c == 0) != (s.v.data() == nullptr)) {
            return fail(what, "a capacity that does not match the storage: " + std::to_string(c));
        }
    }

    void fail(const char* what, const std::string& how) {
        if (failure_.empty()) {
            std::ostringstream out;
            out << (std::is_same_v<A, std::allocator<std::uint8_t>> ? "vector" : "pmr vector")
                << ", step " << step_ << ", " << what << (refusing_ ? " (refused)" : "") << ": "
                << how;
            failure_ = out.str();
        }
    }

    std::array<Slot, 3> slots_;
    bool refuse_next_ = false;
    bool refusing_ = false;
    std::uint64_t step_ = 0;
    std::uint64_t checked_ = 0;
    std::uint64_t thrown_ = 0;
    std::string failure_;
};

using VectorHarness = BasicVectorHarness<vec8::inplace::vector<std::uint8_t>>;
using PmrVectorHarness = BasicVectorHarness<vec8::pmr::vector<std::uint8_t>>;

} // namespace vec8::differential

#endif // VEC8_TESTS_RELIABILITY_VECTOR_CHECK_HPP
