// SPDX-License-Identifier: MIT
// Clock and memory probes, and the unit conversions of every printed figure.
//
//   now()               monotonic timestamp (seconds, nanoseconds)
//   time_diff(a, b)     seconds from a to b, as a double
//   peak_rss_kb()       peak resident set size so far, in kilobytes
//   get_mem_mb()        the same in whole megabytes
//   print_rusage(label) prints "<label>: <peak> MB maxRSS"
//   get_physical_mem()  current resident size in bytes (0 if unknown)
#ifndef SUPPORT_PROBES_HPP
#define SUPPORT_PROBES_HPP

#include <cstddef>
#include <cstdint>

namespace support {

struct Timestamp {
    std::int64_t sec;
    std::int64_t nsec;
};

// Reads CLOCK_MONOTONIC.
Timestamp now() noexcept;

// (end.sec - start.sec) + (end.nsec - start.nsec) / 1e9. A negative nanosecond
// difference across a second boundary is simply added to the whole seconds.
constexpr double time_diff(Timestamp start, Timestamp end) noexcept {
    return static_cast<double>(end.sec - start.sec) +
           static_cast<double>(end.nsec - start.nsec) / 1e9;
}

// Peak resident set size of the process in kilobytes (getrusage, ru_maxrss).
// Never decreases during a run.
std::int64_t peak_rss_kb() noexcept;

// Peak resident set size in whole megabytes: peak_rss_kb() / 1024.
std::int64_t get_mem_mb() noexcept;

// Prints "%s: %.2f MB maxRSS\n" with `label` and the peak in megabytes.
void print_rusage(const char* label);

// Current resident size of the process in bytes: resident pages (the second
// field of /proc/self/statm) times the page size. 0 when the query fails.
std::uint64_t get_physical_mem() noexcept;

// Unit conversions of the printed figures.
constexpr std::int64_t kb_to_whole_mb(std::int64_t kb) noexcept {
    return kb / 1024;
}
constexpr double kb_to_mb(std::int64_t kb) noexcept {
    return static_cast<double>(kb) * (1.0 / 1024);
}
constexpr double bytes_to_mb(double bytes) noexcept {
    return bytes * (1.0 / 1024) * (1.0 / 1024);
}
constexpr double bytes_to_gb(double bytes) noexcept {
    return bytes * (1.0 / 1024) * (1.0 / 1024) * (1.0 / 1024);
}

} // namespace support

#endif // SUPPORT_PROBES_HPP
