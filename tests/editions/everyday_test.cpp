// SPDX-License-Identifier: MIT
// The operations of everyday byte code: the try_ forms and their errno, the
// formatted append, writing to a descriptor, and bytes of any character type.
// Allocations fail through the hook (support/alloc_fault.hpp), which also
// counts them.
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <span>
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
#include <vec8/vector.hpp>

#include "alloc_fault.hpp"
#include "test_support.hpp"

namespace {

using vec8::elem_t;
using vec8::Vec8_t;
using vec8::test_support::held;
using vec8::test_support::alloc_fault::Rules;
using vec8::test_support::alloc_fault::Scope;

// Runs the editions' calls on small hand-built records and checks result, errno, record and bytes.
// The try_ calls are table-driven: make builds the starting record, check_try runs one call under
// the allocation rules and compares the outcome with the table. A Scope puts its rules in force
// for a block and counts allocation calls, so starting records are built before it opens. The
// descriptor tests send bytes through a Pipe and compare what the reader got, which needs the
// write end closed before draining.
const char ten[] = "0123456789";
// Static storage for records whose size is a false claim near SIZE_MAX. Calls on them must be
// refused before touching the bytes, and the records must not be destroyed.
elem_t storage_of_eight[8] = {'a', 'b', 'c'};

// The record a case starts from; `own` records get fresh storage of their
// capacity holding `size` bytes of 'x'.
struct Start {
    // Also decides whether check_try may read the record's bytes and whether it destroys the
    // record afterwards.
    bool own;
    std::size_t size;
    std::size_t capacity;
};

// Allocates with malloc, so it has to be called while no failing rules are in force.
Vec8_t make(const Start& s) {
    if (!s.own) {
        return Vec8_t{storage_of_eight, s.size, s.capacity};
    }
    auto* block = static_cast<elem_t*>(std::malloc(s.capacity));
    // Fills the spare capacity too, so bytes past the size are 'x' and not zeros that an operation
    // might seem to have written.
    std::memset(block, 'x', s.capacity);
    return vec8::adopt(block, s.size, s.capacity);
}

// Compares the three fields and not the contents, so storage that moved counts as a difference
// even when the bytes are equal.
bool same(const Vec8_t& a, const Vec8_t& b) {
    return a.arr == b.arr && a.size == b.size && a.capacity == b.capacity;
}

// A case that expects success under `all` shows that the call gets by without an allocation.
enum class Fail { none, all };

// One try_ call on a record: its result, errno on failure, and whether the
// record came out as it went in.
struct TryCase {
    const char* what;
    Start start;
    Fail fail;
    // The null vec cases ignore the argument and pass nullptr themselves; the record is then
    // checked for being untouched.
    int (*run)(Vec8_t* vec);
    int result;       // 0 or -1
    int error;        // errno when -1
    std::size_t size; // the size afterwards when 0
};

// Boundaries are exact. append_terminated of 4 bytes onto 3 needs 3 + 4 + 1 = 8 and fits capacity
// 8, while 5 bytes need 9 and must grow. A size that would pass SIZE_MAX gives EOVERFLOW, whereas
// a reserve too large to satisfy gives ENOMEM. An insert position beyond the size is refused even
// for 0 bytes.
const TryCase inplace_cases[] = {
    {"add_back with room",
     {true, 3, 16},
     Fail::none,
     [](Vec8_t* v) { return vec8_inplace_try_add_back(v, 'y'); },
     0,
     0,
     4},
    {"add_back growing",
     {true, 16, 16},
     Fail::none,
     [](Vec8_t* v) { return vec8_inplace_try_add_back(v, 'y'); },
     0,
     0,
     17},
    {"add_back, growth fails",
     {true, 16, 16},
     Fail::all,
     [](Vec8_t* v) { return vec8_inplace_try_add_back(v, 'y'); },
     -1,
     ENOMEM,
     0},
    {"add_back at SIZE_MAX",
     {false, SIZE_MAX, 8},
     Fail::none,
     [](Vec8_t* v) { return vec8_inplace_try_add_back(v, 'y'); },
     -1,
     EOVERFLOW,
     0},
    {"add_back, null vec",
     {true, 0, 8},
     Fail::none,
     [](Vec8_t*) { return vec8_inplace_try_add_back(nullptr, 'y'); },
     -1,
     EINVAL,
     0},
    {"append char bytes",
     {true, 3, 8},
     Fail::none,
     [](Vec8_t* v) { return vec8_inplace_try_append(v, ten, 10); },
     0,
     0,
     13},
    {"append, growth fails",
     {true, 3, 8},
     Fail::all,
     [](Vec8_t* v) { return vec8_inplace_try_append(v, ten, 10); },
     -1,
     ENOMEM,
     0},
    {"append past SIZE_MAX",
     {false, SIZE_MAX - 5, 8},
     Fail::none,
     [](Vec8_t* v) { return vec8_inplace_try_append(v, ten, 10); },
     -1,
     EOVERFLOW,
     0},
    {"append null bytes",
     {true, 3, 8},
     Fail::none,
     [](Vec8_t* v) { return vec8_inplace_try_append(v, nullptr, 1); },
     -1,
     EINVAL,
     0},
    {"append 0 null bytes",
     {true, 3, 8},
     Fail::all,
     [](Vec8_t* v) { return vec8_inplace_try_append(v, nullptr, 0); },
     0,
     0,
     3},
    {"reserve",
     {true, 3, 8},
     Fail::none,
     [](Vec8_t* v) { return vec8_inplace_try_reserve(v, 5000); },
     0,
     0,
     3},
    {"reserve fails",
     {true, 3, 8},
     Fail::all,
     [](Vec8_t* v) { return vec8_inplace_try_reserve(v, 5000); },
     -1,
     ENOMEM,
     0},
    {"reserve past SIZE_MAX / 2",
     {true, 3, 8},
     Fail::none,
     [](Vec8_t* v) { return vec8_inplace_try_reserve(v, SIZE_MAX); },
     -1,
     ENOMEM,
     0},
    {"reserve_exact fails",
     {true, 3, 8},
     Fail::all,
     [](Vec8_t* v) { return vec8_inplace_try_reserve_exact(v, 9); },
     -1,
     ENOMEM,
     0},
    {"reserve_exact, null vec",
     {true, 3, 8},
     Fail::none,
     [](Vec8_t*) { return vec8_inplace_try_reserve_exact(nullptr, 9); },
     -1,
     EINVAL,
     0},
    {"append_terminated",
     {true, 3, 8},
     Fail::none,
     [](Vec8_t* v) { return vec8_inplace_try_append_terminated(v, ten, 4); },
     0,
     0,
     7},
    {"append_terminated, no room for the NUL",
     {true, 3, 8},
     Fail::all,
     [](Vec8_t* v) { return vec8_inplace_try_append_terminated(v, ten, 5); },
     -1,
     ENOMEM,
     0},
    {"append_terminated, null bytes",
     {true, 3, 8},
     Fail::none,
     [](Vec8_t* v) { return vec8_inplace_try_append_terminated(v, nullptr, 1); },
     -1,
     EINVAL,
     0},
    {"resize growing",
     {true, 3, 8},
     Fail::none,
     [](Vec8_t* v) { return vec8_inplace_try_resize(v, 100); },
     0,
     0,
     100},
    {"resize, growth fails",
     {true, 3, 8},
     Fail::all,
     [](Vec8_t* v) { return vec8_inplace_try_resize(v, 100); },
     -1,
     ENOMEM,
     0},
    {"resize shrinking never fails",
     {true, 5, 8},
     Fail::all,
     [](Vec8_t* v) { return vec8_inplace_try_resize(v, 2); },
     0,
     0,
     2},
    {"insert",
     {true, 3, 8},
     Fail::none,
     [](Vec8_t* v) { return vec8_inplace_try_insert(v, 1, ten, 10); },
     0,
     0,
     13},
    {"insert past the size",
     {true, 3, 8},
     Fail::none,
     [](Vec8_t* v) { return vec8_inplace_try_insert(v, 4, ten, 0); },
     -1,
     EINVAL,
     0},
    {"insert, growth fails",
     {true, 3, 8},
     Fail::all,
     [](Vec8_t* v) { return vec8_inplace_try_insert(v, 0, ten, 10); },
     -1,
     ENOMEM,
     0},
    {"insert past SIZE_MAX",
     {false, SIZE_MAX - 5, 8},
     Fail::none,
     [](Vec8_t* v) { return vec8_inplace_try_insert(v, 0, ten, 10); },
     -1,
     EOVERFLOW,
     0},
    {"erase",
     {true, 3, 8},
     Fail::all,
     [](Vec8_t* v) { return vec8_inplace_try_erase(v, 2); },
     0,
     0,
     2},
    {"erase at the size",
     {true, 3, 8},
     Fail::none,
     [](Vec8_t* v) { return vec8_inplace_try_erase(v, 3); },
     -1,
     EINVAL,
     0},
    {"erase_range",
     {true, 5, 8},
     Fail::none,
     [](Vec8_t* v) { return vec8_inplace_try_erase_range(v, 1, 5); },
     0,
     0,
     1},
    {"erase_range empty",
     {true, 5, 8},
     Fail::none,
     [](Vec8_t* v) { return vec8_inplace_try_erase_range(v, 2, 2); },
     -1,
     EINVAL,
     0},
};

// Appending 10 bytes to 3 makes 13: capacity 16 has the room, so that case succeeds with every
// allocation failing, while capacity 8 has to grow.
const TryCase copying_cases[] = {
    {"add_back growing",
     {true, 8, 8},
     Fail::none,
     [](Vec8_t* v) { return vec8_copying_try_add_back(v, 'y'); },
     0,
     0,
     9},
    {"add_back, growth fails",
     {true, 8, 8},
     Fail::all,
     [](Vec8_t* v) { return vec8_copying_try_add_back(v, 'y'); },
     -1,
     ENOMEM,
     0},
    {"add_back at SIZE_MAX",
     {false, SIZE_MAX, 8},
     Fail::none,
     [](Vec8_t* v) { return vec8_copying_try_add_back(v, 'y'); },
     -1,
     EOVERFLOW,
     0},
    {"append with room",
     {true, 3, 16},
     Fail::all,
     [](Vec8_t* v) { return vec8_copying_try_append(v, ten, 10); },
     0,
     0,
     13},
    {"append growing",
     {true, 3, 8},
     Fail::none,
     [](Vec8_t* v) { return vec8_copying_try_append(v, ten, 10); },
     0,
     0,
     13},
    {"append, growth fails",
     {true, 3, 8},
     Fail::all,
     [](Vec8_t* v) { return vec8_copying_try_append(v, ten, 10); },
     -1,
     ENOMEM,
     0},
    {"append null bytes",
     {true, 3, 8},
     Fail::none,
     [](Vec8_t* v) { return vec8_copying_try_append(v, nullptr, 1); },
     -1,
     EINVAL,
     0},
    {"reserve",
     {true, 3, 8},
     Fail::none,
     [](Vec8_t* v) { return vec8_copying_try_reserve(v, 100); },
     0,
     0,
     3},
    {"reserve fails",
     {true, 3, 8},
     Fail::all,
     [](Vec8_t* v) { return vec8_copying_try_reserve(v, 100); },
     -1,
     ENOMEM,
     0},
    {"reserve_exact fails",
     {true, 3, 8},
     Fail::all,
     [](Vec8_t* v) { return vec8_copying_try_reserve_exact(v, 9); },
     -1,
     ENOMEM,
     0},
    {"reserve_exact, null vec",
     {true, 3, 8},
     Fail::none,
     [](Vec8_t*) { return vec8_copying_try_reserve_exact(nullptr, 9); },
     -1,
     EINVAL,
     0},
};

// Success leaves the vector to use in *vec with the bytes before kept; failure
// leaves *vec as it was and says why in errno.
void check_try(const TryCase& c) {
    Vec8_t vec = make(c.start);
    const Vec8_t before = vec;
    // A borrowed record claims far more than its eight bytes, so reading its contents would run
    // past the array.
    const std::string bytes_before = c.start.own ? held(vec) : std::string();
    int result = 0;
    int error = 0;
    {
        // The rules cover just this block, which keeps the string copy above and the checks below
        // out of their reach.
        Rules rules;
        rules.fail_all = c.fail == Fail::all;
        const Scope scope(rules);
        // Cleared first so that a value left by an earlier call cannot pass for this one's.
        errno = 0;
        result = c.run(&vec);
        // Saved at once, because later library calls may change errno.
        error = errno;
    }
    EXPECT_EQ(result, c.result) << c.what;
    if (c.result == 0) {
        EXPECT_EQ(vec.size, c.size) << c.what;
        EXPECT_LE(vec.size, vec.capacity) << c.what;
        const std::size_t kept = std::min(bytes_before.size(), vec.size);
        // Compares the first byte alone, which erase at 2 and insert at 1 leave in place. A new
        // success case therefore has to start with at least one byte and must not change it.
        EXPECT_EQ(held(vec).substr(0, 1), bytes_before.substr(0, std::min<std::size_t>(kept, 1)))
            << c.what;
    } else {
        EXPECT_EQ(error, c.error) << c.what;
        // A failed call may not even swap the storage for an equal copy, since the pointers are
        // compared.
        EXPECT_TRUE(same(vec, before)) << c.what;
        if (c.start.own) {
            EXPECT_EQ(held(vec), bytes_before) << c.what;
        }
    }
    // Borrowed records name a static array, which must not be freed.
    if (c.start.own) {
        vec8::destroy(&vec);
    }
}

TEST(TryForms, InplaceResultsAndErrno) {
    for (const TryCase& c : inplace_cases) {
        check_try(c);
    }
}

TEST(TryForms, CopyingResultsErrnoAndTheRuleApplied) {
    for (const TryCase& c : copying_cases) {
        check_try(c);
    }
    // A growth replaces *vec: the old storage went back, the new one is named.
    Vec8_t vec = vec8::copying::create(nullptr);
    for (int i = 0; i < 100; ++i) {
        // The try_ form writes the new record through the pointer, so no assignment is needed,
        // unlike with copying::add_back.
        ASSERT_EQ(vec8_copying_try_add_back(&vec, static_cast<elem_t>(i)), 0);
    }
    EXPECT_EQ(vec.size, 100U);
    EXPECT_EQ(vec.capacity, 128U);
    EXPECT_EQ(vec.arr[99], 99);
    vec8::destroy(&vec);
}

// With every allocation failing, the string-buffer operations that need one
// change nothing: shrink_to silently (a request), cstr and detach_cstr with
// NULL; truncate needs none.
TEST(StringBufferOps, FailedAllocationsChangeNothing) {
    Vec8_t vec = vec8::inplace::create(nullptr);
    (void)vec8::inplace::append(&vec, ten, 10);
    // Full at 8 of 8, so cstr has no byte left for the NUL and must allocate.
    Vec8_t full = make(Start{true, 8, 8});
    const Vec8_t before = vec;
    const Vec8_t full_before = full;
    const std::string bytes_before = held(vec);
    // An arbitrary mark: it is still 99 afterwards if the failed detach_cstr did not write the
    // size.
    std::size_t size = 99;
    {
        Rules rules;
        rules.fail_all = true;
        const Scope scope(rules);
        (void)vec8::inplace::shrink_to(&vec, 0);
        EXPECT_TRUE(same(vec, before));
        EXPECT_EQ(vec8::inplace::detach_cstr(&vec, &size), nullptr);
        EXPECT_TRUE(same(vec, before));
        EXPECT_EQ(size, 99U);
        EXPECT_EQ(vec8::inplace::cstr(&full), nullptr);
        EXPECT_TRUE(same(full, full_before));
        EXPECT_NE(vec8::inplace::cstr(&vec), nullptr); // room: no allocation
        (void)vec8::inplace::truncate(&vec, 4);
        // The three are shrink_to, detach_cstr and cstr on the full vector; failed attempts count.
        // cstr on vec finds room in its 1024 bytes, and truncate just drops elements.
        EXPECT_EQ(scope.calls(), 3U);
    }
    EXPECT_EQ(held(vec), bytes_before.substr(0, 4));
    vec8::destroy(&vec);
    vec8::destroy(&full);
}

// The appendf cases: the text and how many allocations the call makes.
struct FormatCase {
    const char* what;
    Start start;
    std::size_t width; // "%0*d" of 7: `width` digits (at least one)
    // Exact, so a growth in two steps would fail the case as surely as a needless one.
    std::uint64_t allocations;
    std::size_t capacity;
};

// The NUL needs room although it is not part of the size. With 3 bytes in 16, a width of 12 gives
// 3 + 12 + 1 = 16 and fits; 13 needs 17 and doubles to 32. Width 5000 needs 5004, so the capacity
// goes from 16 straight to 8192 in one allocation. From 300, a need of 301 gives 600, and 4004
// gives 4800, as 2400 is too small.
const FormatCase format_cases[] = {
    {"fits the spare room", {true, 3, 16}, 5, 0, 16},
    {"fills all but the NUL's byte", {true, 3, 16}, 12, 0, 16},
    {"needs the NUL's byte too", {true, 3, 16}, 13, 1, 32},
    {"grows once, far", {true, 3, 16}, 5000, 1, 8192},
    {"no storage", {false, 0, 0}, 20, 1, 1024},
    // A room of 256 bytes or more is formatted into directly.
    {"fits a large room", {true, 3, 300}, 296, 0, 300},
    {"a large room but for the NUL", {true, 3, 300}, 297, 1, 600},
    {"longer than a large room", {true, 3, 300}, 4000, 1, 4800},
};

TEST(AppendF, FormatsIntoTheRoomAndGrowsAtMostOnce) {
    for (const FormatCase& c : format_cases) {
        // The case without storage is built here because make would give it the static array
        // instead of a null pointer.
        Vec8_t vec = c.start.own ? make(c.start) : Vec8_t{nullptr, 0, 0};
        const std::string before = c.start.own ? held(vec) : std::string();
        std::uint64_t calls = 0;
        std::ptrdiff_t got = 0;
        {
            // Default rules, used here to count allocations; the cases expect the growths to
            // succeed.
            const Scope scope(Rules{});
            got = vec8_inplace_appendf(&vec, "%0*d", static_cast<int>(c.width), 7);
            // Read while the scope still exists, since the count belongs to it.
            calls = scope.calls();
        }
        // The result counts the characters appended, without the NUL.
        EXPECT_EQ(got, static_cast<std::ptrdiff_t>(c.width)) << c.what;
        EXPECT_EQ(calls, c.allocations) << c.what;
        EXPECT_EQ(vec.capacity, c.capacity) << c.what;
        // Width 5 gives four zeros and the digit, \"00007\", after the bytes held before.
        EXPECT_EQ(held(vec), before + std::string(c.width - 1, '0') + "7") << c.what;
        vec8::destroy(&vec);
    }
}

TEST(AppendF, FailuresLeaveTheVectorAsItWas) {
    Vec8_t vec = make({true, 3, 16});
    const Vec8_t before = vec;
    {
        Rules rules;
        rules.fail_all = true;
        const Scope scope(rules);
        errno = 0;
        // The text has 36 characters and, with 3 bytes held and the NUL, needs 40 of a capacity of
        // 16, so the call must allocate and fails.
        EXPECT_EQ(vec8_inplace_appendf(&vec, "%s and more", "a line longer than the room"), -1);
        EXPECT_EQ(errno, ENOMEM);
    }
    EXPECT_TRUE(same(vec, before));
    EXPECT_EQ(held(vec), "xxx");
    errno = 0;
    EXPECT_EQ(vec8_inplace_appendf(nullptr, "x"), -1);
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_EQ(vec8_inplace_appendf(&vec, nullptr), -1);
    EXPECT_EQ(errno, EINVAL);
    // A wide character the C locale cannot convert: vsnprintf's EILSEQ.
    const wchar_t wide[] = {0x4e2d, 0};
    // LC_CTYPE decides what %ls can convert, so it is set here instead of relying on the locale in
    // force.
    const char* const locale = std::setlocale(LC_CTYPE, "C");
    ASSERT_NE(locale, nullptr);
    errno = 0;
    EXPECT_EQ(vec8_inplace_appendf(&vec, "%ls", wide), -1);
    EXPECT_EQ(errno, EILSEQ);
    EXPECT_TRUE(same(vec, before));
    // An empty text is a success of 0 characters, distinct from -1, and changes nothing.
    EXPECT_EQ(vec8_inplace_appendf(&vec, "%s", ""), 0);
    EXPECT_TRUE(same(vec, before));
    vec8::destroy(&vec);
}

TEST(AppendF, BufferMember) {
    vec8::inplace::buffer buf;
    // The nine characters are \"width=42;\"; the result is the length of this call's text, not the
    // size of the buffer.
    EXPECT_EQ(buf.appendf("%s=%d;", "width", 42), 9);
    EXPECT_EQ(buf.appendf("%c", '!'), 1);
    EXPECT_EQ(held(buf.record()), "width=42;!");
    EXPECT_EQ(buf.capacity(), 1024U);
}

// A pipe whose read end the test drains, with the reader's bytes.
struct Pipe {
    // -1 marks an end that is closed or was not opened.
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe(fds), 0); }
    ~Pipe() {
        close_read();
        close_write();
    }
    // May be called again after a test has closed the end itself. Without the mark, the destructor
    // would close a number that may by then belong to another descriptor.
    void close_read() {
        if (fds[0] >= 0) {
            close(fds[0]);
            fds[0] = -1;
        }
    }
    void close_write() {
        if (fds[1] >= 0) {
            close(fds[1]);
            fds[1] = -1;
        }
    }
    // Reads until end of file, which comes once the write end is closed. With that end still open,
    // the last read would wait for more bytes.
    std::string drain() {
        std::string got;
        char chunk[65536];
        ssize_t n = 0;
        while ((n = read(fds[0], chunk, sizeof chunk)) > 0) {
            got.append(chunk, static_cast<std::size_t>(n));
        }
        return got;
    }
};

