// SPDX-License-Identifier: MIT
// rle_std_vector: vec8_rle_cpp (rle.cpp) on std::vector, the way a C++17
// codebase writes it without vec8: the input read into the vector's resized
// room, the output resized to its bound (zero-filled) and overwritten. The
// same steps otherwise, so that the two differ only in the vector.
//
//   rle_std_vector < input > output
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "rle.h"

namespace {

int fail(const char* what) {
    std::fprintf(stderr, "rle_std_vector: %s: %s\n", what, std::strerror(errno));
    return 1;
}

// Appends what fd reads until end of file, doubling when full: true, or
// false with errno.
bool read_all(std::vector<std::uint8_t>& into, int fd) {
    std::size_t size = into.size();
    for (;;) {
        if (size == into.size()) {
            // The reserved room first, then doubling.
            const std::size_t doubled = size < 1024 ? 1024 : 2 * size;
            into.resize(into.capacity() > size ? into.capacity() : doubled);
        }
        const ssize_t got = read(fd, into.data() + size, into.size() - size);
        if (got == 0) {
            into.resize(size);
            return true;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        size += static_cast<std::size_t>(got);
    }
}

} // namespace

int main() {
    std::vector<std::uint8_t> in;
    const std::size_t known = rle_file_size(STDIN_FILENO);
    if (known > 0) {
        in.reserve(known + 1);
    }
    if (!read_all(in, STDIN_FILENO)) {
        return fail("reading standard input");
    }

    std::vector<std::uint8_t> out(2 * in.size());
    out.resize(rle_encode(in.data(), in.size(), out.data()));

    if (rle_write_all(STDOUT_FILENO, out.data(), out.size()) != 0) {
        return fail("writing standard output");
    }
    return 0;
}
