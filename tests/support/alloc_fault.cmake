# SPDX-License-Identifier: MIT
# Allocation fault injection for whole-program tests (the suites, the
# benchmarks and the probes).
#
#   vec8_faulty_variant(program)
#
# Adds the executable <program>_faulty: the objects of <program>, linked with
# the same libraries and options, plus the allocation hook (target
# vec8_alloc_fault, tests/support), with malloc, calloc, realloc and free
# wrapped so that the program's and the library's calls reach it. The hook is
# steered by VEC8_ALLOC_FAIL_AT, VEC8_ALLOC_FAIL_FROM, VEC8_ALLOC_FAIL_ABOVE
# and VEC8_ALLOC_COUNT; see alloc_fault.hpp. Without any of them set the
# variant behaves as the program does.
#
#   vec8_fault_sweep(NAME PROGRAM [STATUSES n...] [ABORT_HAS text] [LAST_LINE regex]
#                    [CHECK_LINES n] [FIRST n] [LAST n] [EVEN n] [LOG n]
#                    [UNTIL text] [EDGES regex] [TIMEOUT s])
#
# Adds the test NAME: runs PROGRAM_faulty once to see its allocations, then
# once for each k it picks from that run (every k from 1 to the count, or
# those FIRST ... EDGES choose), first with only the k-th allocation failing
# and then with every allocation from the k-th on failing; see
# fault_sweep.cmake for the picks and for what each run must show.
#
#   vec8_fault_case(NAME PROGRAM [AFTER text] NTH n COMMAND...)
#
# Adds the test NAME: COMMAND with "@K@" read as the NTH allocation PROGRAM_faulty
# makes after the first line of its output containing AFTER (from the start
# without AFTER), found in a run of it (fault_case.cmake). COMMAND names the
# variant itself, usually as check_output ... -- env VEC8_ALLOC_FAIL_AT=@K@ ...
include_guard(GLOBAL)

function(vec8_faulty_variant program)
  set(variant ${program}_faulty)
  add_executable(${variant} $<TARGET_OBJECTS:${program}>)
  get_target_property(libraries ${program} LINK_LIBRARIES)
  get_target_property(options ${program} LINK_OPTIONS)
  if(libraries)
    target_link_libraries(${variant} PRIVATE ${libraries})
  endif()
  if(options)
    target_link_options(${variant} PRIVATE ${options})
  endif()
  target_link_libraries(${variant} PRIVATE vec8_alloc_fault)
  set_target_properties(${variant} PROPERTIES LINKER_LANGUAGE CXX)
endfunction()

function(vec8_fault_sweep name program)
  set(picks FIRST LAST EVEN LOG UNTIL EDGES)
  cmake_parse_arguments(arg "" "ABORT_HAS;LAST_LINE;CHECK_LINES;TIMEOUT;${picks}" "STATUSES"
                        ${ARGN})
  if(NOT DEFINED arg_STATUSES)
    set(arg_STATUSES 0)
  endif()
  string(REPLACE ";" "," statuses "${arg_STATUSES}")
  set(pick_options)
  foreach(pick IN LISTS picks)
    if(DEFINED arg_${pick})
      list(APPEND pick_options "-D${pick}=${arg_${pick}}")
    endif()
  endforeach()
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND}
                   -DPROGRAM=$<TARGET_FILE:${program}_faulty>
                   -DSTATUSES=${statuses}
                   -DABORT_HAS=${arg_ABORT_HAS}
                   -DLAST_LINE=${arg_LAST_LINE}
                   -DCHECK_LINES=${arg_CHECK_LINES}
                   ${pick_options}
                   -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fault_sweep.cmake)
  if(DEFINED arg_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
endfunction()

function(vec8_fault_case name program)
  cmake_parse_arguments(arg "" "AFTER;NTH" "COMMAND" ${ARGN})
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND}
                   -DPROGRAM=$<TARGET_FILE:${program}_faulty>
                   -DAFTER=${arg_AFTER} -DNTH=${arg_NTH}
                   -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fault_case.cmake -- ${arg_COMMAND})
endfunction()
