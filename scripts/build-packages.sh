#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian packages and the tarball, built as a distribution builds them:
# the package preset (shared libraries, static ones too, the programs)
# configured from scratch with the flags of dpkg-buildflags, hardening
# included; its package tests (lintian on every package among them); then cpack
# into build/package/packages.
#   scripts/build-packages.sh
set -euo pipefail
cd "$(dirname "$0")/.."

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
# CMake reads CFLAGS, CXXFLAGS and LDFLAGS; the preprocessor's flags
# (_FORTIFY_SOURCE) go with the compilers'.
export CFLAGS="$CPPFLAGS $CFLAGS" CXXFLAGS="$CPPFLAGS $CXXFLAGS"
# The date of the Debian changelog: the last commit's, so that every build of
# one source makes the same documents.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date +%s)
    export SOURCE_DATE_EPOCH
fi

rm -rf build/package
cmake --workflow --preset package
ls -l build/package/packages

# What lintian has to say beyond errors and warnings (the package tests fail
# on those): the informational and pedantic tags, and the overridden ones.
if command -v lintian >/dev/null; then
    echo "lintian --pedantic --display-info --show-overrides:"
    lintian --pedantic --display-info --show-overrides --tag-display-limit 0 build/package/packages/*.deb 2>&1 |
        grep -v '^running with root privileges' || true
fi
