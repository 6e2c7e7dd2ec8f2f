# SPDX-License-Identifier: MIT
# cmake -DCOMPILER=cc -DARGS=a;b;c -DMESSAGE=regex -P expect_error.cmake
# Passes when the compile fails and its first line that reports an error
# matches MESSAGE: the header's own message leads, not errors from the rest.
execute_process(COMMAND ${COMPILER} ${ARGS} RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(status EQUAL 0)
  message(FATAL_ERROR "the compile succeeded; expected it to stop with \"${MESSAGE}\"")
endif()
string(REGEX MATCH "[^\n]*error[^\n]*" first "${out}")
if(NOT first MATCHES "${MESSAGE}")
  message(FATAL_ERROR "the first error is not \"${MESSAGE}\":\n${out}")
endif()
message(STATUS "stopped as expected: ${first}")
