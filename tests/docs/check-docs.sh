#!/bin/sh
# SPDX-License-Identifier: MIT
# The documents' check, run by the tests (docs_check): README.md and every page of docs/.
#   1. Links. Every relative link and image, [text](target) or [name]: target,
#      outside code, names a file or folder of the tree; its #anchor, or a
#      link that is only an #anchor, names a heading of the Markdown file it
#      points into, as GitHub makes the anchor (lower case, punctuation
#      dropped, spaces to hyphens, -1, -2, ... on repeats) or an id="...".
#   2. Examples. A code block that follows a line "<!-- file: <path> -->"
#      holds exactly that file, which lies under examples/ and is named by the
#      CMakeLists.txt of its folder (so the tests build it and run it: see
#      examples/CMakeLists.txt and the quickstart test), or is that
#      CMakeLists.txt. Every C, C++ and CMake block of README.md is so marked
#      (the README shows complete programs only); a page may also show
#      unmarked fragments. Command blocks (sh) are exempt.
#   3. Headline figures. The figures README.md's first screen (its first 40
#      lines) quotes in bold, **0.64x**, are the figures docs/perf.md prints
#      in bold where it measured them, **0.64** (its "Headline figures" says
#      which): a new measurement changes its cell there and its quote in the
#      README.
#   tests/docs/check-docs.sh <source tree>
set -eu
root=$1
cd "$root"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export LC_ALL=C

docs="README.md $(find docs -name '*.md' | sort)"
failed=0

# --- 1. Links ----------------------------------------------------------------
# The anchors of every Markdown file of the tree, "<file>#<anchor>" a line.
find . -name '*.md' -not -path './build/*' -not -path './.git/*' | sed 's|^\./||' | sort |
    while read -r md; do
        awk -v file="$md" '
            /^(```|~~~)/ { fence = !fence; next }
            fence { next }
            {
                line = $0
                while (match(line, /id="[^"]+"/)) {
                    print file "#" substr(line, RSTART + 4, RLENGTH - 5)
                    line = substr(line, RSTART + RLENGTH)
                }
            }
            /^#+ / {
                text = $0
                sub(/^#+ +/, "", text); sub(/ +#* *$/, "", text)
                # Links keep their text; code, emphasis and punctuation go.
                while (match(text, /\[[^]]*\]\([^)]*\)/)) {
                    inner = substr(text, RSTART + 1, RLENGTH - 2); sub(/\]\(.*$/, "", inner)
                    text = substr(text, 1, RSTART - 1) inner substr(text, RSTART + RLENGTH)
                }
                if (text ~ /[\200-\377]/) {
                    print FILENAME ":" NR ": a heading with characters past ASCII, whose anchor this check cannot make: " $0 > "/dev/stderr"
                    print "!error"
                }
                slug = tolower(text)
                gsub(/[^a-z0-9 _-]/, "", slug)
                gsub(/ /, "-", slug)
                if (slug in seen) { n = ++seen[slug]; slug = slug "-" n } else { seen[slug] = 0 }
                print file "#" slug
            }
        ' "$md"
    done >"$tmp/anchors"
if grep -qx '!error' "$tmp/anchors"; then
    failed=1
fi

# Every link of the documents, "<file>:<line>:<target>" a line.
awk '
    FNR == 1 { fence = 0 }
    /^(```|~~~)/ { fence = !fence; next }
    fence { next }
    {
        line = $0
        gsub(/``[^`]*``/, "", line); gsub(/`[^`]*`/, "", line)
        if (match(line, /^ *\[[^]]+\]: +[^ ]+/)) {
            target = line; sub(/^ *\[[^]]+\]: +/, "", target); sub(/ .*$/, "", target)
            print FILENAME ":" FNR ":" target
        }
        while (match(line, /\]\([^)]*\)/)) {
            target = substr(line, RSTART + 2, RLENGTH - 3)
            sub(/ +".*$/, "", target); gsub(/^<|>$/, "", target)
            print FILENAME ":" FNR ":" target
            line = substr(line, RSTART + RLENGTH)
        }
    }
' $docs >"$tmp/links"

