# SPDX-License-Identifier: MIT
# The parent's install: its own export file, which names vec8's targets, and
# vec8's package and headers beside it.
#   cmake -DPREFIX=<install prefix> -DLIBDIR=<library folder> -P check_install.cmake
cmake_minimum_required(VERSION 3.25)
set(parent ${PREFIX}/${LIBDIR}/cmake/parent/parent-targets.cmake)
foreach(file ${parent} ${PREFIX}/${LIBDIR}/cmake/vec8/vec8-config.cmake
             ${PREFIX}/${LIBDIR}/cmake/vec8/vec8-targets.cmake
             ${PREFIX}/include/vec8/inplace.hpp ${PREFIX}/include/vec8/version.h)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(READ ${parent} text)
if(NOT text MATCHES "vec8::inplace")
  message(FATAL_ERROR "${parent} does not name vec8::inplace:\n${text}")
endif()
