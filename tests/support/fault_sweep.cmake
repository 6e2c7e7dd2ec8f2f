# SPDX-License-Identifier: MIT
# Runs a program's _faulty variant (built with the allocation hook) under one
# failing allocation after another (see vec8_fault_sweep in alloc_fault.cmake).
#
#   cmake -DPROGRAM=path -DSTATUSES=0,1 [-DABORT_HAS=text] [-DLAST_LINE=regex]
#         [-DCHECK_LINES=n] [picks] -P fault_sweep.cmake
#
# First runs the program once to see its allocations (alloc_trace.cmake): how
# many, and where in its output each is made. The values of k are taken from
# that run, never written down, so a change in how the program or the library
# allocates moves them with it. Without picks, every k from 1 to the count;
# otherwise the union of
#   -DFIRST=n     the first n allocations
#   -DLAST=n      the last n
#   -DEVEN=n      n spread evenly between the first and the last
#   -DLOG=n       n spread geometrically between the first and the last
#   -DUNTIL=text  every allocation made before the first line containing text
#   -DEDGES=regex for each line matching regex (read as in alloc_trace.cmake),
#                 the last allocation before it and the first two after it
# Then, for each k, runs the program with VEC8_ALLOC_FAIL_AT=k and with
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
include(${CMAKE_CURRENT_LIST_DIR}/alloc_trace.cmake)

vec8_require(fault_sweep PROGRAM STATUSES)
string(REPLACE "," ";" statuses "${STATUSES}")

# Only the picks that read the output need the marks in it.
if((DEFINED UNTIL AND NOT UNTIL STREQUAL "") OR (DEFINED EDGES AND NOT EDGES STREQUAL ""))
  vec8_trace_calls(${PROGRAM})
else()
  vec8_count_calls(${PROGRAM})
endif()
set(count ${calls})
message(STATUS "${PROGRAM}: ${count} allocations")
if(NOT count GREATER 0)
  message(FATAL_ERROR "${PROGRAM} makes no allocation: nothing to sweep")
endif()

set(ks)
set(picked NO)
foreach(pick FIRST LAST EVEN LOG UNTIL EDGES)
  if(DEFINED ${pick} AND NOT "${${pick}}" STREQUAL "")
    set(picked YES)
  endif()
endforeach()
if(NOT picked)
  set(FIRST ${count})
endif()
if(FIRST)
  set(n ${FIRST})
  if(n GREATER count)
    set(n ${count})
  endif()
  foreach(k RANGE 1 ${n})
    list(APPEND ks ${k})
  endforeach()
endif()
if(LAST)
  math(EXPR from "${count} - ${LAST} + 1")
  if(from LESS 1)
    set(from 1)
  endif()
  foreach(k RANGE ${from} ${count})
    list(APPEND ks ${k})
  endforeach()
endif()
if(EVEN)
  foreach(i RANGE 1 ${EVEN})
    math(EXPR k "1 + (${count} - 1) * ${i} / (${EVEN} + 1)")
    list(APPEND ks ${k})
  endforeach()
endif()
if(LOG)
  # count^(i / (LOG + 1)), in integers: the i-th of LOG + 1 equal steps of
  # the count's length in bits, read back as a number.
  set(bits 0)
  set(rest ${count})
  while(rest GREATER 1)
    math(EXPR rest "${rest} / 2")
    math(EXPR bits "${bits} + 1")
  endwhile()
  foreach(i RANGE 1 ${LOG})
    math(EXPR shift "${bits} * ${i} / (${LOG} + 1)")
    math(EXPR k "1 << ${shift}")
    list(APPEND ks ${k})
  endforeach()
endif()
if(DEFINED UNTIL AND NOT UNTIL STREQUAL "")
  set(last_call 0)
  foreach(entry IN LISTS trace)
    if(entry MATCHES "^<@([0-9]+)>$")
      set(last_call ${CMAKE_MATCH_1})
    else()
      string(FIND "${entry}" "${UNTIL}" at)
      if(NOT at EQUAL -1)
        break()
      endif()
    endif()
  endforeach()
  if(last_call GREATER 0)
    foreach(k RANGE 1 ${last_call})
      list(APPEND ks ${k})
    endforeach()
  endif()
endif()
if(DEFINED EDGES AND NOT EDGES STREQUAL "")
  set(last_call 0)
  set(wanted 0)
  foreach(entry IN LISTS trace)
    if(entry MATCHES "^<@([0-9]+)>$")
      set(last_call ${CMAKE_MATCH_1})
      if(wanted GREATER 0)
        list(APPEND ks ${last_call})
        math(EXPR wanted "${wanted} - 1")
      endif()
    elseif(entry MATCHES "${EDGES}")
      if(last_call GREATER 0)
        list(APPEND ks ${last_call})
      endif()
      set(wanted 2)
    endif()
  endforeach()
endif()
list(REMOVE_DUPLICATES ks)
list(SORT ks COMPARE NATURAL)
string(REPLACE ";" " " shown "${ks}")
message(STATUS "k: ${shown}")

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
