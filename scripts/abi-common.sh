# SPDX-License-Identifier: MIT
# What the ABI baseline and its check share (sourced, not run).

# The shared libraries, by their names without lib and .so (cmake/libraries.list).
mapfile -t abi_libraries < <(sed -n 's/^\([a-z_]*\)$/vec8_\1/p' \
                             "$(dirname "${BASH_SOURCE[0]}")/../cmake/libraries.list")
# No paths of the machine that wrote the baseline in it.
abidw_options=(--no-corpus-path --no-comp-dir-path --no-show-locs)

# abi_library_file BUILD LIBRARY: the real file of LIBRARY's shared object in BUILD.
abi_library_file() {
    local file
    file=$(find "$1/vec8" -maxdepth 1 -name "lib$2.so.*.*.*" -type f | head -n 1)
    if [ -z "$file" ]; then
        echo "no shared lib$2 in $1/vec8: a shared build is needed (scripts/build-packages.sh)" >&2
        return 1
    fi
    echo "$file"
}

# abi_soname FILE: the SONAME of a shared object.
abi_soname() {
    readelf -d "$1" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p'
}
