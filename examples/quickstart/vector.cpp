// SPDX-License-Identifier: MIT
// The drop-in: std::vector<std::uint8_t> code with the type name changed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include <vec8/vector.hpp>

int main() {
    vec8::inplace::vector<std::uint8_t> bytes{'v', 'e', 'c', '8'};
    bytes.insert(bytes.begin(), 3, '>');              // ">>>vec8"
    bytes.push_back('!');                             // ">>>vec8!"
    std::reverse(bytes.begin() + 3, bytes.end() - 1); // ">>>8cev!"
    const auto copy = bytes;
    std::printf("%.*s, equal %d\n", static_cast<int>(copy.size()),
                reinterpret_cast<const char*>(copy.data()), copy == bytes);
    try {
        std::printf("%d\n", bytes.at(bytes.size())); // past the end: throws, as std::vector
    } catch (const std::out_of_range&) {
        std::puts("at(size()): std::out_of_range");
    }
}
