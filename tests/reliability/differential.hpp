// SPDX-License-Identifier: MIT
// The operation language of the differential checks, its decoder, and the
// harness that applies each operation to an edition of the library and to the
// model (model.hpp) and compares the two after every step.
//
// A stream of bytes decodes into operations: the model test feeds it from a
// seeded generator, the fuzz target from libFuzzer's input. Positions are
// decoded as a kind ("inside", "at the size", "INT_MIN", ...) and resolved
// against the vector's size when the operation runs, so every byte stream is
// a meaningful sequence.
#ifndef VEC8_TESTS_RELIABILITY_DIFFERENTIAL_HPP
#define VEC8_TESTS_RELIABILITY_DIFFERENTIAL_HPP

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <vec8/copying.hpp>
#include <vec8/inplace.hpp>

#include "alloc_fault.hpp"
#include "checking_allocator.hpp"
#include "editions.hpp"
#include "model.hpp"

namespace vec8::differential {

namespace alloc_fault = test_support::alloc_fault;

// The rules of the allocation hook during the checks' operations. A request
// of model::Allocator::impossible bytes or more fails at once, as it would in
// any allocator, without reaching the allocator itself (a sanitizer's
// allocator would warn about each one). When `refusing`, every request fails,
// so that any single operation's allocation can be made to fail.
inline alloc_fault::Rules allocation_rules(bool refusing) {
    return {.fail_above = model::Allocator::impossible - 1, .fail_all = refusing};
}

// The editions, behind one interface (editions.hpp), and the model's name of
// each.
using Inplace = test_support::InplaceEdition;
using Copying = test_support::CopyingEdition;
template <class E>
inline constexpr model::Edition edition_of =
    E::in_place ? model::Edition::inplace : model::Edition::copying;

// ---------------------------------------------------------------------------
// The operations.

enum class Kind : std::uint8_t {
    create,      // create(null) into a slot
    create_from, // create(&other slot) into a slot
    make_record, // a hand-made record into a slot
    add_back,
    append_run, // `count` appends in a row, each checked
    erase_one,
    erase_range,
    clear,
    destroy,
    at,
    front,
    back,
    begin,
    end,
    empty,
    refuse, // every allocation of the next operation fails
    append, // n bytes from a buffer, from the vector's own storage, or null
    insert,
    reserve,
    resize,
    shrink_to_fit,
    get,
    view,              // compares the view, then writes one byte through it
    reserve_exact,     // reserve_exact(n)
    spare_commit,      // writes into the spare room, then commits a count
    adopt,             // a block from the current allocator adopted into a slot
    detach,            // detach, then release through the current allocator
    append_fd,         // append_fd from a pipe holding known bytes, or a bad fd
    allocator,         // makes one of the test allocators the current one
    appendf,           // appendf("%c%0*u", value, count, offset.raw), in place
    write_fd,          // write_fd into a file, read back and compared
    append_terminated, // as append, and a NUL after the bytes (in place)
    shrink_to,         // shrink_to(n) (in place)
    truncate,          // truncate(n) (in place)
};

inline constexpr std::size_t kind_count = static_cast<std::size_t>(Kind::truncate) + 1;

// Where a position points, resolved against the size when the operation runs.
enum class Where : std::uint8_t {
    inside,    // a held position
    first,     // 0
    last,      // size - 1
    at_size,   // size
    past_size, // a little beyond the size
    minus_one,
    negative, // any negative value
    int_min,
    int_max,
    any, // any 32-bit value
};

struct Position {
    Where where = Where::first;
    std::uint32_t raw = 0;
};

// A hand-made record: `storage` bytes really allocated (0: a null `arr`), and
// the fields as given, which may claim more or less than the storage has.
struct Shape {
    std::uint32_t storage = 0;
    std::size_t size = 0;
    std::size_t capacity = 0;
    std::uint8_t fill = 0;
};

// A count or size, resolved against the vector when the operation runs.
enum class Amount : std::uint8_t {
    literal,       // `value`
    size_plus,     // size + k: an append of the whole contents, and more
    size_minus,    // size - k, not below 0
    capacity_plus, // capacity + k; for a count, what fills the room and k more
};

struct Count {
    Amount amount = Amount::literal;
    std::size_t value = 0; // literal value, or k
    bool huge = false;     // a literal from `interesting`: never clamped
};

// Where the bytes of an append or insert come from.
enum class From : std::uint8_t { buffer, own, null };

struct Op {
    Kind kind = Kind::at;
    unsigned slot = 0;     // the vector operated on
    unsigned other = 0;    // create_from: the source vector
    bool null_vec = false; // pass a null vector address instead
    std::int8_t value = 0;
    Position a, b;     // index; or start and end
    bool span = false; // erase_range: a valid range [a, a + 1 + b.raw % rest)
    std::uint32_t count = 0;
    Shape shape;
    From from = From::buffer; // append, insert: the bytes' origin
    Position offset;          // where in the buffer or in the vector's storage
    Count n;                  // append, insert: the count; reserve, resize: n;
                              // spare_commit: the count; append_fd: the limit
};

inline constexpr unsigned slot_count = 4;

// The hand-made sizes and capacities: the small ones around each edition's
// first capacities, and the large ones around 32-bit limits and SIZE_MAX.
inline constexpr std::array<std::size_t, 30> interesting = {
    0,
    1,
    2,
    3,
    4,
    5,
    7,
    8,
    9,
    15,
    16,
    17,
    1023,
    1024,
    1025,
    2047,
    2048,
    4096,
    0x7fffffff,
    0x80000000,
    0xffffffff,
    0x100000000,
    0x100000003,
    std::size_t{1} << 62,
    (std::size_t{1} << 62) + 1,
    std::size_t{1} << 63,
    SIZE_MAX / 2,
    SIZE_MAX / 2 + 1,
    SIZE_MAX - 1,
    SIZE_MAX,
};

// The share of each kind among the 256 values of a byte: appends dominate, and
// removals and clears come often enough to keep vectors at a few hundred
// elements, with runs of appends that carry them past their first growths.
// add_back, the operations at the boundary and the bulk operations to view
// share the first 98 values, so that every kind from append on keeps the
// byte values the seed inputs were written for. One kind a line, in byte
// order.
// clang-format off
inline constexpr std::array<std::pair<Kind, unsigned>, 34> kind_weights = {{
    {Kind::add_back, 45},
    {Kind::reserve_exact, 2},
    {Kind::spare_commit, 2},
    {Kind::adopt, 1},
    {Kind::detach, 1},
    {Kind::append_fd, 1},
    {Kind::allocator, 1},
    {Kind::append_terminated, 1},
    {Kind::shrink_to, 1},
    {Kind::truncate, 1},
    {Kind::append, 12},
    {Kind::insert, 8},
    {Kind::reserve, 4},
    {Kind::resize, 6},
    {Kind::shrink_to_fit, 4},
    {Kind::get, 6},
    {Kind::view, 2},
    {Kind::refuse, 4},
    {Kind::append_run, 2},
    {Kind::erase_one, 30},
    {Kind::erase_range, 30},
    {Kind::clear, 3},
    {Kind::destroy, 3},
    {Kind::create, 4},
    {Kind::create_from, 2},
    {Kind::make_record, 4},
    {Kind::at, 32},
    {Kind::front, 10},
    {Kind::back, 10},
    {Kind::begin, 8},
    {Kind::end, 8},
    {Kind::empty, 4},
    {Kind::appendf, 3},
    {Kind::write_fd, 1},
}};
// clang-format on

constexpr bool weights_fill_a_byte() {
    unsigned total = 0;
    for (const auto& entry : kind_weights) {
        total += entry.second;
    }
    return total == 256;
}
static_assert(weights_fill_a_byte());

inline Kind kind_of(std::uint8_t byte) {
    unsigned left = byte;
    for (const auto& [kind, weight] : kind_weights) {
        if (left < weight) {
            return kind;
        }
        left -= weight;
    }
    return Kind::add_back;
}

// The bytes to decode: `next()` gives one byte.
template <class Source> std::uint32_t next_u32(Source& in) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v = (v << 8) | in.next();
    }
    return v;
}