// i * 31 alone repeats every 256 bytes; i / 251 shifts the pattern so that lost or swapped blocks
// show. Byte 0 is 0, byte 256 is 1 and byte 4096 is 16.
std::vector<elem_t> pattern(std::size_t n) {
    std::vector<elem_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<elem_t>(i * 31 + i / 251);
    }
    return bytes;
}

// Keeps the bit patterns, so negative elements compare equal to the chars read from a pipe.
std::string as_string(const std::vector<elem_t>& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Far more than a pipe holds, written while signals interrupt the writer:
// the partial writes and the interrupted ones are carried on, every byte
// arrives once, in order.
void count_signal(int) {}

// A second thread writes while this one reads slowly and signals it. The handler does nothing but
// has to be installed, since the default action of SIGUSR1 ends the process.
TEST(WriteFd, PartialAndInterruptedWritesCarryOn) {
    struct sigaction action {};
    action.sa_handler = count_signal; // no SA_RESTART: write returns EINTR
    struct sigaction earlier {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &earlier), 0);
    const std::vector<elem_t> bytes = pattern(3 << 20);
    vec8::inplace::buffer buf;
    ASSERT_TRUE(buf.append(bytes.data(), bytes.size()));
    Pipe p;
    std::ptrdiff_t wrote = 0;
    std::thread writer([&] {
        wrote = buf.write_fd(p.fds[1]);
        // Closed by the writer once it is done, which gives drain its end of file.
        p.close_write();
    });
    const pthread_t id = writer.native_handle();
    std::string got;
    char chunk[4096];
    // At most 400 * 4096 = 1,638,400 of the 3,145,728 bytes are read here. What remains is far
    // more than a pipe usually holds, so the writer is still at work when signalled and no read
    // meets the end of file.
    for (int round = 0; round < 400; ++round) {
        pthread_kill(id, SIGUSR1);
        const ssize_t n = read(p.fds[0], chunk, sizeof chunk);
        ASSERT_GT(n, 0);
        got.append(chunk, static_cast<std::size_t>(n));
    }
    got += p.drain();
    // Joined before wrote is read, as the other thread stores it.
    writer.join();
    // Put back after the join, so no signal can reach the writer under the default action.
    sigaction(SIGUSR1, &earlier, nullptr);
    EXPECT_EQ(wrote, static_cast<std::ptrdiff_t>(bytes.size()));
    // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of bytes.
    EXPECT_TRUE(got == as_string(bytes));
}

