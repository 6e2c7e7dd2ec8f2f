// SPDX-License-Identifier: MIT
// One small operation repeated, for an instruction count (valgrind's
// callgrind; perf/small-ops-count.sh takes the difference of two counts):
//   vec8_small_ops std|vec8|std_pmr|vec8_pmr push|copy|insert|resize N REPS [arena]
// push: N push_backs into a new vector; copy: a copy of a vector of N bytes;
// insert: insert(end(), ...) of N bytes into a new vector; resize: resize(N)
// of a new vector (not on the pmr kinds). Every repetition releases what it
// built. The pmr kinds run on the default resource, or with `arena` on a
// monotonic arena made for each repetition over a buffer of the run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory_resource>
#include <string_view>
#include <vector>

#include <vec8/vector.hpp>

namespace {

// The storage escapes, so that no compiler drops an allocation it can see
// through (clang elides a new and delete pair otherwise).
void keep(const void* p) {
    asm volatile("" : : "g"(p) : "memory");
}

template <class V, class Make>
unsigned run(const char* op, std::size_t n, long reps, const std::vector<std::uint8_t>& src,
             Make make) {
    unsigned sum = 0;
    for (long r = 0; r < reps; ++r) {
        make([&](auto&&... resource) {
            if (std::strcmp(op, "copy") == 0) {
                static const V from(src.begin(), src.end());
                const V v(from, resource...);
                keep(v.data());
                sum += v[0];
            } else if (std::strcmp(op, "push") == 0) {
                V v(resource...);
                for (std::size_t i = 0; i < n; ++i) {
                    v.push_back(static_cast<std::uint8_t>(i));
                }
                keep(v.data());
                sum += v[0];
            } else if (std::strcmp(op, "insert") == 0) {
                V v(resource...);
                v.insert(v.end(), src.data(), src.data() + n);
                keep(v.data());
                sum += v[0];
            } else {
                V v(resource...);
                v.resize(n);
                keep(v.data());
                sum += v[0];
            }
        });
    }
    return sum;
}

template <class V> unsigned plain(const char* op, std::size_t n, long reps) {
    const std::vector<std::uint8_t> src(n, 7);
    return run<V>(op, n, reps, src, [](auto body) { body(); });
}

template <class V> unsigned on_resource(const char* op, std::size_t n, long reps, bool arena) {
    const std::vector<std::uint8_t> src(n, 7);
    std::vector<unsigned char> buffer(4 * n + 4096);
    return run<V>(op, n, reps, src, [&](auto body) {
        std::pmr::monotonic_buffer_resource pool(buffer.data(), buffer.size());
        body(arena ? static_cast<std::pmr::memory_resource*>(&pool)
                   : std::pmr::get_default_resource());
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fputs("usage: vec8_small_ops std|vec8|std_pmr|vec8_pmr push|copy|insert|resize N "
                   "REPS [arena]\n",
                   stderr);
        return 2;
    }
    const std::string_view kind = argv[1];
    const std::size_t n = std::strtoull(argv[3], nullptr, 10);
    const long reps = std::strtol(argv[4], nullptr, 10);
    const bool arena = argc > 5 && std::strcmp(argv[5], "arena") == 0;
    unsigned sum = 0;
    if (kind == "std") {
        sum = plain<std::vector<std::uint8_t>>(argv[2], n, reps);
    } else if (kind == "vec8") {
        sum = plain<vec8::inplace::vector<std::uint8_t>>(argv[2], n, reps);
    } else if (kind == "std_pmr") {
        sum = on_resource<std::pmr::vector<std::uint8_t>>(argv[2], n, reps, arena);
    } else {
        sum = on_resource<vec8::pmr::vector<std::uint8_t>>(argv[2], n, reps, arena);
    }
    std::printf("%u\n", sum);
    return 0;
}
