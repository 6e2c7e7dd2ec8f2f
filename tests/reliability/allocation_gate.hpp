// SPDX-License-Identifier: MIT
// The allocation gate of the differential checks: the binaries that use it are
// linked with -Wl,--wrap=malloc,--wrap=calloc,--wrap=realloc, so every malloc,
// calloc and realloc of the library (and of the checks' own code) passes
// through it.
//
// A request of model::Allocator::impossible bytes or more fails at once, as
// it would in any allocator, without reaching the allocator itself (a
// sanitizer's allocator would warn about each one). While refusing is on,
// every request fails, so that the checks can make any single operation's
// allocation fail. The gate also counts the requests, so that the checks can
// tell how many allocations an operation attempted.
#ifndef VEC8_TESTS_RELIABILITY_ALLOCATION_GATE_HPP
#define VEC8_TESTS_RELIABILITY_ALLOCATION_GATE_HPP

namespace vec8::differential::gate {

void refuse(bool on);

// The requests (granted or not) since the last reset.
unsigned requests();
void reset_requests();

// Refuses every request while it lives, when `on`.
class Refusal {
public:
    explicit Refusal(bool on) : on_(on) {
        if (on_) {
            refuse(true);
        }
    }
    Refusal(const Refusal&) = delete;
    Refusal& operator=(const Refusal&) = delete;
    ~Refusal() {
        if (on_) {
            refuse(false);
        }
    }

private:
    bool on_;
};

} // namespace vec8::differential::gate

#endif // VEC8_TESTS_RELIABILITY_ALLOCATION_GATE_HPP
