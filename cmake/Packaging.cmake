# Packages of what `cmake --install` installs, made by cpack from a Release build:
#   cpack --preset release            (or: cd build/release && cpack)
# a Debian package, vec8_<version>_<arch>.deb, which installs under /usr (headers in
# /usr/include/vec8, libraries, CMake package and pkg-config files in
# /usr/lib/<multiarch>, the programs in /usr/bin), and vec8-<version>-Linux.tar.gz,
# the same files under one top folder (bin, include, lib/<multiarch>), to unpack into
# any prefix. The Debian package's dependencies are read from the programs by
# dpkg-shlibdeps (package dpkg-dev).

set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_NAME vec8)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "vec8 developers")
set(CPACK_PACKAGE_CONTACT "vec8 developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [[
vec8 is a C++20 library of growable byte vectors: a plain three-field record
(storage, size, capacity), free functions, and failures reported through
results only. The in-place edition doubles the caller's storage by
reallocation; the copying edition builds a new vector of twice the capacity
and hands it back. Static libraries, headers, CMake package and pkg-config
files, and eight programs that check the library and benchmark it.]])

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
