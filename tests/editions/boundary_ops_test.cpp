// SPDX-License-Identifier: MIT
// The operations at the library's boundary: blocks taken over and handed back
// (adopt, detach), bytes a producer writes into the room after the elements
// (spare, commit), an exact capacity (reserve_exact) and a file descriptor
// read into a vector (append_fd).
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <vec8/buffer.hpp>
#include <vec8/copying.hpp>
#include <vec8/inplace.hpp>
#include <vec8/vec8.h>

#include "checking_allocator.hpp"
#include "test_support.hpp"

namespace {

namespace inplace = vec8::inplace;
namespace copying = vec8::copying;
using vec8::elem_t;
using vec8::Vec8_t;
using vec8::test_support::CheckingAllocator;
using vec8::test_support::counting;
using vec8::test_support::hand_made;
using vec8::test_support::holds_counting_bytes;
using vec8::test_support::Snapshot;
using vec8::test_support::zero_between;

const std::vector<elem_t> many = counting(200000);

bool same_fields(const Vec8_t& vec, const elem_t* arr, std::size_t size, std::size_t capacity) {
    return vec.arr == arr && vec.size == size && vec.capacity == capacity;
}

// ---- adopt and detach -------------------------------------------------------

TEST(Adopt, RefusesNullBlockAndSizeAboveCapacity) {
    void* const block = std::malloc(16);
    struct Case {
        const char* what;
        void* block;
        std::size_t size, capacity;
    } const cases[] = {
        {"null block", nullptr, 0, 0},
        {"null block with fields", nullptr, 5, 16},
        {"size above capacity", block, 17, 16},
        {"size SIZE_MAX", block, SIZE_MAX, 0},
    };
    for (const Case& c : cases) {
        const Vec8_t vec = vec8_adopt(c.block, c.size, c.capacity);
        EXPECT_TRUE(same_fields(vec, nullptr, 0, 0)) << c.what;
        EXPECT_TRUE(same_fields(vec8::adopt(c.block, c.size, c.capacity), nullptr, 0, 0)) << c.what;
    }
    std::free(block); // not taken over
}

// An adopted block is the vector's storage: its bytes are the elements, and
// each edition grows it from the adopted capacity.
TEST(Adopt, AdoptedBlockIsGrownFromItsCapacity) {
    struct Case {
        const char* what;
        std::size_t size, capacity;
        std::size_t inplace_after, copying_after; // capacity after one more byte
    } const cases[] = {
        {"room left", 3, 16, 16, 16},
        {"full", 16, 16, 32, 32},
        {"full, off both sequences", 100, 100, 200, 200},
        {"capacity 0", 0, 0, 1024, 4},
        {"full below 4", 3, 3, 6, 4},
    };
    for (const Case& c : cases) {
        for (const bool in_place : {true, false}) {
            const std::string what = std::string(c.what) + (in_place ? ", in place" : ", copying");
            void* const block = std::malloc(c.capacity == 0 ? 1 : c.capacity);
            ASSERT_NE(block, nullptr);
            std::memcpy(block, many.data(), c.capacity);
            Vec8_t vec = vec8_adopt(block, c.size, c.capacity);
            ASSERT_TRUE(same_fields(vec, static_cast<elem_t*>(block), c.size, c.capacity)) << what;
            if (in_place) {
                (void)inplace::add_back(&vec, static_cast<elem_t>(c.size % 256));
                EXPECT_EQ(vec.capacity, c.inplace_after) << what;
                (void)inplace::append(&vec, many.data() + vec.size, 5000);
            } else {
                vec = copying::add_back(&vec, static_cast<elem_t>(c.size % 256));
                EXPECT_EQ(vec.capacity, c.copying_after) << what;
                vec = copying::append(&vec, many.data() + vec.size, 5000);
            }
            EXPECT_EQ(vec.size, c.size + 5001) << what;
            EXPECT_TRUE(holds_counting_bytes(vec, vec.size)) << what;
            vec8_destroy(&vec);
        }
    }
}

TEST(Detach, HandsOverTheStorageAndEmptiesTheRecord) {
    Vec8_t vec = inplace::create(nullptr);
    (void)inplace::append(&vec, many.data(), 3000);
    elem_t* const arr = vec.arr;
    void* const out = vec8_detach(&vec);
    EXPECT_EQ(out, arr);
    EXPECT_TRUE(same_fields(vec, nullptr, 0, 0));
    EXPECT_EQ(std::memcmp(out, many.data(), 3000), 0);
    std::free(out);     // the default allocator's release
    vec8_destroy(&vec); // nothing left to release

    // A copying vector after a growth: the storage its latest record names.
    Vec8_t copied = copying::create(nullptr);
    copied = copying::append(&copied, many.data(), 9);
    void* const moved = vec8::detach(&copied);
    EXPECT_NE(moved, nullptr);
    EXPECT_TRUE(same_fields(copied, nullptr, 0, 0));
    std::free(moved);

    // Without storage, and without a vector.
    Vec8_t none{nullptr, 5, 10};
    EXPECT_EQ(vec8_detach(&none), nullptr);
    EXPECT_TRUE(same_fields(none, nullptr, 0, 0));
    EXPECT_EQ(vec8_detach(nullptr), nullptr);
}

// A block passed in and out twice: adopted, grown, detached, adopted by an
// owner, released by it.
TEST(Detach, RoundTripThroughAnOwner) {
    void* block = std::malloc(64);
    std::memcpy(block, many.data(), 64);
    Vec8_t vec = vec8_adopt(block, 64, 64);
    (void)inplace::append(&vec, many.data() + 64, 64);
    EXPECT_EQ(vec.capacity, 128U);
    const std::size_t size = vec.size;
    block = vec8_detach(&vec);
    vec8::inplace::buffer owner{vec8::adopt(block, size, 128)};
    EXPECT_EQ(owner.size(), 128U);
    EXPECT_TRUE(owner.push_back(0));
    EXPECT_EQ(owner.capacity(), 256U);
    EXPECT_EQ(owner.get(127), std::optional<elem_t>(127));
}

// ---- spare and commit -------------------------------------------------------

// The room after the elements, for each kind of record: its start and length,
// NULL and 0 where there is none; commit accepts up to the room, no more.
TEST(Spare, RoomOfEachKindOfRecord) {
    struct Case {
        const char* what;
        bool storage;
        std::size_t size, capacity;
        std::size_t room;
    } const cases[] = {
        {"room left", true, 3, 16, 13},
        {"empty", true, 0, 16, 16},
        {"full", true, 16, 16, 0},
        {"size above capacity", true, 40, 16, 0},
        {"no storage", false, 0, 16, 0},
        {"capacity 0", true, 0, 0, 0},
        {"no storage, capacity 0", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Vec8_t vec = c.storage ? hand_made(c.size, c.capacity == 0 ? 1 : 16) : Vec8_t{};
        vec.size = c.size;
        vec.capacity = c.capacity;
        std::size_t count = 99;
        elem_t* const first = vec8_spare(&vec, &count);
        EXPECT_EQ(count, c.room) << c.what;
        EXPECT_EQ(first, c.room == 0 ? nullptr : vec.arr + c.size) << c.what;
        EXPECT_EQ(vec8_spare(&vec, nullptr), first) << c.what;
        const std::span<elem_t> span = vec8::spare(&vec);
        EXPECT_EQ(span.data(), first) << c.what;
        EXPECT_EQ(span.size(), c.room) << c.what;

        const Vec8_t before = vec;
        EXPECT_EQ(vec8_commit(&vec, c.room + 1), -1) << c.what;
        EXPECT_FALSE(vec8::commit(&vec, SIZE_MAX)) << c.what;
        EXPECT_TRUE(same_fields(vec, before.arr, before.size, before.capacity)) << c.what;
        EXPECT_EQ(vec8_commit(&vec, 0), 0) << c.what;
        EXPECT_TRUE(vec8::commit(&vec, c.room)) << c.what;
        EXPECT_EQ(vec.size, c.size + c.room) << c.what;
        std::free(vec.arr);
    }
    std::size_t count = 99;
    EXPECT_EQ(vec8_spare(nullptr, &count), nullptr);
    EXPECT_EQ(count, 0U);
    EXPECT_TRUE(vec8::spare(nullptr).empty());
    EXPECT_EQ(vec8_commit(nullptr, 0), -1);
    EXPECT_FALSE(vec8::commit(nullptr, 0));
}

// A producer's loop: make room, write into it, commit what was written. The
// bytes written become the elements; nothing else changes.
TEST(Spare, ProducerFillsAndCommits) {
    Vec8_t vec = inplace::create(nullptr);
    std::size_t written = 0;
    while (written < 10000) {
        (void)inplace::reserve(&vec, vec.size + 700);
        std::size_t room = 0;
        elem_t* const into = vec8_spare(&vec, &room);
        ASSERT_GE(room, 700U);
        std::memcpy(into, many.data() + written, 700);
        ASSERT_EQ(vec8_commit(&vec, 700), 0);
        written += 700;
    }
    EXPECT_EQ(vec.size, written);
    EXPECT_EQ(vec.capacity, 16384U);
    EXPECT_TRUE(holds_counting_bytes(vec, written));
    vec8_destroy(&vec);

    // The copying edition shares them; its record stays where it is.
    Vec8_t copied = copying::create(nullptr);
    const std::span<elem_t> room = vec8::spare(&copied);
    ASSERT_EQ(room.size(), 4U);
    std::memcpy(room.data(), many.data(), 3);
    EXPECT_TRUE(vec8::commit(&copied, 3));
    EXPECT_EQ(copied.size, 3U);
    EXPECT_TRUE(holds_counting_bytes(copied, 3));
    vec8_destroy(&copied);
}

template <class Buffer> void buffer_spare_and_commit() {
    Buffer buf;
    EXPECT_TRUE(buf.spare().empty()); // no storage yet
    EXPECT_TRUE(buf.commit(0));
    EXPECT_FALSE(buf.commit(1));
    ASSERT_TRUE(buf.reserve(10));
    const std::span<elem_t> room = buf.spare();
    ASSERT_EQ(room.size(), buf.capacity());
    std::memcpy(room.data(), many.data(), 10);
    EXPECT_FALSE(buf.commit(buf.capacity() + 1));
    EXPECT_EQ(buf.size(), 0U);
    EXPECT_TRUE(buf.commit(10));
    EXPECT_EQ(buf.size(), 10U);
    EXPECT_EQ(buf.get(9), std::optional<elem_t>(9));
    EXPECT_EQ(buf.spare().size(), buf.capacity() - 10);
}

TEST(Spare, BufferMembers) {
    buffer_spare_and_commit<vec8::inplace::buffer>();
    buffer_spare_and_commit<vec8::copying::buffer>();
}

// ---- reserve_exact ----------------------------------------------------------

// One edition's reserve_exact, behind one signature.
struct Exact {
    const char* name;
    Vec8_t (*create)();
    Vec8_t (*reserve_exact)(Vec8_t*, std::size_t);
    Vec8_t (*append)(Vec8_t*, const elem_t*, std::size_t);
    bool zeroes; // the bytes a growth adds read 0 (a new block)
};

const Exact editions[] = {
    {"in place", [] { return inplace::create(nullptr); },
     [](Vec8_t* v, std::size_t n) { return vec8_inplace_reserve_exact(v, n); },
     [](Vec8_t* v, const elem_t* b, std::size_t n) { return inplace::append(v, b, n); }, false},
    {"copying", [] { return copying::create(nullptr); },
     [](Vec8_t* v, std::size_t n) { return vec8_copying_reserve_exact(v, n); },
     [](Vec8_t* v, const elem_t* b, std::size_t n) { return copying::append(v, b, n); }, true},
};

// On a vector of 10 counting bytes: the capacity afterwards, the elements
// kept, and whether storage moved where nothing was to change.
TEST(ReserveExact, CapacityBecomesExactlyN) {
    for (const Exact& e : editions) {
        const std::size_t first = e.zeroes ? 4 : 1024; // the edition's first capacity
        struct Case {
            const char* what;
            std::size_t n;
            std::size_t capacity; // 0: the first capacity, unchanged
        } const cases[] = {
            {"n = 0", 0, 0},
            {"below the capacity", first / 2, 0},
            {"at the capacity", first, 0},
            {"one more", first + 1, first + 1},
            {"off the sequence", 3 * first + 7, 3 * first + 7},
            {"far above", 100000, 100000},
        };
        for (const Case& c : cases) {
            Vec8_t vec = e.create();
            vec = e.append(&vec, many.data(), 3);
            const Vec8_t before = vec;
            const Vec8_t got = e.reserve_exact(&vec, c.n);
            const std::string what = std::string(e.name) + ", " + c.what;
            if (c.capacity == 0) {
                EXPECT_TRUE(same_fields(got, before.arr, 3, first)) << what;
            } else {
                EXPECT_EQ(got.capacity, c.capacity) << what;
                EXPECT_EQ(got.size, 3U) << what;
                EXPECT_TRUE(holds_counting_bytes(got, 3)) << what;
                if (e.zeroes) {
                    EXPECT_TRUE(zero_between(got, 3, got.capacity)) << what;
                }
            }
            vec = got;
            vec8_destroy(&vec);
        }
    }
}

// Later growths double from the exact capacity, as every growth doubles from
// the capacity it finds; a copying capacity below 4 starts over at 4.
TEST(ReserveExact, LaterGrowthsDoubleFromIt) {
    struct Case {
        const char* what;
        const Exact& edition;
        std::size_t exact, appended, after;
    } const cases[] = {
        {"in place, 1500 then 1501 bytes", editions[0], 1500, 1501, 3000},
        {"in place, 5 then 11 bytes", editions[0], 5, 11, 20},
        {"copying, 5 then 6 bytes", editions[1], 5, 6, 10},
        {"copying, 3 then 4 bytes", editions[1], 3, 4, 4},
        {"copying, 3 then 9 bytes", editions[1], 3, 9, 16},
    };
    for (const Case& c : cases) {
        Vec8_t vec{nullptr, 0, 0};
        vec = c.edition.reserve_exact(&vec, c.exact);
        ASSERT_NE(vec.arr, nullptr) << c.what;
        EXPECT_EQ(vec.capacity, c.exact) << c.what;
        EXPECT_TRUE(zero_between(vec, 0, c.exact)) << c.what; // fresh storage
        vec = c.edition.append(&vec, many.data(), c.appended);
        EXPECT_EQ(vec.capacity, c.after) << c.what;
        EXPECT_TRUE(holds_counting_bytes(vec, c.appended)) << c.what;
        vec8_destroy(&vec);
    }
}

// A record without storage obtains storage of its capacity, or of n when that
// is more.
TEST(ReserveExact, RecordWithoutStorage) {
    for (const Exact& e : editions) {
        for (const auto& [n, capacity] :
             {std::pair<std::size_t, std::size_t>{10, 64}, {100, 100}, {0, 64}}) {
            Vec8_t vec{nullptr, 0, 64};
            vec = e.reserve_exact(&vec, n);
            if (n == 0) {
                EXPECT_EQ(vec.arr, nullptr) << e.name; // n = 0 changes nothing
            } else {
                ASSERT_NE(vec.arr, nullptr) << e.name << " " << n;
                EXPECT_TRUE(zero_between(vec, 0, capacity)) << e.name << " " << n;
            }
            EXPECT_EQ(vec.capacity, capacity) << e.name << " " << n;
            vec8_destroy(&vec);
        }
    }
}

// A growth that cannot allocate leaves the vector exactly as it was, through
// an allocator that refuses and for a request no allocator can serve.
TEST(ReserveExact, FailedGrowthChangesNothing) {
    for (const Exact& e : editions) {
        for (const std::size_t n : {std::size_t{5000}, SIZE_MAX / 4, SIZE_MAX}) {
            CheckingAllocator checker({.cap = 4096});
            checker.install();
            Vec8_t vec = e.create();
            vec = e.append(&vec, many.data(), 3);
            const Snapshot before(vec);
            const Vec8_t got = e.reserve_exact(&vec, n);
            EXPECT_TRUE(before.same_as(got)) << e.name << " " << n;
            EXPECT_TRUE(before.same_as(vec)) << e.name << " " << n;
            EXPECT_EQ(checker.refusals, 1U) << e.name << " " << n;
            vec8_destroy(&vec);
            vec8_set_allocator(nullptr);
            EXPECT_EQ(checker.report(), "") << e.name;
        }
    }
}

TEST(ReserveExact, CppFunctionsAndBuffers) {
    Vec8_t a = inplace::create(nullptr);
    EXPECT_EQ(inplace::reserve_exact(&a, 1500).capacity, 1500U);
    EXPECT_EQ(a.capacity, 1500U); // in place: the caller's record follows
    inplace::destroy(&a);
    Vec8_t b = copying::create(nullptr);
    b = copying::reserve_exact(&b, 7);
    EXPECT_EQ(b.capacity, 7U);
    copying::destroy(&b);
    EXPECT_EQ(inplace::reserve_exact(nullptr, 5).arr, nullptr);
    EXPECT_EQ(copying::reserve_exact(nullptr, 5).arr, nullptr);

    vec8::inplace::buffer in_place;
    vec8::copying::buffer copied;
    EXPECT_TRUE(in_place.reserve_exact(0));
    EXPECT_EQ(in_place.capacity(), 0U);
    EXPECT_TRUE(in_place.reserve_exact(10));
    EXPECT_TRUE(copied.reserve_exact(10));
    EXPECT_EQ(in_place.capacity(), 10U);
    EXPECT_EQ(copied.capacity(), 10U);
    EXPECT_TRUE(copied.reserve_exact(5)); // never shrinks
    EXPECT_EQ(copied.capacity(), 10U);
    EXPECT_FALSE(in_place.reserve_exact(SIZE_MAX / 4));
    EXPECT_EQ(in_place.capacity(), 10U);
}

// ---- append_fd --------------------------------------------------------------

// A pipe holding `bytes`, its write end closed: the reader sees them, then
// end of file.
struct Pipe {
    int read_end = -1;
    int write_end = -1;
    explicit Pipe(std::size_t bytes, bool close_writer = true) {
        int ends[2];
        if (pipe(ends) != 0) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return;
        }
        read_end = ends[0];
        write_end = ends[1];
        // Up to 64 KiB fit in a pipe before anyone reads.
        if (bytes > 0 && write(write_end, many.data(), bytes) != static_cast<ssize_t>(bytes)) {
            ADD_FAILURE() << "write to the pipe";
        }
        if (close_writer) {
            close_writer_end();
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        close_writer_end();
        close(read_end);
    }
    void close_writer_end() {
        if (write_end >= 0) {
            close(write_end);
            write_end = -1;
        }
    }
};

// Reads from a pipe into vectors of each kind: how many bytes come in, the
// capacity afterwards, and the bytes left in the pipe.
TEST(AppendFd, PipeWithLimits) {
    struct Case {
        const char* what;
        bool storage;     // false: the record {null, 0, 0}
        std::size_t held; // counting bytes already in the vector
        std::size_t data; // bytes in the pipe
        std::size_t limit;
        std::ptrdiff_t got; // bytes appended
        std::size_t capacity;
    } const cases[] = {
        {"all of it", true, 0, 5000, SIZE_MAX, 5000, 8192},
        {"limit below the data", true, 0, 5000, 100, 100, 1024},
        {"limit at the data", true, 0, 5000, 5000, 5000, 8192},
        {"limit above the data", true, 0, 5000, 5001, 5000, 8192},
        {"limit 0", true, 0, 5000, 0, 0, 1024},
        {"limit 0, no storage", false, 0, 5000, 0, 0, 0},
        {"end of file at once", true, 0, 0, SIZE_MAX, 0, 1024},
        {"end of file at once, no storage", false, 0, 0, SIZE_MAX, 0, 0},
        {"end of file at once, full", true, 1024, 0, SIZE_MAX, 0, 1024},
        {"data that fills the capacity", true, 0, 2048, SIZE_MAX, 2048, 2048},
        {"after held bytes", true, 1000, 3000, SIZE_MAX, 3000, 4096},
        {"into no storage", false, 0, 3000, SIZE_MAX, 3000, 4096},
        {"a full vector, one byte", true, 1024, 1, SIZE_MAX, 1, 2048},
    };
    for (const Case& c : cases) {
        Vec8_t vec{nullptr, 0, 0};
        if (c.storage) {
            vec = inplace::create(nullptr);
            (void)inplace::append(&vec, many.data(), c.held);
        }
        // The pipe's bytes continue the counting bytes the vector holds.
        Pipe pipe_in(0, false);
        ASSERT_EQ(write(pipe_in.write_end, many.data() + c.held, c.data),
                  static_cast<ssize_t>(c.data));
        pipe_in.close_writer_end();
        const std::ptrdiff_t got = vec8_inplace_append_fd(&vec, pipe_in.read_end, c.limit);
        EXPECT_EQ(got, c.got) << c.what;
        EXPECT_EQ(vec.size, c.held + static_cast<std::size_t>(c.got)) << c.what;
        EXPECT_EQ(vec.capacity, c.capacity) << c.what;
        if (vec.size > 0) {
            EXPECT_TRUE(holds_counting_bytes(vec, vec.size)) << c.what;
        }
        // What the limit left is still in the pipe.
        elem_t next = 0;
        const ssize_t rest = read(pipe_in.read_end, &next, 1);
        const bool left = c.data > static_cast<std::size_t>(c.got);
        EXPECT_EQ(rest, left ? 1 : 0) << c.what;
        if (left) {
            EXPECT_EQ(next, static_cast<elem_t>((c.held + static_cast<std::size_t>(c.got)) % 256))
                << c.what;
        }
        vec8_destroy(&vec);
    }
}

// A regular file, read whole, then in pieces from where the last read ended.
TEST(AppendFd, RegularFile) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const int fd = fileno(file);
    ASSERT_EQ(write(fd, many.data(), 100000), 100000);
    ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
    Vec8_t vec = inplace::create(nullptr);
    EXPECT_EQ(inplace::append_fd(&vec, fd, SIZE_MAX), 100000);
    EXPECT_EQ(vec.size, 100000U);
    EXPECT_EQ(vec.capacity, 131072U);
    EXPECT_TRUE(holds_counting_bytes(vec, 100000));
    EXPECT_EQ(inplace::append_fd(&vec, fd, SIZE_MAX), 0); // at the end already
    EXPECT_EQ(vec.size, 100000U);

    ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
    Vec8_t pieces = inplace::create(nullptr);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{1023}, std::size_t{50000}}) {
        EXPECT_EQ(inplace::append_fd(&pieces, fd, piece), static_cast<std::ptrdiff_t>(piece));
    }
    EXPECT_EQ(pieces.size, 51024U);
    EXPECT_TRUE(holds_counting_bytes(pieces, 51024));
    vec8_destroy(&pieces);
    vec8_destroy(&vec);
    std::fclose(file);
}