template <class Source> Position next_position(Source& in) {
    static constexpr std::array<Where, 16> wheres = {
        Where::inside,  Where::inside,    Where::inside,    Where::inside,
        Where::inside,  Where::inside,    Where::first,     Where::last,
        Where::at_size, Where::past_size, Where::minus_one, Where::negative,
        Where::int_min, Where::int_max,   Where::any,       Where::last,
    };
    Position p;
    const std::uint8_t b = in.next();
    p.where = wheres[b & 15];
    // Only the kinds that need it read a value; the rest stay short.
    if (p.where == Where::inside || p.where == Where::past_size || p.where == Where::negative ||
        p.where == Where::any) {
        p.raw = p.where == Where::any ? next_u32(in) : (std::uint32_t{in.next()} << 8) | in.next();
    }
    return p;
}

template <class Source> std::size_t next_extent(Source& in) {
    const std::uint8_t b = in.next();
    if (b < 128) {
        return b; // small
    }
    if (b < 160) {
        return 128 + ((std::size_t{in.next()} << 8 | in.next()) % 4000); // medium
    }
    return interesting[(b - 160U) % interesting.size()];
}

template <class Source> Count next_count(Source& in) {
    Count c;
    const std::uint8_t b = in.next();
    if (b < 136) {
        c.value = b % 48U; // small, 0 included
    } else if (b < 168) {
        c.value = 48 + ((std::size_t{in.next()} << 8 | in.next()) % 1000); // medium
    } else if (b < 184) {
        c.value = interesting[in.next() % interesting.size()];
        c.huge = true;
    } else {
        static constexpr std::array<Amount, 3> relative = {Amount::size_plus, Amount::size_minus,
                                                           Amount::capacity_plus};
        c.amount = relative[(b - 184U) / 24U];
        c.value = b % 8U;
    }
    return c;
}

template <class Source> Shape next_shape(Source& in) {
    Shape s;
    s.size = next_extent(in);
    s.capacity = next_extent(in);
    s.fill = in.next();
    constexpr std::size_t largest = 4096 + 64;
    switch (in.next() & 3) {
    case 0: // null storage
        s.storage = 0;
        break;
    case 1: // as much as the capacity claims (when that is small)
        s.storage =
            s.capacity >= 1 && s.capacity <= largest ? static_cast<std::uint32_t>(s.capacity) : 16;
        break;
    case 2: // a little, whatever the fields claim
        s.storage = 1 + in.next() % 64;
        break;
    default: // more than the capacity claims
        s.storage = static_cast<std::uint32_t>(std::min(s.capacity, largest) + 1 + in.next() % 16);
        break;
    }
    return s;
}

template <class Source> Op decode(Source& in) {
    Op op;
    op.kind = kind_of(in.next());
    const std::uint8_t who = in.next();
    op.slot = who % slot_count;
    op.other = (who >> 2) % slot_count;
    op.null_vec = (who >> 4) == 0 && op.kind != Kind::create && op.kind != Kind::make_record;
    switch (op.kind) {
    case Kind::add_back:
        op.value = static_cast<std::int8_t>(in.next());
        break;
    case Kind::append_run:
        op.value = static_cast<std::int8_t>(in.next());
        op.count = 1 + in.next() * 8U;
        break;
    case Kind::erase_one:
    case Kind::at:
        op.a = next_position(in);
        break;
    case Kind::erase_range: {
        const std::uint8_t how = in.next();
        op.span = (how & 1) == 0;
        op.a = next_position(in);
        if (op.span) {
            op.b.raw = (std::uint32_t{in.next()} << 8) | in.next();
        } else {
            op.b = next_position(in);
        }
        break;
    }
    case Kind::make_record:
        op.shape = next_shape(in);
        break;
    case Kind::insert:
    case Kind::append_terminated:
    case Kind::append: {
        if (op.kind == Kind::insert) {
            op.a = next_position(in);
        }
        const std::uint8_t from = in.next();
        op.from = from < 144 ? From::buffer : from < 240 ? From::own : From::null;
        op.offset = next_position(in);
        op.n = next_count(in);
        break;
    }
    case Kind::reserve:
    case Kind::resize:
    case Kind::reserve_exact:
    case Kind::shrink_to:
    case Kind::truncate:
        op.n = next_count(in);
        break;
    case Kind::spare_commit:
        op.value = static_cast<std::int8_t>(in.next());
        op.n = next_count(in);
        break;
    case Kind::adopt: {
        // A block of up to 4160 bytes; with it, a size up to the capacity
        // or, now and then, above it; or no block at all.
        const std::uint8_t how = in.next();
        op.shape.capacity = next_extent(in) % 4161;
        op.shape.storage = how < 16 ? 0 : 1;
        const std::size_t room = op.shape.capacity + 1;
        op.shape.size = how < 32 ? op.shape.capacity + 1 + how % 8 : next_u32(in) % room;
        op.shape.fill = in.next();
        break;
    }
    case Kind::append_fd: {
        // The bytes the pipe holds (at most 6144: a pipe takes them all
        // before anyone reads), from where in the buffer, and the limit.
        const std::uint8_t how = in.next();
        op.from = how < 240 ? From::buffer : From::null; // null: a bad descriptor
        const std::uint8_t b = in.next();
        op.count = b < 128   ? b
                   : b < 224 ? 128 + ((std::uint32_t{in.next()} << 8 | in.next()) % 6017)
                             : 0;
        op.offset.raw = in.next();
        op.n = next_count(in);
        break;
    }
    case Kind::allocator:
        op.value = static_cast<std::int8_t>(in.next());
        break;
    case Kind::appendf: {
        // A character (0 too: a NUL inside the text) and a number of a width
        // from none to past a few growths.
        op.value = static_cast<std::int8_t>(in.next());
        const std::uint8_t b = in.next();
        op.count = b < 192 ? b : 192 + ((std::uint32_t{in.next()} << 8 | in.next()) % 5000);
        op.offset.raw = next_u32(in);
        break;
    }
    case Kind::get:
        op.a = next_position(in);
        break;
    case Kind::view:
        op.a = next_position(in);
        op.value = static_cast<std::int8_t>(in.next());
        break;
    default:
        break;
    }
    return op;
}

