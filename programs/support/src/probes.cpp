// SPDX-License-Identifier: MIT
#include <support/probes.hpp>

#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace support {

Timestamp now() noexcept {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return Timestamp{ts.tv_sec, ts.tv_nsec};
}

std::int64_t peak_rss_kb() noexcept {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) {
        return 0;
    }
    return usage.ru_maxrss;
}

std::int64_t get_mem_mb() noexcept {
    return kb_to_whole_mb(peak_rss_kb());
}

void print_rusage(const char* label) {
    std::printf("%s: %.2f MB maxRSS\n", label, kb_to_mb(peak_rss_kb()));
}

std::uint64_t get_physical_mem() noexcept {
    // Plain system calls rather than stdio: the probe allocates nothing, so it
    // works (and counts no allocation) when the heap is exhausted.
    const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    char text[128];
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got <= 0) {
        return 0;
    }
    // "total resident shared ...": skip the first field, parse the second.
    const char* p = text;
    const char* const stop = text + got;
    while (p < stop && *p != ' ') {
        ++p;
    }
    if (p == stop) {
        return 0;
    }
    ++p;
    std::uint64_t pages = 0;
    bool any = false;
    for (; p < stop && *p >= '0' && *p <= '9'; ++p) {
        pages = pages * 10 + static_cast<std::uint64_t>(*p - '0');
        any = true;
    }
    const long page = sysconf(_SC_PAGESIZE);
    if (!any || page <= 0) {
        return 0;
    }
    return pages * static_cast<std::uint64_t>(page);
}

} // namespace support
