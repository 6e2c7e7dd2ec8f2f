// SPDX-License-Identifier: MIT
// The loops of memory_perf.cpp whose container lives in memory between calls,
// as in real code: each is compiled in memory_loops.cpp (the C ones in
// memory_loops.c), out of the caller's sight, so that the container is
// reached through a reference the compiler cannot see through, and every
// byte stored through its storage may, for all the compiler knows, land in
// the container's own fields.
//   *_ref       push_back of n bytes into a container reached by reference
//   *_counted   the same, also storing a std::size_t through a pointer on
//               each pass (a position counter, as a decoder keeps one)
//   *_adapter   a serializer's output adapter, called through a virtual
//               function: a one-byte header (put) and a payload of 1 to 23
//               bytes from a table (write, an insert at the end or an append)
// The C interface's twins take a Vec8_t* and compare vec8_inplace_add_back
// and vec8_inplace_append with the same code by hand.
#ifndef VEC8_PERF_MEMORY_LOOPS_HPP
#define VEC8_PERF_MEMORY_LOOPS_HPP

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <vec8/buffer.hpp>
#include <vec8/vector.hpp>

namespace vec8::perf::memory {

using std_vector = std::vector<std::uint8_t>;
using vec8_vector = vec8::inplace::vector<std::uint8_t>;
using vec8_buffer = vec8::inplace::buffer;

// What a serializer writes into.
class output {
public:
    output() = default;
    output(const output&) = delete;
    output& operator=(const output&) = delete;
    virtual ~output() = default;
    virtual void put(std::uint8_t byte) = 0;
    virtual void write(const std::uint8_t* bytes, std::size_t n) = 0;
};

// An adapter over each container (memory_loops.cpp defines them).
std::unique_ptr<output> adapter_of(std_vector& v);
std::unique_ptr<output> adapter_of(vec8_vector& v);
std::unique_ptr<output> adapter_of(vec8_buffer& v);

void fill_ref(std_vector& v, std::size_t n);
void fill_ref(vec8_vector& v, std::size_t n);
void fill_ref(vec8_buffer& v, std::size_t n);
void fill_counted(std_vector& v, std::size_t* at, std::size_t n);
void fill_counted(vec8_vector& v, std::size_t* at, std::size_t n);
void fill_counted(vec8_buffer& v, std::size_t* at, std::size_t n);

// The serializer: `items` items, each a header byte and a payload of
// lengths[i % 256] bytes from `from`.
void serialize(output& out, const std::uint8_t* from, const std::uint8_t* lengths,
               std::size_t items);

// The appends of memory_perf.cpp through the in-place resize: the payload
// written into the room resize opened (resize within the capacity).
void fill_resized(std_vector& v, const std::uint8_t* from, const std::uint8_t* lengths,
                  std::size_t items);
void fill_resized(vec8_vector& v, const std::uint8_t* from, const std::uint8_t* lengths,
                  std::size_t items);

} // namespace vec8::perf::memory

extern "C" {
// vec8_inplace_add_back of n bytes through the pointer, and by hand (a room
// test, the growth out of line).
void vec8_mem_add_back(Vec8_t* vec, std::size_t n);
void vec8_mem_add_back_hand(Vec8_t* vec, std::size_t n);
// The same storing a size_t through `at` on each pass.
void vec8_mem_add_back_counted(Vec8_t* vec, std::size_t* at, std::size_t n);
void vec8_mem_add_back_counted_hand(Vec8_t* vec, std::size_t* at, std::size_t n);
// n appends of 8 bytes, and of lengths[i % 256] bytes.
void vec8_mem_append8(Vec8_t* vec, const char* from, std::size_t n);
void vec8_mem_append8_hand(Vec8_t* vec, const char* from, std::size_t n);
void vec8_mem_append_table(Vec8_t* vec, const char* from, const unsigned char* lengths,
                           std::size_t n);
void vec8_mem_append_table_hand(Vec8_t* vec, const char* from, const unsigned char* lengths,
                                std::size_t n);
}

#endif // VEC8_PERF_MEMORY_LOOPS_HPP