// A byte source over a buffer (the fuzz input); zeros once it is used up.
struct BufferSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t next() { return at < size ? data[at++] : 0; }
    bool done() const { return at >= size; }
};

// A byte source from a seeded generator (splitmix64), endless.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : state_(seed) {}
    std::uint8_t next() {
        if (left_ == 0) {
            word_ = mix();
            left_ = 8;
        }
        const auto b = static_cast<std::uint8_t>(word_);
        word_ >>= 8;
        --left_;
        return b;
    }

private:
    std::uint64_t mix() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
    std::uint64_t word_ = 0;
    int left_ = 0;
};

// The value of a position for a vector of `size` elements.
inline std::int32_t resolve(Position p, std::size_t size) {
    const std::size_t limit = std::min<std::size_t>(size, INT32_MAX);
    const auto clamp = [](std::size_t v) {
        return static_cast<std::int32_t>(std::min<std::size_t>(v, INT32_MAX));
    };
    switch (p.where) {
    case Where::inside:
        return limit == 0 ? 0 : static_cast<std::int32_t>(p.raw % limit);
    case Where::first:
        return 0;
    case Where::last:
        return clamp(size) - 1;
    case Where::at_size:
        return clamp(size);
    case Where::past_size:
        return size > INT32_MAX - 17 ? INT32_MAX : clamp(size + 1 + p.raw % 16);
    case Where::minus_one:
        return -1;
    case Where::negative:
        return -1 - static_cast<std::int32_t>(p.raw & 0x7fff) * 65536 -
               static_cast<std::int32_t>(p.raw % 16);
    case Where::int_min:
        return INT32_MIN;
    case Where::int_max:
        return INT32_MAX;
    case Where::any:
        return static_cast<std::int32_t>(p.raw);
    }
    return 0;
}

inline const char* kind_name(Kind kind) {
    static constexpr std::array<const char*, kind_count> names = {
        "create(null)",
        "create(from)",
        "hand-made record",
        "add_back",
        "append run",
        "erase(index)",
        "erase(start, end)",
        "clear",
        "destroy",
        "at",
        "front",
        "back",
        "begin",
        "end",
        "empty",
        "failing allocations",
        "append",
        "insert",
        "reserve",
        "resize",
        "shrink_to_fit",
        "get",
        "view",
        "reserve_exact",
        "spare and commit",
        "adopt",
        "detach",
        "append_fd",
        "allocator",
        "appendf",
        "write_fd",
        "append_terminated",
        "shrink_to",
        "truncate",
    };
    return names[static_cast<std::size_t>(kind)];
}

