# SPDX-License-Identifier: MIT
# Runs a check with one chosen allocation of a program's _faulty variant made
# to fail, the allocation found in a run of the program rather than written in
# the test (see vec8_fault_case in alloc_fault.cmake).
#
#   cmake -DPROGRAM=path -DAFTER=text -DNTH=n -P fault_case.cmake -- COMMAND...
#
# Finds k, the NTH allocation the program makes after the first line of its
# output that contains AFTER, then runs COMMAND with every "@K@" in it read as
# k, and fails when COMMAND fails or no such allocation exists.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/alloc_trace.cmake)

vec8_require(fault_case PROGRAM NTH)

set(command)
set(in_command NO)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(in_command)
    string(REPLACE "@K@" "${k}" arg "${CMAKE_ARGV${i}}")
    list(APPEND command "${arg}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(in_command YES)
    # The program is run only as far as needed: up to 256 allocations, and
    # twice as many each time that is not far enough.
    set(limit 256)
    while(YES)
      vec8_trace_calls(${PROGRAM} ${limit})
      vec8_call_after("${AFTER}" ${NTH} k)
      if(NOT k STREQUAL "")
        break()
      endif()
      if(calls LESS limit)
        message(FATAL_ERROR "${PROGRAM} makes no allocation ${NTH} after '${AFTER}'")
      endif()
      math(EXPR limit "${limit} * 2")
    endwhile()
    message(STATUS "allocation ${NTH} after '${AFTER}': ${k}")
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "fault_case: no command after --")
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "with allocation ${k} failing: ${rc}")
endif()
