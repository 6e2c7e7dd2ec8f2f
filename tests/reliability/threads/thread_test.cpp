// SPDX-License-Identifier: MIT
// What may run at once (the "Threads" guarantee of <vec8/vec8.h>): threads
// that each grow, copy, erase and release vectors of their own, through the
// free functions of both editions, both buffers and the drop-in vector, all
// reading one shared vector of each interface meanwhile. Built and run under
// ThreadSanitizer in CI (the tsan preset), where any data race fails the test;
// elsewhere it checks the contents every thread ends with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory_resource>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <vec8/buffer.hpp>
#include <vec8/copying.hpp>
#include <vec8/inplace.hpp>
#include <vec8/vector.hpp>

namespace {

namespace inplace = vec8::inplace;
namespace copying = vec8::copying;
using vec8::elem_t;
using vec8::Vec8_t;

// The byte at position i of a thread's vectors: each thread writes its own.
elem_t byte_at(std::uint32_t seed, std::size_t i) {
    return static_cast<elem_t>(seed * 31 + i * 7);
}
bool holds(const elem_t* data, std::size_t size, std::uint32_t seed, std::size_t from = 0) {
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != byte_at(seed, from + i)) {
            return false;
        }
    }
    return true;
}

// Made before the threads start and only read while they run: the bytes
// byte_at(0, i), as a record and as a drop-in vector.
constexpr std::size_t shared_size = 5000;
struct Shared {
    Vec8_t record = inplace::create(nullptr);
    inplace::vector<std::uint8_t> vector;
    Shared() {
        for (std::size_t i = 0; i < shared_size; ++i) {
            (void)inplace::add_back(&record, byte_at(0, i));
            vector.push_back(static_cast<std::uint8_t>(byte_at(0, i)));
        }
    }
    ~Shared() { vec8::destroy(&record); }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;
};
const Shared* shared = nullptr;

// Reads of the shared vectors, as every thread makes them.
bool read_shared() {
    elem_t last = 0;
    const int sink = open("/dev/null", O_WRONLY);
    const bool written =
        vec8::write_fd(&shared->record, sink) == static_cast<std::ptrdiff_t>(shared_size);
    close(sink);
    return written && vec8_get(&shared->record, shared_size - 1, &last) == 0 &&
           last == byte_at(0, shared_size - 1) && shared->vector.size() == shared_size &&
           std::equal(shared->vector.begin(), shared->vector.end(),
                      reinterpret_cast<const std::uint8_t*>(shared->record.arr));
}

// The length of a round's vectors: past a few growths, and in the last round
// past 4 MiB, where the default allocator advises huge pages.
constexpr unsigned rounds = 16; // per interface and thread
std::size_t length(std::uint32_t seed, unsigned round) {
    return round == rounds - 1 ? (std::size_t{5} << 20) : 2000 + seed % 3000;
}

// Each interface's round: true when every check held.

bool inplace_round(std::uint32_t seed, unsigned round) {
    const std::size_t n = length(seed, round);
    Vec8_t v = inplace::create(nullptr);
    for (std::size_t i = 0; i < 3000; ++i) {
        (void)inplace::add_back(&v, byte_at(seed, i));
    }
    Vec8_t tail{nullptr, 0, 0};
    for (std::size_t i = 3000; i < n; ++i) {
        (void)inplace::add_back(&tail, byte_at(seed, i));
    }
    (void)inplace::append(&v, tail.arr, tail.size);
    vec8::destroy(&tail);
    bool ok = v.size == std::max<std::size_t>(n, 3000) && holds(v.arr, v.size, seed);
    // A copy, cut at both ends, with the shared bytes between.
    Vec8_t copy{nullptr, 0, 0};
    (void)inplace::append(&copy, v.arr, v.size);
    ok = ok && inplace::erase(&copy, 0, 100) != nullptr && inplace::erase(&copy, 0) != nullptr &&
         inplace::try_insert(&copy, 0, shared->record.arr, shared->record.size) == 0 &&
         holds(copy.arr + shared_size, copy.size - shared_size, seed, 101);
    (void)inplace::resize(&copy, shared_size);
    (void)inplace::shrink_to_fit(&copy);
    ok = ok && holds(copy.arr, copy.size, 0) && inplace::try_reserve(&copy, n) == 0;
    vec8::destroy(&copy);
    vec8::destroy(&v);
    return ok;
}

bool copying_round(std::uint32_t seed, unsigned round) {
    const std::size_t n = length(seed, round);
    Vec8_t v = copying::create(nullptr);
    for (std::size_t i = 0; i < n; ++i) {
        v = copying::add_back(&v, byte_at(seed, i));
    }
    bool ok = v.size == n && holds(v.arr, v.size, seed);
    Vec8_t copy{nullptr, 0, 0};
    ok = ok && copying::try_append(&copy, v.arr, v.size) == 0 &&
         copying::try_append(&copy, shared->record.arr, shared->record.size) == 0 &&
         holds(copy.arr, n, seed) && holds(copy.arr + n, shared_size, 0);
    copy = copying::reserve(&copy, 2 * copy.capacity);
    copy = copying::shrink_to_fit(&copy);
    ok = ok && copy.size == n + shared_size;
    vec8::destroy(&copy);
    vec8::destroy(&v);
    return ok;
}

