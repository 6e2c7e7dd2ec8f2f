#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes the ABI baseline of the shared libraries, abi/<library>.abi, from a
# shared build with debug information (the package build has it:
# scripts/build-packages.sh first). Run it whenever the version moves, and
# to record added functions; commit abi/ with the version change.
#   scripts/abi-baseline.sh [build folder, default build/package]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/package}
source "$(dirname "$0")/abi-common.sh"

mkdir -p abi
rm -f abi/*.abi
for library in "${abi_libraries[@]}"; do
    file=$(abi_library_file "$build" "$library")
    abidw "${abidw_options[@]}" --out-file "abi/$library.abi" "$file"
    echo "abi/$library.abi: $(abi_soname "$file")"
done