// A descriptor that would block: -1 with EAGAIN, the offset telling how much
// went out; called again from there, the rest follows.
TEST(WriteFd, OffsetReportsTheCountBeforeAnError) {
    const std::vector<elem_t> bytes = pattern(1 << 20);
    Vec8_t vec = vec8::inplace::create(nullptr);
    ASSERT_EQ(vec8_inplace_try_append(&vec, bytes.data(), bytes.size()), 0);
    Pipe p;
    // Affects the write end alone; reads from the other end still wait for data.
    ASSERT_EQ(fcntl(p.fds[1], F_SETFL, O_NONBLOCK), 0);
    std::size_t offset = 0;
    errno = 0;
    EXPECT_EQ(vec8_write_fd_from(&vec, p.fds[1], &offset), -1);
    EXPECT_EQ(errno, EAGAIN);
    EXPECT_GT(offset, 0U);
    // One MiB is more than the pipe takes by default, so the first call stops partway.
    EXPECT_LT(offset, bytes.size());
    std::string got;
    while (offset < bytes.size()) {
        char chunk[65536];
        const ssize_t n = read(p.fds[0], chunk, sizeof chunk);
        ASSERT_GT(n, 0);
        got.append(chunk, static_cast<std::size_t>(n));
        // A call that finishes returns the count it wrote itself, so the expected value is what
        // was left before it, not the whole size.
        const std::size_t was = offset;
        const std::ptrdiff_t more = vec8_write_fd_from(&vec, p.fds[1], &offset);
        EXPECT_TRUE(more == static_cast<std::ptrdiff_t>(bytes.size() - was) ||
                    (more == -1 && errno == EAGAIN));
    }
    p.close_write();
    got += p.drain();
    EXPECT_TRUE(got == as_string(bytes));
    vec8::destroy(&vec);
}

