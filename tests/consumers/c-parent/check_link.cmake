# SPDX-License-Identifier: MIT
# The C program's link command starts with the C compiler.
#   cmake -DLINK_TXT=<link.txt of the target> -DC_COMPILER=<compiler> -P check_link.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS ${LINK_TXT})
  message(STATUS "skipped: no ${LINK_TXT} (not a Makefile generator)")
  return()
endif()
file(READ ${LINK_TXT} command)
separate_arguments(words UNIX_COMMAND "${command}")
list(GET words 0 driver)
if(NOT driver STREQUAL C_COMPILER)
  message(FATAL_ERROR "linked by ${driver}, not the C compiler ${C_COMPILER}:\n${command}")
endif()
message(STATUS "linked by the C compiler: ${driver}")
