// SPDX-License-Identifier: MIT
// vec8_rle_cpp: vec8_rle (rle.c) in C++17, on vec8::inplace::buffer.
//
//   vec8_rle_cpp < input > output
//
// The buffers read the input straight from the descriptor (append_fd), with
// an exact reserve when its size is known, and the encoder writes into the
// output's spare room before commit(). The spare room is reached through the
// C function, since spare() returns a std::span and is declared from C++20 on.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include <vec8/buffer.hpp>

#include "rle.h"

namespace {

int fail(const char* what) {
    std::fprintf(stderr, "vec8_rle_cpp: %s: %s\n", what, std::strerror(errno));
    return 1;
}

} // namespace

int main() {
    vec8::inplace::buffer in;
    // One byte over a regular file's size: the read that finds the end has
    // room and needs no growth. A pipe grows by doubling.
    const std::size_t known = rle_file_size(STDIN_FILENO);
    if ((known > 0 && !in.reserve_exact(known + 1)) || in.append_fd(STDIN_FILENO, SIZE_MAX) < 0) {
        return fail("reading standard input");
    }

    vec8::inplace::buffer out;
    if (in.size() > SIZE_MAX / 2 || !out.reserve_exact(2 * in.size())) {
        errno = ENOMEM;
        return fail("encoding");
    }
    if (in.size() > 0) {
        // The bytes as unsigned, and the room after the output's (no) elements.
        unsigned char* const spare = vec8::bytes(&out.record()) + out.size();
        out.commit(rle_encode(vec8::bytes(&in.record()), in.size(), spare));
    }

    if (out.write_fd(STDOUT_FILENO) < 0) {
        return fail("writing standard output");
    }
    return 0;
}
