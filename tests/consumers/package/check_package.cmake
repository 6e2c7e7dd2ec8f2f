# SPDX-License-Identifier: MIT
# One step of the package tests, on the packages cpack wrote to PACKAGE_DIR:
#   fields   each Debian package's control fields (dpkg-deb --info)
#   places   every file where it belongs, in each Debian package and the tarball
#   lintian  no error and no warning on any Debian package (the other tags listed)
#   unpack   every Debian package unpacked into ROOT (dpkg-deb -x)
# cmake -DSTEP=... -DPACKAGE_DIR=... -DROOT=... -DEXPECTATIONS=<file>
#       -DDPKG_DEB=... [-DLINTIAN=...] -P this
# EXPECTATIONS sets ARCH, VERSION, PACKAGES, and for each package FIELDS_<package>
# (regular expressions of lines) and FILES_<package>; TGZ, TGZ_TOP and TGZ_FILES.
cmake_minimum_required(VERSION 3.25)
include(${EXPECTATIONS})

function(run out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE errors
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}: ${status}\n${output}${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# check_files(NAME LISTING EXPECTED): LISTING (one path a line, folders ending
# in a slash) holds every EXPECTED file and no file that is not expected.
function(check_files name listing expected)
  string(REPLACE "\n" ";" files "${listing}")
  list(FILTER files EXCLUDE REGEX "(^|/)$")
  set(failed "")
  foreach(file IN LISTS expected)
    if(NOT file IN_LIST files)
      string(APPEND failed "  missing: ${file}\n")
    endif()
  endforeach()
  foreach(file IN LISTS files)
    if(NOT file IN_LIST expected)
      string(APPEND failed "  out of place: ${file}\n")
    endif()
  endforeach()
  if(failed)
    message(SEND_ERROR "${name}:\n${failed}")
  else()
    list(LENGTH files count)
    message(STATUS "${name}: ${count} files, each in its place")
  endif()
endfunction()

set(debs "")
foreach(package IN LISTS PACKAGES)
  set(deb ${PACKAGE_DIR}/${package}_${VERSION}_${ARCH}.deb)
  if(NOT EXISTS ${deb})
    message(FATAL_ERROR "no package ${deb}")
  endif()
  list(APPEND debs ${deb})
endforeach()

if(STEP STREQUAL "fields")
  foreach(package deb IN ZIP_LISTS PACKAGES debs)
    run(info ${DPKG_DEB} --info ${deb})
    set(failed FALSE)
    # Each field a line of the control file (indented by one space in the
    # listing), and an extended description after the summary.
    foreach(field IN LISTS FIELDS_${package} ITEMS "Description: [^\n]+\n  [A-Za-z]")
      if(NOT info MATCHES "\n ${field}")
        message(SEND_ERROR "${package}: no line matching \"${field}\"")
        set(failed TRUE)
      endif()
    endforeach()
    if(failed)
      message(SEND_ERROR "${info}")
    else()
      message(STATUS "${package}: fields as expected")
    endif()
  endforeach()

elseif(STEP STREQUAL "places")
  # dpkg-deb -c lines: "<mode> <owner> <size> <date> <time> ./<path>[ -> target]".
  foreach(package deb IN ZIP_LISTS PACKAGES debs)
    run(listing ${DPKG_DEB} -c ${deb})
    string(REGEX REPLACE "[^\n]* \\./" "" listing "${listing}")
    string(REGEX REPLACE " -> [^\n]*" "" listing "${listing}")
    check_files(${package} "${listing}" "${FILES_${package}}")
  endforeach()
  run(listing ${CMAKE_COMMAND} -E tar tf ${TGZ})
  string(REGEX REPLACE "(^|\n)${TGZ_TOP}/" "\\1" listing "${listing}")
  check_files(tarball "${listing}" "${TGZ_FILES}")

elseif(STEP STREQUAL "lintian")
  # Every tag, the pedantic ones included; E: and W: fail.
  execute_process(COMMAND ${LINTIAN} --pedantic --display-info --show-overrides --tag-display-limit 0
                          ${debs}
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  message(STATUS "lintian --pedantic:\n${output}${errors}")
  if(output MATCHES "(^|\n)[EW]: ")
    message(FATAL_ERROR "lintian reports errors or warnings")
  endif()

elseif(STEP STREQUAL "unpack")
  file(REMOVE_RECURSE ${ROOT})
  foreach(deb IN LISTS debs)
    run(ignored ${DPKG_DEB} -x ${deb} ${ROOT})
  endforeach()
  message(STATUS "${PACKAGES} unpacked into ${ROOT}")

else()
  message(FATAL_ERROR "unknown STEP '${STEP}'")
endif()
