// SPDX-License-Identifier: MIT
// The command line of the eight programs. Each runs a fixed script and reads
// no arguments; it also answers the two usual questions, so that it can be
// asked what it is before it is started:
//
//   <program>            runs the program, as always
//   <program> --help     what it does, how long it takes and how much memory
//   <program> -h         it needs, on standard output; exit status 0
//   <program> --version  "<program> (vec8) <version>"; exit status 0
//   anything else        "<program>: unknown argument '...'" and the usage
//                        line on standard error; exit status 2, nothing run
//
// The manual pages of the programs are made from their --help text: a first
// line with the usage, a paragraph with the one-line summary, then the
// paragraphs of the description. Header only: some programs link no support
// library.
#ifndef SUPPORT_ARGUMENTS_HPP
#define SUPPORT_ARGUMENTS_HPP

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <vec8/version.h>

namespace support {

struct ProgramInfo {
    const char* name;        // the program's own name, when argv[0] gives none
    const char* summary;     // one line: what the program is
    const char* description; // paragraphs of lines, separated by empty lines
};

namespace detail {

// The name the program was started under (a link may give it another one).
inline const char* program_name(int argc, char** argv, const char* fallback) {
    if (argc < 1 || argv[0] == nullptr || argv[0][0] == '\0') {
        return fallback;
    }
    const char* slash = std::strrchr(argv[0], '/');
    return slash != nullptr ? slash + 1 : argv[0];
}

inline void print_usage(std::FILE* out, const char* name) {
    std::fprintf(out, "Usage: %s [-h | --help | --version]\n", name);
}

} // namespace detail

// Returns, with nothing printed, when there are no arguments; otherwise
// answers as above and ends the process.
inline void handle_arguments(int argc, char** argv, const ProgramInfo& info) {
    if (argc <= 1) {
        return;
    }
    const char* name = detail::program_name(argc, argv, info.name);
    const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
    const bool version = std::strcmp(argv[1], "--version") == 0;
    if (argc == 2 && help) {
        detail::print_usage(stdout, name);
        std::printf("\n%s\n\n%s", info.summary, info.description);
        std::exit(EXIT_SUCCESS);
    }
    if (argc == 2 && version) {
        std::printf("%s (vec8) %s\n", name, VEC8_VERSION_STRING);
        std::exit(EXIT_SUCCESS);
    }
    // The first argument not understood: after --help or --version, any other.
    const char* unknown = help || version ? argv[2] : argv[1];
    std::fprintf(stderr, "%s: unknown argument '%s'\n", name, unknown);
    detail::print_usage(stderr, name);
    std::exit(2);
}

} // namespace support

#endif // SUPPORT_ARGUMENTS_HPP
