# SPDX-License-Identifier: MIT
# The vec8_* symbols a shared library exports (nm -D) and the dynamic
# relocations that name one (readelf -r: the procedure linkage table's among
# them): none of either with HIDDEN on, some exported with it off.
#   cmake -DLIBRARY=<.so> -DNM=<nm> -DREADELF=<readelf> -DHIDDEN=ON|OFF -P check_symbols.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${READELF} -r --wide ${LIBRARY} OUTPUT_VARIABLE relocations
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[ \t]vec8_[A-Za-z0-9_]*" exported "${symbols}")
string(REGEX MATCHALL "[ \t]vec8_[A-Za-z0-9_]*" relocated "${relocations}")
list(LENGTH exported exported_count)
list(LENGTH relocated relocated_count)
message(STATUS "${LIBRARY}: ${exported_count} vec8_* symbols exported, "
               "${relocated_count} dynamic relocations naming one")
if(HIDDEN)
  if(NOT exported_count EQUAL 0 OR NOT relocated_count EQUAL 0)
    message(FATAL_ERROR "built with VEC8_STATIC_HIDDEN, yet:${exported}${relocated}")
  endif()
elseif(exported_count EQUAL 0)
  message(FATAL_ERROR "built without VEC8_STATIC_HIDDEN, yet no vec8_* symbol is exported: "
                      "the check does not see them")
endif()