bool inplace_buffer_round(std::uint32_t seed, unsigned round) {
    const std::size_t n = length(seed, round);
    inplace::buffer b;
    for (std::size_t i = 0; i < n; ++i) {
        b.push_back(byte_at(seed, i));
    }
    inplace::buffer copy;
    copy.append(b.data(), b.size());
    copy.erase(0, 10);
    copy.insert(0, shared->record.arr, 10);
    bool ok = !b.failed() && !copy.failed() && holds(b.data(), n, seed) &&
              holds(copy.data(), 10, 0) && holds(copy.data() + 10, n - 10, seed, 10);
    Vec8_t given = copy.release();
    ok = ok && given.size == n;
    vec8::destroy(&given);
    return ok;
}

bool copying_buffer_round(std::uint32_t seed, unsigned round) {
    const std::size_t n = length(seed, round);
    copying::buffer b;
    for (std::size_t i = 0; i < n; ++i) {
        b.push_back(byte_at(seed, i));
    }
    copying::buffer copy;
    copy.append(shared->record.arr, shared->record.size);
    copy.append(b.data(), b.size());
    copy.shrink_to_fit();
    const bool ok = !b.failed() && !copy.failed() && holds(copy.data(), shared_size, 0) &&
                    holds(copy.data() + shared_size, n, seed);
    b = copying::buffer();
    return ok;
}

// A drop-in vector of type V whose storage comes from `alloc`: the default
// vector, or any allocator-aware vector of the same interface.
template <class V>
bool vector_round(std::uint32_t seed, unsigned round, const typename V::allocator_type& alloc) {
    const std::size_t n = length(seed, round);
    const auto at = [seed](std::size_t i) { return static_cast<std::uint8_t>(byte_at(seed, i)); };
    V v(alloc);
    for (std::size_t i = 0; i < n / 2; ++i) {
        v.push_back(at(i));
    }
    v.resize_and_overwrite(n, [&](std::uint8_t* p, std::size_t m) {
        for (std::size_t i = n / 2; i < m; ++i) {
            p[i] = at(i);
        }
        return m;
    });
    V copy(v.begin(), v.end(), alloc);
    bool ok = v.size() == n && copy.size() == n;
    if (!ok) {
        return false;
    }
    copy.erase(copy.begin(), copy.begin() + 10);
    copy.insert(copy.begin(), shared->vector.begin(), shared->vector.begin() + 10);
    for (std::size_t i = 0; ok && i < n; ++i) {
        ok = v[i] == at(i) && copy[i] == (i < 10 ? shared->vector[i] : at(i));
    }
    copy = v;
    ok = ok && copy == v;
    v.clear();
    v.shrink_to_fit();
    copy = V(alloc);
    return ok;
}

// The one resource every thread's pmr vectors share.
std::pmr::synchronized_pool_resource pool;

struct Interface {
    const char* name;
    std::function<bool(std::uint32_t seed, unsigned round)> round;
};

const Interface interfaces[] = {
    {"in place, free functions", inplace_round},
    {"copying, free functions", copying_round},
    {"in-place buffer", inplace_buffer_round},
    {"copying buffer", copying_buffer_round},
    {"drop-in vector",
     [](std::uint32_t seed, unsigned round) {
         return vector_round<inplace::vector<std::uint8_t>>(seed, round, {});
     }},
    {"pmr vector",
     [](std::uint32_t seed, unsigned round) {
         return vector_round<vec8::pmr::vector<std::uint8_t>>(seed, round, &pool);
     }},
};
constexpr std::size_t interface_count = std::size(interfaces);

// Eight threads, each through every interface in turn from a different
// start, so that every interface runs beside the others and beside itself.
TEST(Threads, OwnVectorsInEveryInterfaceAndSharedReads) {
    const Shared made;
    shared = &made;
    constexpr unsigned threads = 8;
    std::vector<std::vector<const char*>> failures(threads);
    std::vector<std::thread> running;
    for (unsigned t = 0; t < threads; ++t) {
        running.emplace_back([t, &failures] {
            for (unsigned r = 0; r < rounds * interface_count; ++r) {
                const Interface& use = interfaces[(t + r) % interface_count];
                const auto seed = static_cast<std::uint32_t>(t * 1000 + r);
                if (!use.round(seed, r / interface_count) || !read_shared()) {
                    failures[t].push_back(use.name);
                }
            }
        });
    }
    for (std::thread& th : running) {
        th.join();
    }
    shared = nullptr;
    for (unsigned t = 0; t < threads; ++t) {
        for (const char* name : failures[t]) {
            ADD_FAILURE() << "thread " << t << ": " << name;
        }
    }
}

} // namespace
