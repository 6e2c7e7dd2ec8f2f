# SPDX-License-Identifier: MIT
# Runs a program's _faulty variant (built with the allocation hook) under one
# failing allocation after another (see vec8_fault_sweep in alloc_fault.cmake).
#
#   cmake -DPROGRAM=path -DSTATUSES=0,1 [-DABORT_HAS=text] [-DLAST_LINE=regex]
#         [-DCHECK_LINES=n] [-DKS=k,k,...] -P fault_sweep.cmake
#
# First counts the program's allocations (VEC8_ALLOC_COUNT). Then, for each k
# in KS (default: 1 to the count), runs it with VEC8_ALLOC_FAIL_AT=k and with
# VEC8_ALLOC_FAIL_FROM=k. Every run must either
#   - exit with one of STATUSES, writing nothing to standard error, its last
#     line of output matching the regular expression LAST_LINE (if given),
#     with CHECK_LINES numbered check lines (if given), and, if it prints a
#     "Failed: n" line, exit status 1 exactly when n > 0; or
#   - if ABORT_HAS is given, end through abort() with ABORT_HAS in its
#     standard error (a failed assertion).
# In both cases the output must end with a complete line: nothing printed is
# lost. A crash, a sanitizer report or any other end fails the sweep.
cmake_minimum_required(VERSION 3.25)

foreach(var PROGRAM STATUSES)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "fault_sweep: ${var} is required")
  endif()
endforeach()
string(REPLACE "," ";" statuses "${STATUSES}")

set(ENV{VEC8_ALLOC_COUNT} 1)
execute_process(COMMAND ${PROGRAM} OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
unset(ENV{VEC8_ALLOC_COUNT})
if(NOT err MATCHES "alloc-fault: ([0-9]+) allocations")
  message(FATAL_ERROR "no allocation count from ${PROGRAM} (status ${rc}):\n${err}")
endif()
set(count ${CMAKE_MATCH_1})
message(STATUS "${PROGRAM}: ${count} allocations")

if(DEFINED KS AND NOT KS STREQUAL "")
  string(REPLACE "," ";" ks "${KS}")
elseif(count GREATER 0)
  set(ks)
  foreach(k RANGE 1 ${count})
    list(APPEND ks ${k})
  endforeach()
else()
  message(FATAL_ERROR "${PROGRAM} makes no allocation: nothing to sweep")
endif()

# Sets `problem` to what is wrong with one run, or to "" when it is as it
# should be.
function(judge out err rc)
  set(problem "" PARENT_SCOPE)
  if(NOT out STREQUAL "" AND NOT out MATCHES "\n$")
    set(problem "output does not end with a complete line" PARENT_SCOPE)
    return()
  endif()
  if(rc IN_LIST statuses)
    if(NOT err STREQUAL "")
      set(problem "exit status ${rc}, but standard error is not empty" PARENT_SCOPE)
      return()
    endif()
    if(DEFINED LAST_LINE AND NOT LAST_LINE STREQUAL "")
      string(REGEX REPLACE "\n$" "" trimmed "${out}")
      string(REGEX REPLACE ".*\n" "" last "${trimmed}")
      if(NOT last MATCHES "^${LAST_LINE}$")
        set(problem "last line '${last}' does not match '${LAST_LINE}'" PARENT_SCOPE)
        return()
      endif()
    endif()
    if(DEFINED CHECK_LINES AND NOT CHECK_LINES STREQUAL "")
      string(REGEX MATCHALL "\\[(PASS|FAIL)\\] #[0-9]+: " checks "${out}")
      list(LENGTH checks n)
      if(NOT n EQUAL CHECK_LINES)
        set(problem "${n} check lines, not ${CHECK_LINES}" PARENT_SCOPE)
        return()
      endif()
    endif()
    if(out MATCHES "\nFailed: ([0-9]+)\n")
      set(failed ${CMAKE_MATCH_1})
      if((failed GREATER 0 AND NOT rc EQUAL 1) OR (failed EQUAL 0 AND NOT rc EQUAL 0))
        set(problem "Failed: ${failed} with exit status ${rc}" PARENT_SCOPE)
      endif()
    endif()
    return()
  endif()
  if(DEFINED ABORT_HAS AND NOT ABORT_HAS STREQUAL "" AND rc STREQUAL "Subprocess aborted")
    string(FIND "${err}" "${ABORT_HAS}" at)
    if(at EQUAL -1)
      set(problem "aborted without '${ABORT_HAS}' on standard error" PARENT_SCOPE)
    endif()
    return()
  endif()
  set(problem "ended with '${rc}'" PARENT_SCOPE)
endfunction()

set(failures 0)
foreach(k IN LISTS ks)
  foreach(mode AT FROM)
    set(ENV{VEC8_ALLOC_FAIL_${mode}} ${k})
    execute_process(COMMAND ${PROGRAM} OUTPUT_VARIABLE out ERROR_VARIABLE err
                    RESULT_VARIABLE rc)
    unset(ENV{VEC8_ALLOC_FAIL_${mode}})
    judge("${out}" "${err}" "${rc}")
    if(NOT problem STREQUAL "")
      math(EXPR failures "${failures} + 1")
      string(LENGTH "${out}" length)
      if(length GREATER 600)
        math(EXPR from "${length} - 600")
        string(SUBSTRING "${out}" ${from} -1 out)
      endif()
      message(SEND_ERROR "VEC8_ALLOC_FAIL_${mode}=${k}: ${problem}\n"
                         "--- end of standard output ---\n${out}"
                         "--- standard error ---\n${err}")
    endif()
  endforeach()
endforeach()
list(LENGTH ks runs)
message(STATUS "${runs} values of k, two runs each, ${failures} failed")
