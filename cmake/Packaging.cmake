# SPDX-License-Identifier: MIT
# Packages of what `cmake --install` installs, made by cpack (VEC8_PACKAGE):
#
#   scripts/build-packages.sh      the package preset with Debian's build flags
#
# From a shared build (BUILD_SHARED_LIBS; the package preset also sets
# VEC8_INSTALL_STATIC) three Debian packages, one per install component:
#   libvec8-core<soversion>  runtime: the shared libraries (Section libs,
#                            Multi-Arch: same); named after the SONAME of
#                            libvec8_core.so.<soversion>, the library every other
#                            one builds on
#   libvec8-dev              dev: headers, static libraries, the .so links, CMake
#                            package and pkg-config files; depends on the runtime
#                            package of the same version (Multi-Arch: same)
#   vec8-programs            programs: the eight programs as vec8-<program>, with
#                            their manual pages (programs/cmake/Programs.cmake)
# each with its copyright (machine-readable, from LICENSE), changelog.Debian.gz
# and changelog.gz (CHANGELOG.md) in /usr/share/doc/<package>, stripped; the
# development package Breaks and Replaces the one package of 0.1.0, vec8,
# whose files it takes over. From any build, a tarball of what a plain
# install holds (the library and its LICENSE, not the programs), under one top
# folder, to unpack into any prefix: vec8-<version>-Linux-shared.tar.gz from a
# shared build (which may hold the static libraries too), -static from a static one.
#
# Debian's hardening flags come from the environment of the first configure
# (scripts/build-packages.sh exports those of dpkg-buildflags). dpkg-shlibdeps
# (package dpkg-dev, which needs file) computes the packages' dependencies.

set(VEC8_PACKAGE_CONTACT "vec8 maintainers <maintainers@vec8.invalid>" CACHE STRING
    "The maintainer of the packages, as 'Name <address>'")
set(VEC8_HOMEPAGE "" CACHE STRING "The packages' Homepage field; none when empty")
set(VEC8_DEBIAN_REVISION 1 CACHE STRING "The Debian revision of the packages' version")

get_target_property(library_type vec8_core TYPE)
set(deb_version ${PROJECT_VERSION}-${VEC8_DEBIAN_REVISION})
set(runtime_package libvec8-core${VEC8_SOVERSION})
set(VEC8_DEB_PACKAGES ${runtime_package} libvec8-dev)
if(VEC8_BUILD_PROGRAMS)
  list(APPEND VEC8_DEB_PACKAGES vec8-programs)
endif()

set(CPACK_PACKAGE_NAME vec8)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
if(library_type STREQUAL "SHARED_LIBRARY")
  set(CPACK_PACKAGE_FILE_NAME vec8-${PROJECT_VERSION}-Linux-shared)
else()
  set(CPACK_PACKAGE_FILE_NAME vec8-${PROJECT_VERSION}-Linux-static)
endif()
set(CPACK_PACKAGE_VENDOR "the vec8 authors")
set(CPACK_PACKAGE_CONTACT "${VEC8_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR TGZ)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/debian/cpack-project.cmake)

if(library_type STREQUAL "SHARED_LIBRARY")
  list(APPEND CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL runtime dev)
  if(VEC8_BUILD_PROGRAMS)
    list(APPEND CPACK_COMPONENTS_ALL programs)
  endif()
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE ${VEC8_DEBIAN_REVISION})
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VEC8_PACKAGE_CONTACT}")
  if(VEC8_HOMEPAGE)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VEC8_HOMEPAGE}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
  set(CPACK_COMPONENT_DEV_DEPENDS runtime)

  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${runtime_package})
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
  # A shlibs file (a program built against 0.2.x needs a 0.2.x at least as
  # new; only the runtime package has shared libraries) and the ldconfig
  # trigger. CPack writes postinst and postrm scripts that call ldconfig
  # instead, and has no Multi-Arch field: cmake/debian/post-build.cmake mends
  # both in the packages it made.
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/triggers)
  set(CPACK_VEC8_MULTIARCH_SAME ${runtime_package} libvec8-dev)
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/post-build.cmake)
  set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "growable byte vectors in two growth editions (libraries)
