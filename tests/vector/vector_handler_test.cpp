// SPDX-License-Identifier: MIT
// vec8::inplace::vector<T> built without exceptions (-fno-exceptions): each
// failure reaches the handler, by default one line on standard error and an
// abort; an installed handler gets the failure and the member; one that
// returns is followed by an abort; the try_ members never reach it.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

#include <vec8/vector.hpp>

#if defined(__cpp_exceptions) || defined(__EXCEPTIONS)
#error "this test is built without exceptions"
#endif

namespace {

using V = vec8::inplace::vector<unsigned char>;
using vec8::inplace::vector_failure;

// The largest size a vector may have: one more is a length error.
constexpr std::size_t huge = V::max_size();

// Every allocation refused while it lives, so that a growth fails as a
// refused allocation (std::bad_alloc) without asking the system for an
// impossible block, which sanitizer runtimes report on standard error.
class RefuseAllocations {
public:
    RefuseAllocations() {
        vec8_allocator refusing{};
        refusing.allocate = [](std::size_t, void*) -> void* { return nullptr; };
        refusing.release = [](void*, std::size_t, void*) {};
        vec8::set_allocator(&refusing);
    }
    ~RefuseAllocations() { vec8::set_allocator(&saved_); }
    RefuseAllocations(const RefuseAllocations&) = delete;
    RefuseAllocations& operator=(const RefuseAllocations&) = delete;

private:
    vec8::allocator saved_ = vec8::save_allocator();
};

TEST(VectorHandlerDeathTest, DefaultHandlerPrintsOneLineAndAborts) {
    V v;
    const RefuseAllocations refused;
    EXPECT_EXIT(v.reserve(4096), ::testing::KilledBySignal(SIGABRT),
                "^vec8::inplace::vector::reserve: std::bad_alloc\n$");
    EXPECT_EXIT(v.resize(huge + 1), ::testing::KilledBySignal(SIGABRT),
                "^vec8::inplace::vector::resize: std::length_error\n$");
    EXPECT_EXIT((void)v.at(0), ::testing::KilledBySignal(SIGABRT),
                "^vec8::inplace::vector::at: std::out_of_range\n$");
    EXPECT_EXIT(v.insert(v.begin(), 4096, 1), ::testing::KilledBySignal(SIGABRT),
                "^vec8::inplace::vector::insert: std::bad_alloc\n$");
    const auto nothing = [](unsigned char*, std::size_t) { return 0; };
    EXPECT_EXIT(v.resize_and_overwrite(4096, nothing), ::testing::KilledBySignal(SIGABRT),
                "^vec8::inplace::vector::resize_and_overwrite: std::bad_alloc\n$");
    const int fd = open("/dev/zero", O_RDONLY);
    EXPECT_EXIT((void)v.append_fd(fd, 1), ::testing::KilledBySignal(SIGABRT),
                "^vec8::inplace::vector::append_fd: std::bad_alloc\n$");
    close(fd);
}

void exit_with_code(vector_failure failure, const char* member) {
    std::fprintf(stderr, "handled %d in %s\n", static_cast<int>(failure), member);
    std::exit(40 + static_cast<int>(failure));
}

void returns(vector_failure /*failure*/, const char* /*member*/) {
    std::fputs("returned\n", stderr);
}

TEST(VectorHandlerDeathTest, InstalledHandlerIsCalled) {
    const auto before = vec8::inplace::set_vector_failure_handler(&exit_with_code);
    V v;
    const RefuseAllocations refused;
    EXPECT_EXIT(v.reserve(4096), ::testing::ExitedWithCode(40), "^handled 0 in reserve\n$");
    EXPECT_EXIT(v.reserve(huge + 1), ::testing::ExitedWithCode(41), "^handled 1 in reserve\n$");
    EXPECT_EXIT((void)v.at(3), ::testing::ExitedWithCode(42), "^handled 2 in at\n$");
    vec8::inplace::set_vector_failure_handler(&returns);
    EXPECT_EXIT(v.reserve(4096), ::testing::KilledBySignal(SIGABRT), "^returned\n$");
    // Null restores the default.
    EXPECT_EQ(vec8::inplace::set_vector_failure_handler(nullptr), &returns);
    EXPECT_EXIT(v.reserve(4096), ::testing::KilledBySignal(SIGABRT), "std::bad_alloc");
    vec8::inplace::set_vector_failure_handler(before);
}

TEST(VectorHandler, TryMembersNeverCallIt) {
    vec8::inplace::set_vector_failure_handler(&exit_with_code);
    V v{1, 2, 3};
    {
        const RefuseAllocations refused;
        EXPECT_FALSE(v.try_reserve(4096));
    }
    EXPECT_FALSE(v.try_resize(huge + 1));
    EXPECT_FALSE(v.try_append(v.data(), huge));
    EXPECT_FALSE(
        v.try_resize_and_overwrite(huge + 1, [](unsigned char*, std::size_t) { return 0; }));
    {
        V none; // no room: the byte read needs a growth
        const RefuseAllocations refused;
        const int fd = open("/dev/zero", O_RDONLY);
        errno = 0;
        EXPECT_EQ(none.try_append_fd(fd, 1), -1);
        EXPECT_EQ(errno, ENOMEM);
        close(fd);
    }
    EXPECT_EQ(v.size(), 3U);
    v.push_back(4); // and the growing members work as usual
    EXPECT_EQ(v.size(), 4U);
    vec8::inplace::set_vector_failure_handler(nullptr);
}

} // namespace
