# SPDX-License-Identifier: MIT
# What an install put under PREFIX, against what it must hold:
#   cmake -DPREFIX=<prefix> -DSET=library|programs -DLIBDIR=<library folder>
#         -DPROGRAMS=<program names, separated by commas> -P check_install_set.cmake
#   library   the library alone: headers, libraries, CMake package, pkg-config
#             files and the LICENSE; no program, no manual page
#   programs  the programs component alone: each program, its command link and
#             its manual page
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE files LIST_DIRECTORIES FALSE RELATIVE ${PREFIX} ${PREFIX}/*)
string(REPLACE "." "\\." libdir "${LIBDIR}")
if(SET STREQUAL "library")
  set(allowed "^include/vec8/(internal/)?[a-z_0-9]+\\.(h|hpp)$"
      "^${libdir}/libvec8_[a-z_]+\\.(a|so[.0-9]*)$"
      "^${libdir}/cmake/vec8/vec8-[a-z-]+\\.cmake$"
      "^${libdir}/pkgconfig/vec8-[a-z-]+\\.pc$"
      "^share/doc/vec8/LICENSE$")
  set(required include/vec8/vec8.h include/vec8/version.h ${LIBDIR}/cmake/vec8/vec8-config.cmake
      ${LIBDIR}/pkgconfig/vec8-inplace.pc share/doc/vec8/LICENSE)
elseif(SET STREQUAL "programs")
  set(allowed "")
  set(required "")
  string(REPLACE "," ";" programs "${PROGRAMS}")
  foreach(program IN LISTS programs)
    list(APPEND required bin/vec8-${program} libexec/vec8/${program}
         share/man/man1/vec8-${program}.1.gz)
  endforeach()
  foreach(file IN LISTS required)
    string(REPLACE "." "\\." file "${file}")
    list(APPEND allowed "^${file}$")
  endforeach()
else()
  message(FATAL_ERROR "SET: library or programs, not '${SET}'")
endif()

set(failed "")
foreach(file IN LISTS required)
  if(NOT file IN_LIST files)
    string(APPEND failed "  missing: ${file}\n")
  endif()
endforeach()
foreach(file IN LISTS files)
  set(known FALSE)
  foreach(pattern IN LISTS allowed)
    if(file MATCHES "${pattern}")
      set(known TRUE)
      break()
    endif()
  endforeach()
  if(NOT known)
    string(APPEND failed "  not of this set: ${file}\n")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "the ${SET} install under ${PREFIX}:\n${failed}")
endif()
list(LENGTH files count)
message(STATUS "the ${SET} install: ${count} files, each of its set")