// The value of a count for a vector of `size` elements and `capacity` bytes:
// as a size (reserve, resize) or as a number of bytes to add (append, insert).
inline std::size_t resolve(Count c, std::size_t size, std::size_t capacity, bool adding) {
    const auto plus = [](std::size_t a, std::size_t b) {
        return a > SIZE_MAX - b ? SIZE_MAX : a + b;
    };
    switch (c.amount) {
    case Amount::literal:
        return c.value;
    case Amount::size_plus:
        return plus(size, c.value);
    case Amount::size_minus:
        return size - std::min(size, c.value);
    case Amount::capacity_plus:
        return plus(adding ? capacity - std::min(size, capacity) : capacity, c.value);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The harness.

struct Tally {
    std::uint64_t decoded = 0;  // operations of the language applied (a run is one)
    std::uint64_t checked = 0;  // operations applied to both and compared
    std::uint64_t skipped = 0;  // outside the contract, or not in the edition
    std::uint64_t growths = 0;  // calls that gave a vector a larger capacity
    std::uint64_t refusals = 0; // calls the library answered with a refusal code
    std::uint64_t refused = 0;  // operations whose every allocation failed
    std::size_t largest = 0;    // the most elements a vector really held
    // Per kind: calls checked, calls checked while every allocation failed,
    // and growths.
    std::array<std::uint64_t, kind_count> by_kind{};
    std::array<std::uint64_t, kind_count> by_kind_refused{};
    std::array<std::uint64_t, kind_count> by_kind_grown{};
};

template <class E> class Harness {
public:
    explicit Harness(model::Allocator alloc = {}) : alloc_(alloc) { use_standard_allocator(); }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;
    ~Harness() {
        for (Slot& s : slots_) {
            free_block(s.real.arr);
        }
        use_standard_allocator();
    }

    // Applies `op` to the library and the model. False once they disagree;
    // failure() says how, and nothing more is applied.
    bool apply(const Op& op) {
        if (!failure_.empty()) {
            return false;
        }
        ++step_;
        ++tally_.decoded;
        op_ = &op;
        if (op.kind == Kind::refuse) {
            refuse_next_ = true;
            return true;
        }
        // A pending refusal applies to the next operation of the library;
        // a hand-made record is the checks' own allocation.
        const bool refused = refuse_next_ && op.kind != Kind::make_record;
        if (refused) {
            refuse_next_ = false;
            ++tally_.refused;
        }
        alloc_.refuse = refused;
        const alloc_fault::Scope rules(allocation_rules(refused));
        refusing_ = refused;
        if (op.kind == Kind::append_run) {
            Op one = op;
            one.kind = Kind::add_back;
            for (std::uint32_t i = 0; i < op.count && failure_.empty(); ++i) {
                one.value = static_cast<std::int8_t>(op.value + static_cast<std::int8_t>(i));
                run_one(one);
            }
        } else {
            run_one(op);
        }
        alloc_.refuse = false;
        if (failure_.empty() && step_ % 4096 == 0) {
            for (unsigned i = 0; i < slot_count && failure_.empty(); ++i) {
                compare_storage(i, 0, SIZE_MAX);
            }
        }
        return failure_.empty();
    }

    const std::string& failure() const { return failure_; }
    const Tally& tally() const { return tally_; }
    model::Allocator& allocator() { return alloc_; }

private:
    struct Slot {
        Vec8_t real{nullptr, 0, 0};
        model::Vec model;
    };

    // Runs `op` and checks that the library attempted as many allocations as
    // the model decided on: none where nothing may allocate (a count of 0, a
    // refusal, room left), and one for a growth, never more.
    void run_one(const Op& op) {
        const std::uint64_t checked = tally_.checked;
        const std::uint64_t calls_before = alloc_fault::calls();
        alloc_.asked = 0;
        own_calls_ = 0;
        run(op);
        const std::uint64_t requests = alloc_fault::calls() - calls_before - own_calls_;
        if (!checker().errors().empty()) {
            fail("the allocator was handed a wrong size: " + checker().errors().front());
        }
        // A hand-made record's storage is the checks' own allocation.
        if (tally_.checked == checked || op.kind == Kind::make_record || !failure_.empty()) {
            return;
        }
        if (requests != alloc_.asked) {
            std::ostringstream out;
            out << "the call attempted " << requests << " allocations, the model " << alloc_.asked;
            fail(out.str());
        }
    }

    void run(const Op& op) {
        const unsigned n = op.slot;
        Slot& s = slots_[n];
        Vec8_t* real = op.null_vec ? nullptr : &s.real;
        model::Vec* mine = op.null_vec ? nullptr : &s.model;
        switch (op.kind) {
        case Kind::create:
        case Kind::create_from:
            run_create(op);
            return;
        case Kind::make_record:
            run_make_record(op);
            return;
        case Kind::add_back:
        case Kind::append_run:
            run_add_back(op, real, mine);
            break;
        case Kind::erase_one:
        case Kind::erase_range:
        case Kind::clear:
            if constexpr (E::removal) {
                run_removal(op, real, mine);
            } else {
                ++tally_.skipped;
                return;
            }
            break;
        case Kind::append:
        case Kind::reserve:
        case Kind::reserve_exact:
        case Kind::shrink_to_fit:
        case Kind::resize:
        case Kind::append_terminated:
        case Kind::shrink_to:
        case Kind::truncate:
            if constexpr (!E::editing) {
                if (op.kind == Kind::resize || op.kind == Kind::append_terminated ||
                    op.kind == Kind::shrink_to || op.kind == Kind::truncate) {
                    ++tally_.skipped;
                    return;
                }
            }
            run_bulk(op, real, mine);
            break;
        case Kind::insert:
            if constexpr (E::editing) {
                run_insert(op, real, mine);
            } else {
                ++tally_.skipped;
                return;
            }
            break;
        case Kind::get:
            run_get(op, real, mine);
            return;
        case Kind::view:
            run_view(op, real, mine);
            break;
        case Kind::destroy:
            compare_storage(n, 0, SIZE_MAX);
            model::destroy(mine);
            vec8::destroy(real);
            counted(op);
            break;
        case Kind::spare_commit:
            run_spare_commit(op, real, mine);
            break;
        case Kind::adopt:
            run_adopt(op);
            return;
        case Kind::detach:
            run_detach(op, real, mine);
            break;
        case Kind::append_fd:
        case Kind::appendf:
            if constexpr (E::reading) {
                if (op.kind == Kind::appendf) {
                    run_appendf(op, real, mine);
                } else {
                    run_append_fd(op, real, mine);
                }
            } else {
                ++tally_.skipped;
                return;
            }
            break;
        case Kind::allocator:
            run_allocator(op);
            return;
        case Kind::write_fd:
            run_write_fd(op, real, mine);
            return;
        default:
            run_accessor(op, real, mine);
            return;
        }
        if (!failure_.empty()) {
            return;
        }
        compare_fields(n);
        if (s.model.fields.size <= s.model.real()) {
            tally_.largest = std::max(tally_.largest, s.model.fields.size);
        }
        compare_storage(n, s.model.dirty_from, s.model.dirty_to);
        s.model.dirty_from = s.model.dirty_to = 0;
    }

    // One more call of `op`'s kind applied to both and compared.
    void counted(const Op& op) {
        ++tally_.checked;
        const auto k = static_cast<std::size_t>(op.kind);
        ++tally_.by_kind[k];
        if (refusing_) {
            ++tally_.by_kind_refused[k];
        }
    }

    // Checks an operation's result against the model's outcome; `before`
    // and `storage_before` are the caller's record as it was. Then reassigns
    // the caller's record, as callers of both editions must.
    void check_outcome(const Op& op, Vec8_t* real, const Vec8_t& got, const model::Fields& before,
                       const elem_t* storage_before, const model::Append& want) {
        if (real == nullptr) {
            expect_fields("result", got, model::Fields{});
            return;
        }
        expect_fields("caller's record", *real, want.caller);
        expect_fields("result", got, want.result);
        if (want.storage == model::Append::Storage::same && got.arr != real->arr) {
            fail("the result does not share the caller's storage");
        }
        if (want.storage == model::Append::Storage::fresh &&
            (got.arr == storage_before || real->arr != storage_before)) {
            fail("a new block was not handed back, or the caller's record changed");
        }
        if (want.result.capacity != before.capacity || want.result.storage != before.storage) {
            ++tally_.growths;
            ++tally_.by_kind_grown[static_cast<std::size_t>(op.kind)];
        }
        if (want.refused) {
            ++tally_.refusals;
        }
        *real = got;
    }

    // The source of an append or insert: the pointer handed to the library,
    // the model's view of it, and the count.
    struct Bytes {
        const elem_t* pointer = nullptr;
        model::Source source;
        std::size_t n = 0;
    };

    Bytes bytes_of(const Op& op, const Vec8_t* real, const model::Vec* mine) const {
        Bytes b;
        const model::Fields f = mine != nullptr ? mine->fields : model::Fields{};
        b.n = resolve(op.n, f.size, f.capacity, true);
        switch (op.from) {
        case From::buffer: {
            const std::size_t at = op.offset.raw % buffer_offsets;
            b.pointer = buffer().data() + at;
            b.source.from = model::Source::From::buffer;
            b.source.buffer = b.pointer;
            break;
        }
        case From::own: {
            // A run of the vector's own storage, inside its capacity and the
            // bytes really behind it.
            if (real == nullptr || real->arr == nullptr) {
                break; // no storage to point into: a null pointer
            }
            const std::size_t limit = std::min(f.capacity, mine->real());
            const std::int32_t at = resolve(op.offset, limit);
            const std::size_t offset =
                std::min<std::size_t>(limit, at < 0 ? 0 : static_cast<std::size_t>(at));
            if (!op.n.huge) {
                b.n = std::min(b.n, limit - offset);
            }
            b.pointer = real->arr + offset;
            b.source.from = model::Source::From::own;
            b.source.offset = offset;
            break;
        }
        case From::null:
            break;
        }
        return b;
    }

    // append, reserve, resize and shrink_to_fit: a record in, a record out.
    void run_bulk(const Op& op, Vec8_t* real, model::Vec* mine) {
        const model::Fields before = mine != nullptr ? mine->fields : model::Fields{};
        const elem_t* storage_before = real != nullptr ? real->arr : nullptr;
        std::optional<model::Append> want;
        Vec8_t got{};
        switch (op.kind) {
        case Kind::append: {
            const Bytes b = bytes_of(op, real, mine);
            want = model::append(edition_of<E>, mine, b.source, b.n, alloc_);
            if (want) {
                got = E::append(real, b.pointer, b.n);
            }
            break;
        }
        case Kind::reserve:
        case Kind::reserve_exact: {
            const std::size_t n = resolve(op.n, before.size, before.capacity, false);
            const bool exact = op.kind == Kind::reserve_exact;
            want = model::reserve(edition_of<E>, mine, n, alloc_, exact);
            if (want) {
                got = exact ? E::reserve_exact(real, n) : E::reserve(real, n);
            }
            break;
        }
        case Kind::resize:
            if constexpr (E::editing) {
                const std::size_t n = resolve(op.n, before.size, before.capacity, false);
                want = model::resize(mine, n, alloc_);
                if (want) {
                    got = E::resize(real, n);
                }
            }
            break;
        case Kind::append_terminated:
            if constexpr (E::editing) {
                const Bytes b = bytes_of(op, real, mine);
                want = model::append(edition_of<E>, mine, b.source, b.n, alloc_, true);
                if (want) {
                    got = E::append_terminated(real, b.pointer, b.n);
                }
            }
            break;
        case Kind::shrink_to:
        case Kind::truncate:
            if constexpr (E::editing) {
                const std::size_t n = resolve(op.n, before.size, before.capacity, false);
                if (op.kind == Kind::truncate) {
                    want = model::truncate(mine, n);
                    got = E::truncate(real, n);
                } else {
                    want = model::shrink_to(mine, n, alloc_);
                    if (want) {
                        got = E::shrink_to(real, n);
                    }
                }
            }
            break;
        default:
            want = model::shrink_to_fit(edition_of<E>, mine, alloc_);
            if (want) {
                got = E::shrink_to_fit(real);
            }
            break;
        }
        if (!want) {
            ++tally_.skipped;
            return;
        }
        counted(op);
        check_outcome(op, real, got, before, storage_before, *want);
    }

    void run_insert(const Op& op, Vec8_t* real, model::Vec* mine) requires(E::editing) {
        const model::Fields before = mine != nullptr ? mine->fields : model::Fields{};
        const auto index = static_cast<std::size_t>(resolve(op.a, before.size));
        const Bytes b = bytes_of(op, real, mine);
        const auto want = model::insert(mine, index, b.source, b.n, alloc_);
        if (!want) {
            ++tally_.skipped;
            return;
        }
        Vec8_t* const got = E::insert(real, index, b.pointer, b.n);
        counted(op);
        if (got != (*want ? real : nullptr)) {
            std::ostringstream out;
            out << "insert at " << index << " of " << b.n << " bytes "
                << (*want ? "was refused" : "was accepted");
            fail(out.str());
        }
        if (!*want || b.n == 0) {
            ++tally_.refusals;
        } else if (mine->fields.capacity != before.capacity ||
                   mine->fields.storage != before.storage) {
            ++tally_.growths;
            ++tally_.by_kind_grown[static_cast<std::size_t>(op.kind)];
        }
    }

    void run_get(const Op& op, const Vec8_t* real, const model::Vec* mine) {
        const std::size_t size = mine != nullptr ? mine->fields.size : 0;
        // A negative position stands for an index near SIZE_MAX.
        const auto index = static_cast<std::size_t>(std::int64_t{resolve(op.a, size)});
        const model::Lookup want = model::get(mine, index);
        if (want.outside) {
            ++tally_.skipped;
            return;
        }
        const std::optional<elem_t> got = vec8::get(real, index);
        counted(op);
        if (got.has_value() != want.found || (got && *got != want.value)) {
            std::ostringstream out;
            out << "get(" << index << ") gave " << (got ? std::to_string(*got) : "nothing")
                << ", the model " << (want.found ? std::to_string(want.value) : "nothing");
            fail(out.str());
        }
    }

    // The read-only view must show the held bytes; then one byte is written
    // through the writable view.
    void run_view(const Op& op, Vec8_t* real, model::Vec* mine) {
        const std::size_t length = model::view_length(mine);
        if (mine != nullptr && length > mine->real()) {
            ++tally_.skipped;
            return;
        }
        const std::span<const elem_t> seen = vec8::view(static_cast<const Vec8_t*>(real));
        counted(op);
        if (seen.size() != length || (length > 0 && seen.data() != real->arr)) {
            std::ostringstream out;
            out << "the view holds " << seen.size() << " bytes, the model says " << length;
            fail(out.str());
            return;
        }
        for (std::size_t i = 0; i < length; ++i) {
            if (mine->known[i] != 0 && seen[i] != mine->bytes[i]) {
                std::ostringstream out;
                out << "the view's byte " << i << " is " << int{seen[i]} << ", the model says "
                    << int{mine->bytes[i]};
                fail(out.str());
                return;
            }
        }
        const std::span<elem_t> writable = vec8::view(real);
        if (writable.size() != length || writable.data() != seen.data()) {
            fail("the writable view differs from the read-only one");
            return;
        }
        if (length > 0) {
            const std::int32_t at = resolve(op.a, length);
            const std::size_t i = at < 0 ? 0 : std::min<std::size_t>(length - 1, at);
            writable[i] = op.value;
            mine->store(i, op.value);
        }
    }

    void run_create(const Op& op) {
        Slot& s = slots_[op.slot];
        const bool from_other = op.kind == Kind::create_from && !op.null_vec;
        const Vec8_t* from_real = from_other ? &slots_[op.other].real : nullptr;
        const model::Vec* from_model = from_other ? &slots_[op.other].model : nullptr;
        auto want = model::create(edition_of<E>, from_model, alloc_);
        if (!want) {
            ++tally_.skipped;
            return;
        }
        const Vec8_t got = E::create(from_real);
        counted(op);
        free_block(s.real.arr);
        s.real = got;
        s.model = std::move(*want);
        compare_fields(op.slot);
        compare_storage(op.slot, 0, SIZE_MAX);
        s.model.dirty_from = s.model.dirty_to = 0;
    }

    void run_make_record(const Op& op) {
        Slot& s = slots_[op.slot];
        free_block(s.real.arr);
        const Shape& shape = op.shape;
        model::Vec vec;
        vec.fields = model::Fields{shape.storage > 0, shape.size, shape.capacity};
        Vec8_t real{nullptr, shape.size, shape.capacity};
        if (shape.storage > 0) {
            real.arr = static_cast<elem_t*>(std::calloc(shape.storage, 1));
            if (real.arr == nullptr) {
                fail("could not allocate a hand-made record's storage");
                return;
            }
            // Its capacity need not tell its size: the checking allocator
            // must not take it for a block of its own.
            checker().forget(real.arr);
            vec.take_zeroed(shape.storage);
            for (std::uint32_t i = 0; i < shape.storage; ++i) {
                const auto byte = static_cast<std::int8_t>(shape.fill + i * 37U);
                vec.bytes[i] = byte;
                real.arr[i] = byte;
            }
        }
        vec.dirty_from = vec.dirty_to = 0;
        s.real = real;
        s.model = std::move(vec);
        counted(op);
    }

    // The spare room must be the model's; bytes are written into it (as much
    // of the count as fits), then the count is committed.
    void run_spare_commit(const Op& op, Vec8_t* real, model::Vec* mine) {
        const auto room = model::spare(mine);
        if (!room) {
            ++tally_.skipped;
            return;
        }
        const model::Fields before = mine != nullptr ? mine->fields : model::Fields{};
        std::size_t count = SIZE_MAX;
        elem_t* const first = vec8_spare(real, &count);
        const std::span<elem_t> span = vec8::spare(real);
        counted(op);
        if (count != *room || first != (*room == 0 ? nullptr : real->arr + real->size) ||
            span.data() != first || span.size() != count) {
            std::ostringstream out;
            out << "spare gave " << count << " bytes, the model " << *room;
            fail(out.str());
            return;
        }
        const std::size_t k = resolve(op.n, before.size, before.capacity, true);
        for (std::size_t i = 0; i < std::min(k, count); ++i) {
            const auto byte = static_cast<elem_t>(op.value + static_cast<elem_t>(i));
            span[i] = byte;
            mine->store(before.size + i, byte);
        }
        const bool want = model::commit(mine, k);
        const bool got = op.slot % 2 == 0 ? vec8::commit(real, k) : vec8_commit(real, k) == 0;
        if (got != want) {
            fail(want ? "commit refused a count that fits"
                      : "commit accepted a count past the room");
        }
        if (!want) {
            ++tally_.refusals;
        }
    }

    // A fresh block from the current allocator, adopted into the slot (or
    // refused, and released again).
    void run_adopt(const Op& op) {
        Slot& s = slots_[op.slot];
        free_block(s.real.arr);
        s.real = Vec8_t{nullptr, 0, 0};
        s.model = model::Vec{};
        const Shape& shape = op.shape;
        const vec8_allocator* const hook = vec8_get_allocator();
        void* block = nullptr;
        std::vector<std::int8_t> bytes(shape.capacity);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::int8_t>(shape.fill + i * 41U);
        }
        // The block is the checks' own allocation; adopt itself makes none.
        if (shape.storage != 0) {
            const std::uint64_t before = alloc_fault::calls();
            block = hook->allocate(shape.capacity, hook->context);
            own_calls_ += alloc_fault::calls() - before;
            if (block != nullptr && shape.capacity > 0) {
                std::memcpy(block, bytes.data(), shape.capacity);
            }
        }
        model::Vec want = model::adopt(block != nullptr, bytes.data(), shape.size, shape.capacity);
        const Vec8_t got = op.slot % 2 == 0 ? vec8::adopt(block, shape.size, shape.capacity)
                                            : vec8_adopt(block, shape.size, shape.capacity);
        counted(op);
        if (got.arr == nullptr && block != nullptr) {
            ++tally_.refusals;
            hook->release(block, shape.capacity, hook->context);
        } else if (got.arr != block) {
            fail("adopt did not take the block over");
        }
        s.real = got;
        s.model = std::move(want);
        compare_fields(op.slot);
        compare_storage(op.slot, 0, SIZE_MAX);
        s.model.dirty_from = s.model.dirty_to = 0;
    }

    // The storage handed over must be the vector's, with the model's bytes;
    // it is then released as its new owner would.
    void run_detach(const Op& op, Vec8_t* real, model::Vec* mine) {
        compare_storage(op.slot, 0, SIZE_MAX);
        const Vec8_t before = real != nullptr ? *real : Vec8_t{nullptr, 0, 0};
        const bool had = model::detach(mine);
        void* const got = op.slot % 2 == 0 ? vec8::detach(real) : vec8_detach(real);
        counted(op);
        if (got != before.arr || had != (got != nullptr)) {
            fail("detach did not hand over the vector's storage");
            return;
        }
        if (got != nullptr) {
            const vec8_allocator* const hook = vec8_get_allocator();
            hook->release(got, before.capacity, hook->context);
        }
    }

    // A pipe holding known bytes of the buffer (or a descriptor whose reads
    // fail) read into the vector.
    void run_append_fd(const Op& op, Vec8_t* real, model::Vec* mine) requires(E::reading) {
        const model::Fields before = mine != nullptr ? mine->fields : model::Fields{};
        const std::size_t limit = resolve(op.n, before.size, before.capacity, true);
        const std::size_t length = op.count;
        const elem_t* const data = buffer().data() + op.offset.raw % buffer_offsets;
        const bool bad = op.from == From::null;
        const auto want = model::append_fd(mine, data, length, bad, limit, alloc_);
        if (!want) {
            ++tally_.skipped;
            return;
        }
        int ends[2] = {-1, -1};
        if (!bad) {
            if (pipe(ends) != 0 ||
                (length > 0 && write(ends[1], data, length) != static_cast<ssize_t>(length))) {
                fail("could not fill a pipe");
                return;
            }
            close(ends[1]);
        }
        errno = 0;
        const std::ptrdiff_t got = E::append_fd(real, ends[0], limit);
        const int error = errno;
        if (!bad) {
            close(ends[0]);
        }
        counted(op);
        if (got != want->result || (got < 0 && error != want->error)) {
            std::ostringstream out;
            out << "append_fd of " << length << " bytes, limit " << limit << ", gave " << got
                << " (errno " << error << "), the model " << want->result << " (errno "
                << want->error << ")";
            fail(out.str());
            return;
        }
        if (got < 0) {
            ++tally_.refusals;
        }
        if (mine != nullptr &&
            (mine->fields.capacity != before.capacity || mine->fields.storage != before.storage)) {
            ++tally_.growths;
            ++tally_.by_kind_grown[static_cast<std::size_t>(op.kind)];
        }
    }

    // appendf of a character and a zero-padded number, in place.
    void run_appendf(const Op& op, Vec8_t* real, model::Vec* mine) requires(E::reading) {
        const model::Fields before = mine != nullptr ? mine->fields : model::Fields{};
        const int width = static_cast<int>(op.count);
        const auto c = static_cast<unsigned char>(op.value);
        const unsigned number = op.offset.raw;
        // Room for the character, the widest number and the NUL.
        std::vector<char> formatted(op.count + 16);
        const int length =
            std::snprintf(formatted.data(), formatted.size(), "%c%0*u", c, width, number);
        const std::vector<std::int8_t> text(formatted.begin(), formatted.begin() + length);
        const auto want = model::appendf(mine, text, alloc_);
        if (!want) {
            ++tally_.skipped;
            return;
        }
        errno = 0;
        const std::ptrdiff_t got = E::appendf(real, "%c%0*u", c, width, number);
        const int error = errno;
        counted(op);
        if (got != want->result || (got < 0 && error != want->error)) {
            std::ostringstream out;
            out << "appendf of " << text.size() << " bytes gave " << got << " (errno " << error
                << "), the model " << want->result << " (errno " << want->error << ")";
            fail(out.str());
            return;
        }
        if (got < 0) {
            ++tally_.refusals;
        }
        if (mine != nullptr &&
            (mine->fields.capacity != before.capacity || mine->fields.storage != before.storage)) {
            ++tally_.growths;
            ++tally_.by_kind_grown[static_cast<std::size_t>(op.kind)];
        }
    }

    // write_fd into a temporary file, whose bytes are read back and compared
    // with the model's wherever it knows them.
    void run_write_fd(const Op& op, const Vec8_t* real, const model::Vec* mine) {
        const auto want = model::write_fd(mine);
        if (!want) {
            ++tally_.skipped;
            return;
        }
        const int fd = scratch_fd();
        if (fd < 0 || ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0) {
            fail("could not prepare a scratch file");
            return;
        }
        errno = 0;
        const std::ptrdiff_t got = vec8::write_fd(real, fd);
        const int error = errno;
        counted(op);
        if (got != want->result || (got < 0 && error != want->error)) {
            std::ostringstream out;
            out << "write_fd gave " << got << " (errno " << error << "), the model " << want->result
                << " (errno " << want->error << ")";
            fail(out.str());
            return;
        }
        if (got <= 0) {
            return;
        }
        std::vector<std::int8_t> back(static_cast<std::size_t>(got));
        if (pread(fd, back.data(), back.size(), 0) != got) {
            fail("write_fd: the file does not hold the bytes written");
            return;
        }
        for (std::size_t i = 0; i < back.size(); ++i) {
            if (mine->known[i] != 0 && back[i] != mine->bytes[i]) {
                std::ostringstream out;
                out << "write_fd wrote " << int{back[i]} << " at " << i << ", the model holds "
                    << int{mine->bytes[i]};
                fail(out.str());
                return;
            }
        }
    }

    // A temporary file of the harness's own, opened once, removed at exit.
    static int scratch_fd() {
        static std::FILE* const file = std::tmpfile();
        return file != nullptr ? fileno(file) : -1;
    }

    // One of: the C library's allocator, or the checking allocator with
    // every call, without allocate_zeroed, without reallocate, or without
    // both (the library then zeroes, copies and releases itself).
    void run_allocator(const Op& op) {
        const unsigned choice = static_cast<std::uint8_t>(op.value) % 5;
        counted(op);
        if (choice == 0) {
            use_standard_allocator();
            return;
        }
        checker().set_calls(choice != 2 && choice != 4, choice < 3);
        checker().install();
        alloc_.copies_capacity = choice >= 3;
    }

    // The checking allocator the checks install now and then: it takes no
    // block it did not hand out for an error, since blocks of the C
    // library's allocator and hand-made ones come its way too.
    static test_support::CheckingAllocator& checker() {
        static test_support::CheckingAllocator one({.strict = false});
        return one;
    }

    // The C library's allocator again; the checking one forgets its blocks,
    // which are released by other means from now on.
    void use_standard_allocator() {
        vec8_set_allocator(nullptr);
        checker().forget_all();
        alloc_.copies_capacity = false;
    }

    // Frees a block of the checks' own (every allocator in use is malloc's).
    static void free_block(void* block) {
        checker().forget(block);
        std::free(block);
    }

    void run_add_back(const Op& op, Vec8_t* real, model::Vec* mine) {
        const model::Fields before = mine != nullptr ? mine->fields : model::Fields{};
        const auto want = model::add_back(edition_of<E>, mine, op.value, alloc_);
        if (!want) {
            ++tally_.skipped;
            return;
        }
        const elem_t* storage_before = real != nullptr ? real->arr : nullptr;
        const Vec8_t got = E::add_back(real, op.value);
        counted(op);
        check_outcome(op, real, got, before, storage_before, *want);
    }

    void run_removal(const Op& op, Vec8_t* real, model::Vec* mine) requires(E::removal) {
        const std::size_t size = mine != nullptr ? mine->fields.size : 0;
        if (op.kind == Kind::clear) {
            const auto want = model::clear(mine);
            if (!want) {
                ++tally_.skipped;
                return;
            }
            const Vec8_t got = E::clear(real);
            counted(op);
            expect_fields("result", got, *want);
            if (real != nullptr && got.arr != real->arr) {
                fail("clear's result does not share the vector's storage");
            }
            return;
        }
        std::optional<bool> want;
        Vec8_t* got = nullptr;
        if (op.kind == Kind::erase_one) {
            const auto index = static_cast<std::size_t>(resolve(op.a, size));
            want = model::erase(mine, index);
            if (want) {
                got = E::erase(real, index);
            }
        } else {
            std::int32_t start = resolve(op.a, size);
            std::int32_t end = 0;
            if (op.span) {
                const auto held = static_cast<std::int64_t>(std::min<std::size_t>(size, INT32_MAX));
                const std::int64_t rest = held - start;
                const std::int64_t last =
                    rest > 0 ? start + 1 + op.b.raw % rest : std::int64_t{start} + 1;
                end = static_cast<std::int32_t>(std::min<std::int64_t>(last, INT32_MAX));
            } else {
                end = resolve(op.b, size);
            }
            const auto first = static_cast<std::size_t>(start);
            const auto last = static_cast<std::size_t>(end);
            want = model::erase(mine, first, last);
            if (want) {
                got = E::erase(real, first, last);
            }
        }
        if (!want) {
            ++tally_.skipped;
            return;
        }
        counted(op);
        if (!*want) {
            ++tally_.refusals;
        }
        if (got != (*want ? real : nullptr)) {
            fail(*want ? "erase refused a valid removal" : "erase accepted an invalid removal");
        }
    }

    void run_accessor(const Op& op, const Vec8_t* real, const model::Vec* mine) {
        const std::size_t size = mine != nullptr ? mine->fields.size : 0;
        std::optional<std::int32_t> want;
        std::int32_t got = 0;
        std::int32_t index = 0;
        const auto element = [](std::optional<std::int8_t> v) -> std::optional<std::int32_t> {
            if (v) {
                return *v;
            }
            return std::nullopt;
        };
        switch (op.kind) {
        case Kind::at:
            index = resolve(op.a, size);
            want = element(model::at(mine, index));
            if (want) {
                got = vec8::at(real, index);
            }
            break;
        case Kind::front:
            want = element(model::front(mine));
            if (want) {
                got = vec8::front(real);
            }
            break;
        case Kind::back:
            want = element(model::back(mine));
            if (want) {
                got = vec8::back(real);
            }
            break;
        case Kind::begin:
            want = model::begin(mine);
            got = vec8::begin(real);
            break;
        case Kind::end:
            want = model::end(mine);
            got = vec8::end(real);
            break;
        default:
            want = model::empty(mine);
            got = vec8::empty(real);
            break;
        }
        if (!want) {
            ++tally_.skipped;
            return;
        }
        counted(op);
        if (got != *want) {
            std::ostringstream out;
            out << kind_name(op.kind) << " gave " << got << ", the model " << *want;
            if (op.kind == Kind::at) {
                out << " (index " << index << ")";
            }
            fail(out.str());
        }
    }

    static std::string show(model::Fields f) {
        std::ostringstream out;
        out << "{arr " << (f.storage ? "set" : "null") << ", size " << f.size << ", capacity "
            << f.capacity << "}";
        return out.str();
    }

    void expect_fields(const char* what, const Vec8_t& got, model::Fields want) {
        const model::Fields seen{got.arr != nullptr, got.size, got.capacity};
        if (seen != want && failure_.empty()) {
            fail(std::string(what) + " is " + show(seen) + ", the model says " + show(want));
        }
    }

    void compare_fields(unsigned n) {
        expect_fields("the vector", slots_[n].real, slots_[n].model.fields);
    }

    // Compares the known bytes of positions [from, to) of slot n.
    void compare_storage(unsigned n, std::size_t from, std::size_t to) {
        const Slot& s = slots_[n];
        if (!failure_.empty() || !s.model.fields.storage || s.real.arr == nullptr) {
            return;
        }
        to = std::min(to, s.model.real());
        const elem_t* bytes = s.real.arr;
        unsigned char differ = 0;
        for (std::size_t i = from; i < to; ++i) {
            differ |= static_cast<unsigned char>(s.model.known[i] & (bytes[i] != s.model.bytes[i]));
        }
        if (differ == 0) {
            return;
        }
        for (std::size_t i = from; i < to; ++i) {
            if (s.model.known[i] != 0 && bytes[i] != s.model.bytes[i]) {
                std::ostringstream out;
                out << "byte " << i << " is " << int{bytes[i]} << ", the model says "
                    << int{s.model.bytes[i]};
                fail(out.str());
                return;
            }
        }
    }

    void fail(const std::string& what) {
        if (!failure_.empty()) {
            return;
        }
        std::ostringstream out;
        out << E::name << " edition, operation " << step_ << " (" << kind_name(op_->kind)
            << " on vector " << op_->slot << (op_->null_vec ? " by a null address" : "")
            << "): " << what << "; the vector: " << show(slots_[op_->slot].model.fields);
        failure_ = out.str();
    }

    model::Allocator alloc_;
    std::array<Slot, slot_count> slots_{};
    std::string failure_;
    std::uint64_t step_ = 0;
    const Op* op_ = nullptr;
    bool refuse_next_ = false;
    // Allocation calls the checks made themselves during an operation.
    std::uint64_t own_calls_ = 0;
    bool refusing_ = false;
    Tally tally_;
    // The bytes appends take from outside the vectors: enough for any
    // request the model allows, at any of the offsets used. Made once: the
    // fuzz target makes two harnesses per input.
    static constexpr std::size_t buffer_offsets = 251;
    static const std::vector<elem_t>& buffer() {
        static const std::vector<elem_t> bytes = [] {
            std::vector<elem_t> b(model::Allocator::largest + buffer_offsets);
            for (std::size_t i = 0; i < b.size(); ++i) {
                b[i] = static_cast<elem_t>(i * 131U + (i >> 8));
            }
            return b;
        }();
        return bytes;
    }
};

} // namespace vec8::differential

#endif // VEC8_TESTS_RELIABILITY_DIFFERENTIAL_HPP
