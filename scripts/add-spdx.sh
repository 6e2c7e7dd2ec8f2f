#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Puts the license identifier at the top of every source the repository
# tracks, in the comment form of its language, and leaves a file that has one
# alone, so it can run again at any time (after a merge, say):
#   C++ sources and headers    // SPDX-License-Identifier: MIT
#   C sources and headers      /* SPDX-License-Identifier: MIT */
#   CMake, shell, Python,
#   pkg-config, .ci scripts,
#   lists (cmake/*.list)       # SPDX-License-Identifier: MIT   (after a #! line)
#   manual page templates      .\" SPDX-License-Identifier: MIT
# Data files (expected outputs, seed inputs, JSON, Markdown, the Debian
# packages' changelog template, triggers and lintian overrides, whose comments
# lintian shows as the reason of an override), tool settings and the ABI
# baselines are left out: every file whose name matches none of the forms
# below.
#   scripts/add-spdx.sh           adds the identifier where it is missing
#   scripts/add-spdx.sh --check   only names those files, and fails if any
set -euo pipefail
cd "$(dirname "$0")/.."
id="SPDX-License-Identifier: MIT"

# The comment line for a file, or nothing for a file that takes none.
comment_for() {
    case "$1" in
    *.cpp | *.hpp | *.cc | *.cxx) echo "// $id" ;;
    *.c | *.h | *.h.in) echo "/* $id */" ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.cmake.in | *.pc.in | *.list | *.sh | *.py | .ci/*)
        echo "# $id" ;;
    *.1.in) echo ".\\\" $id" ;;
    *) ;;
    esac
}

# One function, read whole before it runs: the script may rewrite itself.
main() {
    local check=0 changed=0 file line tmp
    [ "${1:-}" = --check ] && check=1
    while IFS= read -r file; do
        line=$(comment_for "$file")
        [ -n "$line" ] || continue
        # Already there: within the first two lines (a #! line may come first).
        if head -n 2 "$file" | grep -q "SPDX-License-Identifier:"; then
            continue
        fi
        changed=$((changed + 1))
        if [ "$check" -eq 1 ]; then
            echo "no SPDX-License-Identifier: $file" >&2
            continue
        fi
        tmp=$(mktemp)
        if head -n 1 "$file" | grep -q '^#!'; then
            { head -n 1 "$file"; printf '%s\n' "$line"; tail -n +2 "$file"; } >"$tmp"
        else
            { printf '%s\n' "$line"; cat "$file"; } >"$tmp"
        fi
        cat "$tmp" >"$file" # keeps the file's mode
        rm -f "$tmp"
    done < <(git ls-files)
    if [ "$check" -eq 1 ]; then
        [ "$changed" -eq 0 ] || return 1
        echo "spdx: every source, script and CMake file carries the identifier"
    else
        echo "add-spdx: $changed files given the identifier"
    fi
}
main "$@"; exit
