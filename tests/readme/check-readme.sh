#!/bin/sh
# SPDX-License-Identifier: MIT
# The README's quick start and its drop-in section show complete programs only, each the very file
# the tests build: every C, C++ and CMake block of its "Quick start" section
# must follow a line "<!-- file: <path> -->" naming a file of the source tree,
# and hold exactly that file. Command blocks (sh) are exempt.
#   tests/readme/check-readme.sh <source tree>
set -eu
root=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Each block of the section into $tmp/<n>.block, its named file into $tmp/<n>.file
# (or "-" when no marker line precedes it).
awk -v out="$tmp" '
    /^## / { in_section = ($0 == "## Quick start" || $0 == "## A drop-in for `std::vector<uint8_t>`") }
    !in_section { next }
    in_block && /^```$/ { in_block = 0; close(block); next }
    in_block { print > block; next }
    /^```(c|cpp|cmake)$/ {
        n++; in_block = 1; block = out "/" n ".block"
        printf "" > block
        print (marked ? marked : "-") > (out "/" n ".file"); close(out "/" n ".file")
        marked = ""; next
    }
    /^<!-- file: [^ ]+ -->$/ { marked = $3; next }
    { marked = "" }
' "$root/README.md"

failed=0
count=0
for name in "$tmp"/*.file; do
    [ -e "$name" ] || break
    count=$((count + 1))
    file=$(cat "$name")
    n=$(basename "$name" .file)
    if [ "$file" = "-" ]; then
        echo "README.md, Quick start: code block $n names no file:" >&2
        sed 's/^/    /' "$tmp/$n.block" >&2
        failed=1
    elif [ ! -f "$root/$file" ]; then
        echo "README.md, Quick start: block $n names $file, which does not exist" >&2
        failed=1
    elif ! diff -u "$root/$file" "$tmp/$n.block" >&2; then
        echo "README.md, Quick start: block $n differs from $file (above)" >&2
        failed=1
    fi
done
if [ "$count" -eq 0 ]; then
    echo "README.md: no code blocks in the Quick start section" >&2
    failed=1
fi
[ "$failed" -eq 0 ] && echo "README.md, Quick start: $count blocks, each its file"
exit "$failed"
