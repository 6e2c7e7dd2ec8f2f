#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Puts the license identifier at the top of every source the repository
# tracks, in the comment form of its language, and leaves a file that has one
# alone, so it can run again at any time (after a merge, say):
#   C++ sources and headers    // SPDX-License-Identifier: MIT
#   C sources and headers      /* SPDX-License-Identifier: MIT */
#   CMake, shell, pkg-config   # SPDX-License-Identifier: MIT   (after a #! line)
#   manual page templates      .\" SPDX-License-Identifier: MIT
# Data files (expected outputs, seed inputs, JSON, Markdown, the Debian
# packages' changelog template, triggers and lintian overrides, whose comments
# lintian shows as the reason of an override) are left out.
#   scripts/add-spdx.sh
set -euo pipefail
cd "$(dirname "$0")/.."
id="SPDX-License-Identifier: MIT"

# The comment line for a file, or nothing for a file that takes none.
comment_for() {
    case "$1" in
    *.cpp | *.hpp | *.cc | *.cxx) echo "// $id" ;;
    *.c | *.h | *.h.in) echo "/* $id */" ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.cmake.in | *.pc.in | *.sh | .ci/*)
        echo "# $id" ;;
    *.1.in) echo ".\\\" $id" ;;
    *) ;;
    esac
}

# One function, read whole before it runs: the script may rewrite itself.
main() {
    local changed=0 file line tmp
    while IFS= read -r file; do
        line=$(comment_for "$file")
        [ -n "$line" ] || continue
        # Already there: within the first two lines (a #! line may come first).
        if head -n 2 "$file" | grep -q "SPDX-License-Identifier:"; then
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
        changed=$((changed + 1))
    done < <(git ls-files)
    echo "add-spdx: $changed files given the identifier"
}
main "$@"; exit
