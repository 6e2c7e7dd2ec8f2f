// SPDX-License-Identifier: MIT
// The allocation gate; see allocation_gate.hpp.
#include "allocation_gate.hpp"

#include <cerrno>
#include <cstddef>

#include "model.hpp"

extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* block, std::size_t size);
}

namespace {

bool refusing = false;
unsigned requested = 0;

bool admit(std::size_t bytes) {
    ++requested;
    if (refusing || bytes >= vec8::model::Allocator::impossible) {
        errno = ENOMEM;
        return false;
    }
    return true;
}

} // namespace

namespace vec8::differential::gate {

void refuse(bool on) {
    refusing = on;
}

unsigned requests() {
    return requested;
}

void reset_requests() {
    requested = 0;
}

} // namespace vec8::differential::gate

extern "C" {

void* __wrap_malloc(std::size_t size) {
    return admit(size) ? __real_malloc(size) : nullptr;
}

void* __wrap_calloc(std::size_t count, std::size_t size) {
    // Only a product that fits is a size; calloc itself refuses the others.
    const std::size_t bytes = size != 0 && count > SIZE_MAX / size ? SIZE_MAX : count * size;
    return admit(bytes) ? __real_calloc(count, size) : nullptr;
}

void* __wrap_realloc(void* block, std::size_t size) {
    return admit(size) ? __real_realloc(block, size) : nullptr;
}

} // extern "C"