# Each relative link resolved against its file's folder: "<path> <where>" for
# the files to look for, an error line for an anchor that names no heading.
awk -F: -v anchors="$tmp/anchors" -v errors="$tmp/errors" '
    BEGIN { while ((getline a < anchors) > 0) known[a] = 1 }
    function normal(path,   parts, n, i, out, k, stack) {
        n = split(path, parts, "/"); k = 0
        for (i = 1; i <= n; i++) {
            if (parts[i] == "" || parts[i] == ".") continue
            if (parts[i] == "..") { if (k == 0) return ""; k--; continue }
            stack[++k] = parts[i]
        }
        out = ""
        for (i = 1; i <= k; i++) out = out (i > 1 ? "/" : "") stack[i]
        return out
    }
    {
        file = $1; line = $2; target = substr($0, length($1) + length($2) + 3)
        where = file ":" line ": " target
        if (target ~ /^[a-z][a-z0-9+.-]*:/ || target == "") next   # http:, mailto:, ...
        path = target; anchor = ""
        if (index(target, "#")) { path = substr(target, 1, index(target, "#") - 1); anchor = substr(target, index(target, "#") + 1) }
        dir = file; if (sub(/\/[^\/]*$/, "", dir) == 0) dir = ""
        resolved = path == "" ? file : normal((dir == "" ? "" : dir "/") path)
        if (resolved == "") { print where ": outside the tree" > errors; next }
        print resolved, where
        if (anchor == "") next
        if (resolved !~ /\.md$/) print where ": an anchor into a file that is not Markdown" > errors
        else if (!((resolved "#" anchor) in known)) print where ": no heading of " resolved " has that anchor" > errors
    }
' "$tmp/links" >"$tmp/resolved"
while read -r path where; do
    [ -e "$path" ] || echo "$where: $path is not in the tree" >>"$tmp/errors"
done <"$tmp/resolved"
if [ -s "$tmp/errors" ]; then
    cat "$tmp/errors" >&2
    failed=1
fi
links=$(wc -l <"$tmp/links")

# --- 2. Examples -------------------------------------------------------------
# Each code block of the documents into $tmp/blocks/<n>.block, and
# "<doc> <line> <language> <file or ->" into <n>.info.
mkdir "$tmp/blocks"
awk -v out="$tmp/blocks" '
    FNR == 1 { in_block = 0; marked = "" }
    in_block && /^```$/ { in_block = 0; close(block); next }
    in_block { print > block; next }
    /^```[a-z]*$/ {
        n++; in_block = 1; block = out "/" n ".block"
        printf "" > block
        language = substr($0, 4); if (language == "") language = "-"
        print FILENAME, FNR, language, (marked ? marked : "-") > (out "/" n ".info"); close(out "/" n ".info")
        marked = ""; next
    }
    /^<!-- file: [^ ]+ -->$/ { marked = $3; next }
    { marked = "" }
' $docs
examples=0
for info in "$tmp"/blocks/*.info; do
    [ -e "$info" ] || break
    read -r doc line language file <"$info"
    block=${info%.info}.block
    if [ "$file" = "-" ]; then
        case "$doc:$language" in
        README.md:c | README.md:cpp | README.md:cmake)
            echo "$doc:$line: a $language block that names no file (<!-- file: <path> --> before it)" >&2
            failed=1
            ;;
        esac
        continue
    fi
    examples=$((examples + 1))
    folder=$(dirname "$file")
    case "$file" in
    examples/*) ;;
    *)
        echo "$doc:$line: $file is not under examples/, where the tests build it" >&2
        failed=1
        continue
        ;;
    esac
    if [ ! -f "$file" ]; then
        echo "$doc:$line: the block names $file, which does not exist" >&2
        failed=1
    elif ! diff -u "$file" "$block" >&2; then
        echo "$doc:$line: the block differs from $file (above)" >&2
        failed=1
    elif [ "$(basename "$file")" != CMakeLists.txt ] &&
        ! grep -qw "$(basename "$file")" "$folder/CMakeLists.txt" 2>/dev/null; then
        echo "$doc:$line: $file is not built: $folder/CMakeLists.txt does not name it" >&2
        failed=1
    fi
done

# --- 3. Headline figures ----------------------------------------------------
# A decimal in bold, "**0.64**" in a table of docs/perf.md, "**0.64x**" in
# the README; each list sorted, as the README may quote them in another order.
figures() { grep -o '\*\*[0-9][0-9]*\.[0-9][0-9]*x\{0,1\}\*\*' | tr -d '*x' | sort || true; }
head -n 40 README.md | figures >"$tmp/quoted"
figures <docs/perf.md >"$tmp/measured"
if [ ! -s "$tmp/quoted" ]; then
    echo "README.md: its first 40 lines quote no headline figure (**0.64x**)" >&2
    failed=1
elif ! diff "$tmp/measured" "$tmp/quoted" >"$tmp/figures.diff"; then
    echo "README.md's first 40 lines (>) and the bold figures of docs/perf.md (<) differ:" >&2
    cat "$tmp/figures.diff" >&2
    failed=1
fi

if [ "$failed" -eq 0 ]; then
    echo "docs: $links links, $examples example blocks, $(wc -l <"$tmp/quoted") headline figures: all hold"
fi
exit "$failed"