TEST(WriteFd, RefusalsAndErrors) {
    Vec8_t vec = vec8::copying::create(nullptr);
    ASSERT_EQ(vec8_copying_try_append(&vec, "abc", 3), 0);
    // One past the size of 3. The refusal must come before any write, as descriptor 1 is standard
    // output.
    std::size_t offset = 4;
    errno = 0;
    EXPECT_EQ(vec8_write_fd_from(&vec, 1, &offset), -1);
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_EQ(vec8_write_fd(nullptr, 1), -1);
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    // The bytes are valid here, so the write is attempted and its EBADF comes through.
    EXPECT_EQ(vec8_write_fd(&vec, -1), -1);
    EXPECT_EQ(errno, EBADF);
    const Vec8_t none{nullptr, 5, 16};
    EXPECT_EQ(vec8_write_fd(&none, -1), 0); // nothing to write, no write made
    // A reader that went away: EPIPE (the signal ignored), nothing written.
    Pipe p;
    p.close_read();
    // By default SIGPIPE would end the test process before write could return EPIPE.
    const auto earlier = std::signal(SIGPIPE, SIG_IGN);
    offset = 0;
    errno = 0;
    EXPECT_EQ(vec8_write_fd_from(&vec, p.fds[1], &offset), -1);
    EXPECT_EQ(errno, EPIPE);
    EXPECT_EQ(offset, 0U);
    std::signal(SIGPIPE, earlier);
    // The copying buffer and the drop-in vector write their bytes too.
    vec8::copying::buffer buf{vec};
    Pipe q;
    // Three bytes fit in an empty pipe, so the write finishes without a reader running.
    EXPECT_EQ(buf.write_fd(q.fds[1]), 3);
    q.close_write();
    EXPECT_EQ(q.drain(), "abc");
    const vec8::inplace::vector<unsigned char> v{'x', 0xFF, 'y'};
    Pipe r;
    EXPECT_EQ(v.write_fd(r.fds[1]), 3);
    r.close_write();
    EXPECT_EQ(r.drain(), "x\xFFy");
    EXPECT_EQ(vec8::inplace::vector<char>().write_fd(-1), 0); // nothing to write
}

