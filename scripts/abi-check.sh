#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the shared libraries of a build against the ABI baseline in abi/:
#   - same SONAME as the baseline: abidiff must find no incompatible change
#     (functions added are compatible: reported, and recorded by writing the
#     baseline again);
#   - another SONAME (the version moved): the baseline must move with it, so
#     the check fails until scripts/abi-baseline.sh has written it again.
# An incompatible change therefore fails unless the version and the baseline
# move together.
#   scripts/abi-check.sh [build folder, default build/package]
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/package}
source "$(dirname "$0")/abi-common.sh"

failed=0
for library in "${abi_libraries[@]}"; do
    baseline=abi/$library.abi
    file=$(abi_library_file "$build" "$library") || { failed=1; continue; }
    soname=$(abi_soname "$file")
    if [ ! -f "$baseline" ]; then
        echo "$library: no baseline $baseline; write it with scripts/abi-baseline.sh" >&2
        failed=1
        continue
    fi
    base_soname=$(sed -n "s/.*<abi-corpus [^>]*soname='\([^']*\)'.*/\1/p" "$baseline" | head -n 1)
    if [ "$soname" != "$base_soname" ]; then
        echo "$library: the SONAME is $soname, the baseline's $base_soname:" \
             "write the baseline again (scripts/abi-baseline.sh) and commit it" >&2
        failed=1
        continue
    fi
    report=$(abidiff "$baseline" "$file")
    status=$?
    # abidiff's status bits: 1 error, 2 usage, 4 ABI change, 8 incompatible change.
    if [ $((status & 3)) -ne 0 ]; then
        echo "$library: abidiff failed ($status)" >&2
        printf '%s\n' "$report" >&2
        failed=1
    elif [ $((status & 8)) -ne 0 ]; then
        echo "$library ($soname): incompatible with the baseline; either undo the change," \
             "or raise the version (a 0.x minor version) and write the baseline again" >&2
        printf '%s\n' "$report" >&2
        failed=1
    elif [ $((status & 4)) -ne 0 ]; then
        echo "$library ($soname): compatible changes (scripts/abi-baseline.sh records them):"
        printf '%s\n' "$report"
    else
        echo "$library ($soname): as the baseline"
    fi
done
exit "$failed"