vec8 is a library of growable byte vectors: a plain three-field
record (storage, size, capacity), free functions, and failures reported
through results only, with a C interface (C99, or C++11) and C++ headers
(C++17; views and spare room C++20). The in-place edition doubles
the caller's storage by reallocation; the copying edition builds a new
vector of twice the capacity and hands it back.
.
This package holds the shared libraries.")

  set(CPACK_DEBIAN_DEV_PACKAGE_NAME libvec8-dev)
  set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DEV_DESCRIPTION "growable byte vectors in two growth editions (development files)
vec8 is a library of growable byte vectors: a plain three-field
record (storage, size, capacity), free functions, and failures reported
through results only.
.
This package holds the headers (<vec8/vec8.h> for C99 and C++11, the
C++ headers for C++17, their views and spare room for C++20), the
static libraries, the CMake package (find_package(vec8)) and the
pkg-config files (vec8-inplace, vec8-copying, vec8-copying-reporting).")
  # 0.1.0 shipped one package, vec8, with the same headers, static
  # libraries, CMake package and pkg-config files: this package takes them
  # over, and an upgrade replaces that package's files.
  set(CPACK_DEBIAN_DEV_PACKAGE_BREAKS "vec8 (<< 0.2)")
  set(CPACK_DEBIAN_DEV_PACKAGE_REPLACES "vec8 (<< 0.2)")

  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME vec8-programs)
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION devel)
  set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION "check suites and memory benchmarks of the vec8 byte vectors
Eight programs that exercise the vec8 library: four check suites of its
erase, clear and growth operations (vec8-velmar, vec8-quorrin,
vec8-brondel, vec8-dunvik) and four memory and growth benchmarks that
push vectors to billions of elements (vec8-skarrow, vec8-plinnet,
vec8-mordask, vec8-gaverin). Each takes no arguments; --help says what
it does, how long it takes and how much memory it needs (some need
several GiB).")

  # The documents every package carries: the copyright in Debian's
  # machine-readable form, made from LICENSE, the Debian changelog, dated
  # SOURCE_DATE_EPOCH when set (the build script sets the last commit's), so
  # that the packages of one source are the same on every architecture, and
  # the project's CHANGELOG.md as changelog.gz, to which the Debian changelog
  # points. Installed only into the packages' components, never by a plain
  # install.
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
  if(NOT license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n")
    message(FATAL_ERROR "LICENSE: no line 'Copyright (c) <years> <holders>'")
  endif()
  set(license_copyright "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "^.*\n(Permission is hereby granted)" "\\1" license_text "${license}")
  string(STRIP "${license_text}" license_text)
  string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
  string(REGEX REPLACE "\n" "\n " license_text "${license_text}")
  set(copyright "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: vec8
")
  if(VEC8_HOMEPAGE)
    string(APPEND copyright "Source: ${VEC8_HOMEPAGE}\n")
  endif()
  string(APPEND copyright "
Files: *
Copyright: ${license_copyright}
License: MIT
 ${license_text}
")
  set(doc_dir ${CMAKE_CURRENT_BINARY_DIR}/debian-doc)
  file(WRITE ${doc_dir}/copyright "${copyright}")
  string(TIMESTAMP deb_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${doc_dir}/changelog.Debian @ONLY)
  find_program(VEC8_GZIP gzip REQUIRED)
  configure_file(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${doc_dir}/changelog COPYONLY)
  foreach(file changelog.Debian changelog)
    execute_process(COMMAND ${VEC8_GZIP} -9nf ${doc_dir}/${file} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "gzip -9n ${doc_dir}/${file}: ${status}")
    endif()
  endforeach()
  foreach(component package IN ZIP_LISTS CPACK_COMPONENTS_ALL VEC8_DEB_PACKAGES)
    install(FILES ${doc_dir}/copyright ${doc_dir}/changelog.Debian.gz ${doc_dir}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
            COMPONENT ${component} EXCLUDE_FROM_ALL)
  endforeach()
  # lintian's verdicts that do not apply, each with its reason.
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/libvec8-dev.lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME libvec8-dev
          COMPONENT dev EXCLUDE_FROM_ALL)
else()
  message(STATUS "vec8: a static build packs a tarball only; the Debian packages "
                 "need a shared build (scripts/build-packages.sh)")
endif()

include(CPack)
