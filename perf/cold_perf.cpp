// SPDX-License-Identifier: MIT
// One large operation, timed on the first large block of a fresh process
// (cold) and again after its release (warm), for perf/cold.py, which starts a
// process per measurement:
//   vec8_cold_perf <operation> <kind> <bytes> [runs]
// operation: push_back  N push_backs into a new, empty vector
//            insert     insert(end(), first, last) of N bytes into a new vector
//            resize     resize(N) of a new vector, then every byte overwritten
//            copy       copy construction from a vector of N bytes (built first,
//                       untimed)
//            add_back   N vec8_inplace_add_back into a new record (kind vec8);
//                       N push_backs (kind std)
// kind:      vec8 (vec8::inplace::vector<std::uint8_t>, or the free functions)
//            or std (std::vector<std::uint8_t>)
// runs:      how many times the operation runs (default 1), each including the
//            release of what it built; the first run is cold, the others warm.
// Prints "<operation> <kind> <bytes>" and each run's time in microseconds. The
// huge-page policy is the process's (VEC8_HUGE_PAGES); the allocator state is
// glibc's own, as a program meets it, not the fixed one of the other
// benchmarks.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include <vec8/vec8.h>
#include <vec8/vector.hpp>

namespace {

using std_kind = std::vector<std::uint8_t>;
using vec8_kind = vec8::inplace::vector<std::uint8_t>;

constexpr std::uint8_t byte_at(std::size_t i) noexcept {
    return static_cast<std::uint8_t>(i);
}

// Makes the bytes behind `p` observable.
inline void keep(const void* p) {
    asm volatile("" : : "r"(p) : "memory");
}

template <class V> void push_back(std::size_t n) {
    V v;
    for (std::size_t i = 0; i < n; ++i) {
        v.push_back(byte_at(i));
    }
    keep(v.data());
}

template <class V> void insert(const std::uint8_t* bytes, std::size_t n) {
    V v;
    v.insert(v.end(), bytes, bytes + n);
    keep(v.data());
}

template <class V> void resize(std::size_t n) {
    V v;
    v.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        v[i] = byte_at(i);
    }
    keep(v.data());
}

template <class V> void copy(const V& from) {
    const V v(from);
    keep(v.data());
}

void add_back(std::size_t n) {
    Vec8_t vec = vec8_inplace_create(nullptr);
    for (std::size_t i = 0; i < n; ++i) {
        vec = vec8_inplace_add_back(&vec, static_cast<std::int8_t>(i));
    }
    keep(vec.arr);
    vec8_destroy(&vec);
}

// The operation's runs, each timed; false when the operation is unknown or its
// input cannot be had.
template <class V>
bool run(std::string_view operation, std::size_t n, int runs, bool free_functions) {
    // The input of insert and copy, made before the clock starts: a plain
    // block for insert, a vector of the kind for copy. Neither is released
    // before the last run, so no run lands on memory it gave back.
    std::uint8_t* bytes = nullptr;
    V from;
    if (operation == "insert") {
        bytes = static_cast<std::uint8_t*>(std::malloc(n));
        if (bytes == nullptr) {
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) {
            bytes[i] = byte_at(i * 131);
        }
    } else if (operation == "copy") {
        from.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            from[i] = byte_at(i * 131);
        }
    } else if (operation != "push_back" && operation != "resize" && operation != "add_back") {
        return false;
    }
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        if (operation == "push_back" || (operation == "add_back" && !free_functions)) {
            push_back<V>(n);
        } else if (operation == "add_back") {
            add_back(n);
        } else if (operation == "insert") {
            insert<V>(bytes, n);
        } else if (operation == "resize") {
            resize<V>(n);
        } else {
            copy<V>(from);
        }
        const auto stop = std::chrono::steady_clock::now();
        std::printf(
            " %lld",
            static_cast<long long>(
                std::chrono::duration_cast<std::chrono::microseconds>(stop - start).count()));
    }
    std::free(bytes);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr,
                     "usage: %s push_back|insert|resize|copy|add_back vec8|std bytes [runs]\n",
                     argv[0]);
        return 2;
    }
    const std::string_view operation = argv[1];
    const std::string_view kind = argv[2];
    const auto n = static_cast<std::size_t>(std::strtoull(argv[3], nullptr, 10));
    const int runs = argc == 5 ? std::atoi(argv[4]) : 1;
    if ((kind != "vec8" && kind != "std") || n == 0 || runs < 1) {
        std::fprintf(stderr, "%s: bad arguments\n", argv[0]);
        return 2;
    }
    std::printf("%s %s %zu", argv[1], argv[2], n);
    const bool done = kind == "vec8" ? run<vec8_kind>(operation, n, runs, true)
                                     : run<std_kind>(operation, n, runs, false);
    std::printf("\n");
    if (!done) {
        std::fprintf(stderr, "%s: unknown operation, or no memory for its input\n", argv[0]);
        return 1;
    }
    return 0;
}
