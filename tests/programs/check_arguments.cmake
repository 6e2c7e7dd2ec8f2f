# SPDX-License-Identifier: MIT
# One program run with one command line, its answer checked:
#   cmake -DPROGRAM=<executable> -DARGS=<arguments separated by commas, or
#         EMPTY for one empty argument> -DSTATUS=<exit status>
#         -DSTDOUT=<regex> -DSTDERR=<regex> -P check_arguments.cmake
# Each regex must match the whole of its stream ("" for nothing at all).
cmake_minimum_required(VERSION 3.25)

set(run RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr TIMEOUT 10)
if(ARGS STREQUAL "EMPTY")
  execute_process(COMMAND ${PROGRAM} "" ${run})
else()
  string(REPLACE "," ";" ARGS "${ARGS}")
  execute_process(COMMAND ${PROGRAM} ${ARGS} ${run})
endif()
set(failed "")
if(NOT status STREQUAL STATUS)
  string(APPEND failed "exit status ${status}, expected ${STATUS}\n")
endif()
foreach(stream STDOUT STDERR)
  string(TOLOWER ${stream} var)
  if(NOT "${${var}}" MATCHES "^${${stream}}$")
    string(APPEND failed "${var} does not match \"${${stream}}\":\n${${var}}\n")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "${PROGRAM} ${ARGS}:\n${failed}")
endif()
