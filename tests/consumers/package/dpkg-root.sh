#!/bin/sh
# SPDX-License-Identifier: MIT
# The Debian packages installed with dpkg into a scratch root of their own
# (its own database in <root>/var/lib/dpkg), never into the machine's:
#   dpkg-root.sh install <root> <libdir> <package files...>
#       every package installed; each one's state, its files on disk, a
#       program run from the root, and the manual pages' date
#   dpkg-root.sh upgrade <root> <libdir> <package files...>
#       first a package shaped as 0.1.0's one package, vec8 0.1.0-1 (the same
#       header, library, CMake and pkg-config paths, built here), then the
#       new packages over it: no file conflict, the new packages own the
#       moved files, and the headers are the new ones
# The libraries' dependencies (libc6) are not in the scratch root: dpkg is told
# to install without them. As a user other than root, dpkg runs with
# --force-not-root (the packages have no maintainer scripts).
set -eu
mode=$1 root=$2 libdir=$3
shift 3

fail() {
    echo "dpkg-root.sh $mode: $*" >&2
    exit 1
}

rm -rf "$root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
: >"$root/var/lib/dpkg/status"
: >"$root/var/lib/dpkg/available"
dpkg_root() {
    dpkg --root="$root" --force-not-root --force-depends --log=/dev/null "$@"
}

if [ "$mode" = upgrade ]; then
    # vec8 0.1.0-1: one package with the files libvec8-dev now holds, by the
    # same paths, and the programs under their old names.
    old=$root.old
    rm -rf "$old"
    mkdir -p "$old/DEBIAN" "$old/usr/include/vec8" "$old/usr/$libdir/cmake/vec8" \
             "$old/usr/$libdir/pkgconfig" "$old/usr/bin" "$old/usr/share/doc/vec8"
    for header in vec8.h inplace.hpp copying.hpp version.h; do
        echo "/* vec8 0.1.0 */" >"$old/usr/include/vec8/$header"
    done
    for name in core inplace copying copying_reporting; do
        echo "0.1.0" >"$old/usr/$libdir/libvec8_$name.a"
    done
    for file in vec8-config.cmake vec8-config-version.cmake vec8-targets.cmake; do
        echo "# vec8 0.1.0" >"$old/usr/$libdir/cmake/vec8/$file"
    done
    for pc in vec8-inplace vec8-copying vec8-copying-reporting; do
        echo "Version: 0.1.0" >"$old/usr/$libdir/pkgconfig/$pc.pc"
    done
    printf '#!/bin/sh\necho 0.1.0\n' >"$old/usr/bin/velmar"
    chmod 755 "$old/usr/bin/velmar"
    echo "vec8 0.1.0" >"$old/usr/share/doc/vec8/copyright"
    cat >"$old/DEBIAN/control" <<CONTROL
Package: vec8
Version: 0.1.0-1
Architecture: all
Maintainer: vec8 maintainers <maintainers@vec8.invalid>
Description: growable byte vectors (0.1.0)
 The one package of 0.1.0, rebuilt for the upgrade test.
CONTROL
    dpkg-deb --root-owner-group -b "$old" "$root.vec8_0.1.0-1_all.deb" >/dev/null
    dpkg_root -i "$root.vec8_0.1.0-1_all.deb" >/dev/null || fail "vec8 0.1.0 did not install"
    dpkg_root -s vec8 | grep -q '^Status: install ok installed$' || fail "vec8 0.1.0 not installed"
    # Over it the new packages. Replaces: their files replace vec8's, with no
    # conflict; Breaks: vec8 (<< 0.2) leaves vec8 unconfigured, and dpkg says
    # so in its exit status, until vec8 is removed, as apt removes it.
    log=$root.log
    dpkg_root --auto-deconfigure -i "$@" >"$log" 2>&1 || true
    if grep -q "trying to overwrite" "$log"; then
        cat "$log" >&2
        fail "a file conflict with vec8 0.1.0"
    fi
    grep -q "Replacing files in old package vec8 (0.1.0-1)" "$log" ||
        { cat "$log" >&2; fail "no file of vec8 0.1.0 replaced"; }
    for deb in "$@"; do
        package=$(dpkg-deb -f "$deb" Package)
        dpkg_root -s "$package" | grep -q '^Status: install ok installed$' ||
            { cat "$log" >&2; fail "$package is not installed over vec8 0.1.0"; }
    done
    dpkg_root -r vec8 >/dev/null || fail "vec8 0.1.0 could not be removed after the upgrade"
    for file in usr/include/vec8/vec8.h usr/$libdir/libvec8_inplace.a \
                usr/$libdir/cmake/vec8/vec8-config.cmake usr/$libdir/pkgconfig/vec8-inplace.pc; do
        owner=$(dpkg_root -S "/$file" 2>/dev/null | sed 's/:.*//')
        [ "$owner" = libvec8-dev ] || fail "/$file belongs to '$owner', not libvec8-dev"
    done
    if grep -q "vec8 0.1.0" "$root/usr/include/vec8/vec8.h"; then
        fail "the header is still 0.1.0's"
    fi
    [ -e "$root/usr/include/vec8/vec8.h" ] || fail "removing vec8 0.1.0 removed the new header"
    [ ! -e "$root/usr/bin/velmar" ] || fail "vec8 0.1.0's own files stayed after its removal"
    echo "upgrade from vec8 0.1.0: its files replaced, the new packages own them, vec8 removed"
    exit 0
fi

[ "$mode" = install ] || fail "unknown mode"
dpkg_root -i "$@" || fail "the packages did not install"
for deb in "$@"; do
    package=$(dpkg-deb -f "$deb" Package)
    dpkg_root -s "$package" | grep -q '^Status: install ok installed$' ||
        fail "$package is not installed"
    count=0
    for file in $(dpkg_root -L "$package"); do
        [ -e "$root$file" ] || [ -L "$root$file" ] || fail "$package: $file is not on disk"
        count=$((count + 1))
    done
    echo "$package: installed, $count paths on disk"
done
"$root/usr/bin/vec8-dunvik" --version | grep -q '^vec8-dunvik (vec8) ' ||
    fail "vec8-dunvik --version from the root does not answer"
# The manual pages carry a date (SOURCE_DATE_EPOCH's in a package build).
for page in "$root"/usr/share/man/man1/vec8-*.1.gz; do
    gzip -dc "$page" | grep -Eq '^\.TH [^ ]+ 1 "[0-9]{4}-[0-9]{2}-[0-9]{2}" ' ||
        fail "$page: no date in its .TH line"
done
echo "manual pages dated"
