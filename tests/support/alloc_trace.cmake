# SPDX-License-Identifier: MIT
# Where a program allocates, read from one run of it: included by the fault
# scripts (fault_sweep.cmake, fault_case.cmake), so that they pick the
# allocations to fail from the program as it is built, never from numbers
# written into the tests.
#
#   vec8_trace_calls(program [limit])
#
# Runs program (a _faulty variant) once with VEC8_ALLOC_COUNT and
# VEC8_ALLOC_TRACE set (and with VEC8_ALLOC_STOP_AFTER=limit, if given, so
# that it ends at its limit-th allocation), and sets in the caller:
#   calls  the number of allocations it made (limit, when it was stopped)
#   trace  its standard output as a list, one entry a line, with each
#          allocation an entry "<@k>" of its own where it was made. In the
#          lines, ";" reads "<semi>", "[" "<lb>" and "]" "<rb>" (CMake lists
#          cannot hold them as they are).
#
#   vec8_count_calls(program)
#
# The same run without the marks: sets only calls.
#
#   vec8_call_after(text nth out)
#
# Sets out to the nth allocation after the first line that contains text
# (from the start when text is empty), or to "" when there is none.
#
#   vec8_require(script var...)
#
# Stops the script when any of the variables (its -D options) is unset or
# empty.
include_guard(GLOBAL)

function(vec8_require script)
  foreach(var IN LISTS ARGN)
    if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
      message(FATAL_ERROR "${script}: ${var} is required")
    endif()
  endforeach()
endfunction()

function(vec8_trace_calls program)
  set(ENV{VEC8_ALLOC_COUNT} 1)
  set(ENV{VEC8_ALLOC_TRACE} 1)
  if(ARGC GREATER 1)
    set(ENV{VEC8_ALLOC_STOP_AFTER} ${ARGV1})
  endif()
  execute_process(COMMAND ${program} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  unset(ENV{VEC8_ALLOC_COUNT})
  unset(ENV{VEC8_ALLOC_TRACE})
  unset(ENV{VEC8_ALLOC_STOP_AFTER})
  if(NOT err MATCHES "alloc-fault: ([0-9]+) allocations")
    message(FATAL_ERROR "no allocation count from ${program} (status ${rc}):\n${err}")
  endif()
  set(calls ${CMAKE_MATCH_1} PARENT_SCOPE)
  string(REPLACE ";" "<semi>" out "${out}")
  string(REPLACE "[" "<lb>" out "${out}")
  string(REPLACE "]" "<rb>" out "${out}")
  string(REGEX REPLACE "<alloc-fault ([0-9]+)>" "\n<@\\1>\n" out "${out}")
  string(REPLACE "\n" ";" out "${out}")
  set(trace "${out}" PARENT_SCOPE)
endfunction()

function(vec8_count_calls program)
  set(ENV{VEC8_ALLOC_COUNT} 1)
  execute_process(COMMAND ${program} OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
  unset(ENV{VEC8_ALLOC_COUNT})
  if(NOT err MATCHES "alloc-fault: ([0-9]+) allocations")
    message(FATAL_ERROR "no allocation count from ${program} (status ${rc}):\n${err}")
  endif()
  set(calls ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

function(vec8_call_after text nth out)
  set(found NO)
  if(text STREQUAL "")
    set(found YES)
  endif()
  set(seen 0)
  foreach(entry IN LISTS trace)
    if(entry MATCHES "^<@([0-9]+)>$")
      if(found)
        math(EXPR seen "${seen} + 1")
        if(seen EQUAL nth)
          set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
          return()
        endif()
      endif()
    elseif(NOT found)
      string(FIND "${entry}" "${text}" at)
      if(NOT at EQUAL -1)
        set(found YES)
      endif()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()
