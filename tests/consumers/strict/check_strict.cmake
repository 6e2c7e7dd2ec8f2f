# SPDX-License-Identifier: MIT
# Compiles with COMPILER and ARGS (a list) and fails on any diagnostic: prints
# the compiler's whole output, then, last, each place in the headers below
# HEADERS that warned, once (file:line:column relative to HEADERS, and the
# first message there; the same line warns once per instantiation).
#   cmake -DCOMPILER=c++ "-DARGS=..." -DHEADERS=dir/ -P check_strict.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${COMPILER} ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
if(status EQUAL 0 AND output STREQUAL "")
  return()
endif()
message(NOTICE "${output}")

string(REGEX MATCHALL "[^\n]*: (warning|error): [^\n]*" diagnostics "${output}")
string(LENGTH "${HEADERS}" length)
set(places "")
set(header_lines "")
foreach(line IN LISTS diagnostics)
  string(FIND "${line}" "${HEADERS}" at)
  if(at EQUAL 0)
    string(SUBSTRING "${line}" ${length} -1 line)
    string(REGEX MATCH "^[^:]+:[0-9]+:[0-9]+" place "${line}")
    if(NOT place IN_LIST places)
      list(APPEND places "${place}")
      list(APPEND header_lines "  ${line}")
    endif()
  endif()
endforeach()
list(LENGTH places count)
if(count EQUAL 0)
  message(FATAL_ERROR "The compile did not pass cleanly (status ${status}), though no line of "
                      "the headers warned: see the compiler's output above.")
endif()
string(REPLACE ";" "\n" header_lines "${header_lines}")
message(FATAL_ERROR "The headers warned at ${count} place(s) in a strict build "
                    "(the compiler's output above):\n${header_lines}\n")
