// SPDX-License-Identifier: MIT
// Reads a file, upper-cases its ASCII letters, turns every 0xFF byte into
// '?', appends a trailer and writes the result: std::vector code, on
// vec8::inplace::vector<std::uint8_t>.
//   shout <input> <output>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string_view>

#include <vec8/vector.hpp>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: shout <input> <output>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    vec8::inplace::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    for (std::uint8_t& b : bytes) {
        if (b >= 'a' && b <= 'z') {
            b = static_cast<std::uint8_t>(b - 'a' + 'A');
        } else if (b == 0xFF) {
            b = '?';
        }
    }
    constexpr std::string_view trailer = "\n-- shouted\n";
    bytes.insert(bytes.end(), trailer.begin(), trailer.end());
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return in.bad() || !out ? 1 : 0;
}