// Bytes of every character type pass without a cast, as pointers and as
// spans; vec8_bytes reads them back as unsigned.
TEST(AnyByteType, PointersAndSpans) {
    const char chars[] = {'a', 'b'};
    const unsigned char high[] = {0xC8, 0xFF};
    const std::byte raw[] = {std::byte{1}, std::byte{2}};
    // Three elements: the two bytes of the character, 0xC3 and 0xA9, and a NUL, which the span of
    // 2 used below leaves out.
    const char8_t utf8[] = u8"é";
    Vec8_t vec = vec8::inplace::create(nullptr);
    vec8::inplace::append(&vec, chars, sizeof chars);
    vec8::inplace::append(&vec, std::span(high));
    vec8::inplace::append(&vec, std::span(raw));
    vec8::inplace::insert(&vec, 0, std::span(utf8, 2));
    ASSERT_EQ(vec.size, 8U);
    // Taken after the last change to the vector, because a growth may move the storage it points
    // into.
    const unsigned char* const b = vec8_bytes(&vec);
    // The insert at 0 came last, so its two bytes stand first, followed by the three appends in
    // order.
    const unsigned char want[] = {0xC3, 0xA9, 'a', 'b', 0xC8, 0xFF, 1, 2};
    EXPECT_EQ(std::memcmp(b, want, sizeof want), 0);
    // 0xC8 reads as 200 here; as a signed elem_t the same byte is -56.
    EXPECT_EQ(vec8::bytes(&vec)[4], 200);
    Vec8_t none{nullptr, 0, 0};
    EXPECT_EQ(vec8_bytes(&none), nullptr);
    EXPECT_EQ(vec8_bytes(nullptr), nullptr);
    vec8::destroy(&vec);

    Vec8_t copy = vec8::copying::create(nullptr);
    copy = vec8::copying::append(&copy, std::span(high));
    EXPECT_EQ(vec8_bytes(&copy)[1], 0xFF);
    vec8::destroy(&copy);

    vec8::copying::buffer cbuf;
    EXPECT_TRUE(cbuf.append(std::span(chars)));
    vec8::inplace::buffer ibuf;
    EXPECT_TRUE(ibuf.append(std::span(raw)));
    // Inserted between the two raw bytes, giving 1, 'a', 'b', 2.
    EXPECT_TRUE(ibuf.insert(1, std::span(chars)));
    EXPECT_EQ(held(cbuf.record()), "ab");
    // The literal is split because 'a' and 'b' are hex digits and would otherwise be taken into
    // the \\x01 escape.
    EXPECT_EQ(held(ibuf.record()), std::string("\x01"
                                               "ab\x02",
                                               4));
}

} // namespace
