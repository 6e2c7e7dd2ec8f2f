// SPDX-License-Identifier: MIT
// vec8::inplace::vector<T> grown without zeroing: resize_and_overwrite against
// what C++23's basic_string member promises, for every byte type, and
// append_fd from pipes, files and descriptors whose reads fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <vec8/vector.hpp>

namespace {

template <class T> T val(std::size_t i) {
    return static_cast<T>(i * 7 + 1);
}

template <class V> V counting_vector(std::size_t n) {
    V v;
    for (std::size_t i = 0; i < n; ++i) {
        v.push_back(val<typename V::value_type>(i));
    }
    return v;
}

template <class T> class VectorFill : public ::testing::Test {};

using ByteTypes = ::testing::Types<char, signed char, unsigned char, std::byte, char8_t>;
TYPED_TEST_SUITE(VectorFill, ByteTypes);

// op sees data() and n with the kept elements in place, writes from there,
// and its result, cut to [0, n], becomes the size.
TYPED_TEST(VectorFill, ResizeAndOverwrite) {
    using T = TypeParam;
    using V = vec8::inplace::vector<T>;
    struct Case {
        const char* what;
        std::size_t held, n;
        long result;          // what op returns
        std::size_t size;     // the size afterwards
        std::size_t capacity; // afterwards: the growth policy's (1000 held: 1024)
    } const cases[] = {
        {"into no storage", 0, 5000, 5000, 5000, 5000},
        {"after elements, past the capacity", 1000, 3000, 3000, 3000, 3000},
        {"fewer than n", 1000, 3000, 1500, 1500, 3000},
        {"fewer than were held", 1000, 3000, 10, 10, 3000},
        {"0", 1000, 3000, 0, 0, 3000},
        {"smaller n keeps a prefix", 1000, 10, 10, 10, 1024},
        {"n 0 on no storage", 0, 0, 0, 0, 0},
        {"above n is cut to n", 1000, 1200, 5000, 1200, 2048},
        {"below 0 is 0", 1000, 1200, -3, 0, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        V v = counting_vector<V>(c.held);
        const std::vector<T> before(v.begin(), v.end());
        const std::size_t kept = std::min(c.held, c.n);
        int calls = 0;
        v.resize_and_overwrite(c.n, [&](T* p, std::size_t m) {
            ++calls;
            EXPECT_EQ(m, c.n);
            EXPECT_GE(v.capacity(), m);
            EXPECT_EQ(p, v.data());
            EXPECT_TRUE(std::equal(p, p + kept, before.begin()));
            for (std::size_t i = kept; i < m; ++i) {
                p[i] = val<T>(i);
            }
            return c.result;
        });
        EXPECT_EQ(calls, 1);
        ASSERT_EQ(v.size(), c.size);
        EXPECT_EQ(v.capacity(), c.capacity);
        for (std::size_t i = 0; i < v.size(); ++i) {
            ASSERT_EQ(v[i], val<T>(i)) << i;
        }
    }
}

// The try_ form: false above max_size(), op not called, nothing changed; it
// is noexcept exactly when op is.
TYPED_TEST(VectorFill, TryResizeAndOverwrite) {
    using T = TypeParam;
    using V = vec8::inplace::vector<T>;
    V v = counting_vector<V>(100);
    const T* const storage = v.data();
    auto fill = [](T* p, std::size_t n) noexcept {
        std::fill(p, p + n, val<T>(3));
        return n;
    };
    static_assert(noexcept(v.try_resize_and_overwrite(1, fill)));
    static_assert(!noexcept(v.try_resize_and_overwrite(1, [](T*, std::size_t) { return 0; })));
    EXPECT_FALSE(v.try_resize_and_overwrite(V::max_size() + 1, [](T*, std::size_t) -> int {
        ADD_FAILURE() << "op called";
        return 0;
    }));
    EXPECT_EQ(v.size(), 100U);
    EXPECT_EQ(v.data(), storage);
    EXPECT_THROW(v.resize_and_overwrite(V::max_size() + 1, fill), std::length_error);
    EXPECT_EQ(v.size(), 100U);
    EXPECT_TRUE(v.try_resize_and_overwrite(2000, fill));
    EXPECT_EQ(v.size(), 2000U);
    EXPECT_EQ(std::count(v.begin(), v.end(), val<T>(3)), 2000);
}

// An op that throws: the exception comes through, the size is as before the
// call, the capacity as grown, the elements as op left them.
TEST(VectorFill, OperationThatThrows) {
    using V = vec8::inplace::vector<std::uint8_t>;
    V v = counting_vector<V>(1000);
    EXPECT_THROW(v.resize_and_overwrite(3000,
                                        [](std::uint8_t* p, std::size_t) -> std::size_t {
                                            p[0] = 0xEE;
                                            throw std::runtime_error("op");
                                        }),
                 std::runtime_error);
    EXPECT_EQ(v.size(), 1000U);
    EXPECT_EQ(v.capacity(), 3000U);
    EXPECT_EQ(v[0], 0xEE);
    EXPECT_EQ(v[999], val<std::uint8_t>(999));
}

// ---- append_fd --------------------------------------------------------------

using V = vec8::inplace::vector<std::uint8_t>;

const std::vector<std::uint8_t> source = [] {
    std::vector<std::uint8_t> bytes(200000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 131);
    }
    return bytes;
}();

// A pipe: `bytes` of the source written into it (up to 64 KiB fit before
// anyone reads), the write end closed unless kept.
struct Pipe {
    int ends[2] = {-1, -1};
    explicit Pipe(std::size_t bytes, bool keep_writer = false) {
        if (pipe(ends) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        if (bytes > 0 && write(ends[1], source.data(), bytes) != static_cast<ssize_t>(bytes)) {
            ADD_FAILURE() << "write to the pipe";
        }
        if (!keep_writer) {
            close_writer();
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        close_writer();
        close(ends[0]);
    }
    int reader() const { return ends[0]; }
    void close_writer() {
        if (ends[1] >= 0) {
            close(ends[1]);
            ends[1] = -1;
        }
    }
};

bool holds_source(const V& v, std::size_t from, std::size_t n) {
    return v.size() == from + n &&
           std::equal(v.begin() + static_cast<std::ptrdiff_t>(from), v.end(), source.begin());
}

// Reads from a pipe: the count, the capacity afterwards, the limit's cut.
TEST(VectorAppendFd, PipeWithLimits) {
    struct Case {
        const char* what;
        std::size_t held, data, limit;
        std::ptrdiff_t got;
        std::size_t capacity;
    } const cases[] = {
        {"all of it, into no storage", 0, 5000, SIZE_MAX, 5000, 8192},
        {"after elements", 1000, 3000, SIZE_MAX, 3000, 4096},
        {"limit below the data", 10, 5000, 100, 100, 128}, // 16, doubled as it needs
        {"limit 0", 10, 5000, 0, 0, 16},
        {"end of file at once, no storage", 0, 0, SIZE_MAX, 0, 0},
        {"data that fills the capacity", 1000, 1048, SIZE_MAX, 1048, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        V v = counting_vector<V>(c.held);
        const Pipe in(c.data);
        EXPECT_EQ(v.append_fd(in.reader(), c.limit), c.got);
        EXPECT_TRUE(holds_source(v, c.held, static_cast<std::size_t>(c.got)));
        EXPECT_EQ(v.capacity(), c.capacity);
        if (c.held > 0) {
            EXPECT_EQ(v[c.held - 1], val<std::uint8_t>(c.held - 1));
        }
    }
}

// A regular file, whole (the default limit) and then in pieces.
TEST(VectorAppendFd, RegularFile) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const int fd = fileno(file);
    ASSERT_EQ(write(fd, source.data(), source.size()), static_cast<ssize_t>(source.size()));
    ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
    V whole;
    EXPECT_EQ(whole.append_fd(fd), 200000);
    EXPECT_TRUE(holds_source(whole, 0, 200000));
    EXPECT_EQ(whole.try_append_fd(fd), 0); // at the end
    ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
    V pieces;
    for (const std::size_t piece : {1, 1023, 50000}) {
        EXPECT_EQ(pieces.try_append_fd(fd, piece), static_cast<std::ptrdiff_t>(piece));
    }
    EXPECT_TRUE(holds_source(pieces, 0, 51024));
    std::fclose(file);
}

// Descriptors whose reads fail: -1 with read's errno from both forms, never
// an exception, and the vector as it was.
TEST(VectorAppendFd, ReadErrorsAreResults) {
    const int dir = open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    const Pipe empty(0, true); // no data yet, the writer open: a read would wait
    ASSERT_EQ(fcntl(empty.reader(), F_SETFL, O_NONBLOCK), 0);
    const int closed = dup(dir); // opened last, so no descriptor reuses it
    ASSERT_GE(closed, 0);
    close(closed);
    struct Case {
        const char* what;
        int fd, error;
    } const cases[] = {
        {"a closed descriptor", closed, EBADF},
        {"a directory", dir, EISDIR},
        {"a non-blocking pipe with nothing to read", empty.reader(), EAGAIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        V v = counting_vector<V>(10);
        const std::uint8_t* const storage = v.data();
        errno = 0;
        EXPECT_EQ(v.append_fd(c.fd, SIZE_MAX), -1);
        EXPECT_EQ(errno, c.error);
        errno = 0;
        EXPECT_EQ(v.try_append_fd(c.fd, SIZE_MAX), -1);
        EXPECT_EQ(errno, c.error);
        EXPECT_EQ(v.size(), 10U);
        EXPECT_EQ(v.data(), storage);
        EXPECT_EQ(v, counting_vector<V>(10));
    }
    close(dir);
}

std::atomic<int> interruptions{0};
extern "C" void count_interruption(int /*signal*/) {
    interruptions.fetch_add(1);
}

// A read a signal interrupts (EINTR) is retried: the reader waits on an empty
// pipe while another thread signals it a few times, then writes and closes.
TEST(VectorAppendFd, InterruptedReadIsRetried) {
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = count_interruption;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: the read returns EINTR
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
    interruptions = 0;
    Pipe in(0, true);
    const pthread_t reader = pthread_self();
    std::thread writer([&] {
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            pthread_kill(reader, SIGUSR1);
        }
        (void)!write(in.ends[1], source.data(), 3000);
        in.close_writer();
    });
    V v;
    const std::ptrdiff_t got = v.append_fd(in.reader());
    writer.join();
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(got, 3000);
    EXPECT_GE(interruptions.load(), 1);
    EXPECT_TRUE(holds_source(v, 0, 3000));
}

} // namespace