// A read error or a failed growth: -1, errno, and the size as before; the
// bytes already read are dropped.
TEST(AppendFd, ErrorsLeaveTheSize) {
    Vec8_t vec = inplace::create(nullptr);
    (void)inplace::append(&vec, many.data(), 10);
    const Snapshot before(vec);
    errno = 0;
    EXPECT_EQ(vec8_inplace_append_fd(&vec, -1, SIZE_MAX), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_TRUE(before.same_as(vec));

    // Reading from a directory fails at the read as well.
    const int dir = open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    errno = 0;
    EXPECT_EQ(vec8_inplace_append_fd(&vec, dir, SIZE_MAX), -1);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_TRUE(before.same_as(vec));
    close(dir);

    errno = 0;
    EXPECT_EQ(vec8_inplace_append_fd(nullptr, 0, 1), -1);
    EXPECT_EQ(errno, EINVAL);
    vec8_destroy(&vec);
}

TEST(AppendFd, FailedGrowthThroughTheHook) {
    struct Case {
        const char* what;
        std::size_t held, data;
        std::ptrdiff_t got; // -1: the growth fails
    } const cases[] = {
        {"growth needed at once", 1024, 10, -1},
        {"growth needed after reads", 10, 3000, -1},
        {"room enough", 10, 1014, 1014},
        {"end of file on a full vector", 1024, 0, 0},
    };
    for (const Case& c : cases) {
        CheckingAllocator checker({.cap = 1024});
        checker.install();
        Vec8_t vec = inplace::create(nullptr);
        (void)inplace::append(&vec, many.data(), c.held);
        const Snapshot before(vec);
        Pipe pipe_in(c.data);
        errno = 0;
        EXPECT_EQ(vec8_inplace_append_fd(&vec, pipe_in.read_end, SIZE_MAX), c.got) << c.what;
        if (c.got < 0) {
            EXPECT_EQ(errno, ENOMEM) << c.what;
            EXPECT_EQ(checker.refusals, 1U) << c.what;
            EXPECT_EQ(vec.size, c.held) << c.what;
            EXPECT_EQ(vec.arr, before.record.arr) << c.what;
            EXPECT_EQ(vec.capacity, 1024U) << c.what;
            EXPECT_TRUE(holds_counting_bytes(vec, c.held)) << c.what;
        } else {
            EXPECT_EQ(checker.refusals, 0U) << c.what;
            EXPECT_EQ(vec.size, c.held + static_cast<std::size_t>(c.got)) << c.what;
        }
        vec8_destroy(&vec);
        vec8_set_allocator(nullptr);
        EXPECT_EQ(checker.report(), "") << c.what;
    }
}

std::atomic<int> interruptions{0};
extern "C" void count_interruption(int /*signal*/) {
    interruptions.fetch_add(1);
}

// A read interrupted by a signal is retried. The reader blocks on an empty
// pipe; another thread signals it (the handler installed without SA_RESTART,
// so the read returns EINTR), a few times over some milliseconds so that some
// signal lands while the read waits, then writes the data and closes the pipe.
TEST(AppendFd, InterruptedReadIsRetried) {
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = count_interruption;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
    interruptions = 0;
    Pipe pipe_in(0, false);
    const pthread_t reader = pthread_self();
    std::thread writer([&] {
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            pthread_kill(reader, SIGUSR1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        (void)!write(pipe_in.write_end, many.data(), 3000);
        pipe_in.close_writer_end();
    });
    Vec8_t vec = inplace::create(nullptr);
    const std::ptrdiff_t got = inplace::append_fd(&vec, pipe_in.read_end, SIZE_MAX);
    writer.join();
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(got, 3000);
    EXPECT_GE(interruptions.load(), 1); // signals sent close together may merge
    EXPECT_TRUE(holds_counting_bytes(vec, 3000));
    vec8_destroy(&vec);
}

TEST(AppendFd, BufferMember) {
    Pipe pipe_in(3000);
    vec8::inplace::buffer buf;
    EXPECT_EQ(buf.append_fd(pipe_in.read_end, 1000), 1000);
    EXPECT_EQ(buf.append_fd(pipe_in.read_end, SIZE_MAX), 2000);
    EXPECT_EQ(buf.size(), 3000U);
    EXPECT_EQ(buf.capacity(), 4096U);
    EXPECT_EQ(buf.get(2999), std::optional<elem_t>(static_cast<elem_t>(2999 % 256)));
    errno = 0;
    EXPECT_EQ(buf.append_fd(-1, 1), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(buf.size(), 3000U);
}

} // namespace
