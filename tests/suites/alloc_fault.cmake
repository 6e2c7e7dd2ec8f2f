# SPDX-License-Identifier: MIT
# Allocation fault injection for whole-program tests.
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
#                    [CHECK_LINES n] [KS k...] [TIMEOUT s])
#
# Adds the test NAME: runs PROGRAM_faulty once to count its allocations, then
# once for each k (every k from 1 to the count, or the KS given), first with
# only the k-th allocation failing and then with every allocation from the
# k-th on failing; see fault_sweep.cmake for what each run must show.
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
  cmake_parse_arguments(arg "" "ABORT_HAS;LAST_LINE;CHECK_LINES;TIMEOUT" "STATUSES;KS" ${ARGN})
  if(NOT DEFINED arg_STATUSES)
    set(arg_STATUSES 0)
  endif()
  string(REPLACE ";" "," statuses "${arg_STATUSES}")
  string(REPLACE ";" "," ks "${arg_KS}")
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND}
                   -DPROGRAM=$<TARGET_FILE:${program}_faulty>
                   -DSTATUSES=${statuses}
                   -DABORT_HAS=${arg_ABORT_HAS}
                   -DLAST_LINE=${arg_LAST_LINE}
                   -DCHECK_LINES=${arg_CHECK_LINES}
                   -DKS=${ks}
                   -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fault_sweep.cmake)
  if(DEFINED arg_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
endfunction()
