#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that every source, script and CMake file carries the license
# identifier (scripts/add-spdx.sh says which files take one), that every C and
# C++ source is formatted (.clang-format), and that clang-tidy (.clang-tidy)
# finds nothing in the library and the support code.
#   scripts/check-style.sh [BUILD_DIR with compile_commands.json]
#   scripts/check-style.sh --no-tidy   identifiers and formatting only: no
#                                      build needed, so CI runs it first
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci-clang}

scripts/add-spdx.sh --check

mapfile -t sources < <(git ls-files '*.cpp' '*.hpp' '*.c' '*.h')
clang-format --dry-run --Werror "${sources[@]}"
echo "format: ${#sources[@]} sources clean"
[ "$build" != --no-tidy ] || exit 0

mapfile -t checked < <(git ls-files 'vec8/src/*.cpp' 'programs/support/src/*.cpp')
clang-tidy --quiet -p "$build" "${checked[@]}"
echo "clang-tidy: ${#checked[@]} sources clean"
