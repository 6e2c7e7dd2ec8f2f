# SPDX-License-Identifier: MIT
# The functions that declare the project's tests, for every folder below
# tests/.
#
#   vec8_test_executable(NAME SOURCES... [LIBRARIES target...] [LABELS label...])
#
# Adds the GoogleTest executable NAME of SOURCES, built with the project's
# warnings and linked with LIBRARIES and gtest_main, the shared test headers
# of this folder (test_support.hpp, checking_allocator.hpp, editions.hpp) on
# its include path; each of its test cases becomes a test of its own
# (gtest_discover_tests), carrying LABELS.
#
#   vec8_compile_test(NAME SOURCE [EXPECT regex] FLAGS...)
#
# Adds the test NAME: the C++ compiler checks SOURCE's syntax with FLAGS and
# the library's headers. It passes when the compiler accepts SOURCE or, with
# EXPECT, when its diagnostics match regex (a refusal under test).
#
#   vec8_output_test(NAME PROGRAM [STATUS n] [EXPECTED file] [SERIAL] [TIMEOUT s]
#                    [PREFIX cmd...] [TIMED text...])
#
# Adds the test NAME: PROGRAM's output, line by line, against
# tests/programs/expected/EXPECTED (PROGRAM.txt unless given), in which "{n}"
# masks a measured figure, and its exit status (0 unless given), through
# check_output.
# PREFIX runs the program under a command. TIMED: the program's checks that
# judge a time, by a text of their lines; an instrumented build may fail them
# (check_output --timed).
include_guard(GLOBAL)

function(vec8_test_executable name)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBRARIES;LABELS" ${ARGN})
  add_executable(${name} ${arg_SOURCES} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} vec8_warnings GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  if(arg_LABELS)
    gtest_discover_tests(${name} PROPERTIES LABELS "${arg_LABELS}")
  else()
    gtest_discover_tests(${name})
  endif()
endfunction()

function(vec8_compile_test name source)
  cmake_parse_arguments(arg "" "EXPECT" "" ${ARGN})
  add_test(NAME ${name}
           COMMAND ${CMAKE_CXX_COMPILER} -fsyntax-only ${arg_UNPARSED_ARGUMENTS}
                   -I${PROJECT_SOURCE_DIR}/vec8/include ${source})
  if(DEFINED arg_EXPECT)
    set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION "${arg_EXPECT}")
  endif()
endfunction()

function(vec8_output_test name program)
  cmake_parse_arguments(arg "SERIAL" "STATUS;TIMEOUT;EXPECTED" "PREFIX;TIMED" ${ARGN})
  if(NOT DEFINED arg_STATUS)
    set(arg_STATUS 0)
  endif()
  if(NOT DEFINED arg_EXPECTED)
    set(arg_EXPECTED ${program}.txt)
  endif()
  set(timed "")
  if(VEC8_SANITIZE)
    foreach(text IN LISTS arg_TIMED)
      list(APPEND timed --timed ${text})
    endforeach()
  endif()
  add_test(NAME ${name}
           COMMAND check_output --status ${arg_STATUS} ${timed}
                   ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../programs/expected/${arg_EXPECTED}
                   -- ${arg_PREFIX} $<TARGET_FILE:${program}>)
  if(arg_SERIAL)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
  if(DEFINED arg_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
endfunction()
