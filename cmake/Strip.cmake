# SPDX-License-Identifier: MIT
# vec8_install_strip(COMPONENT <component> [EXCLUDE_FROM_ALL] DESTINATION <folder>
#                    OPTIONS <strip options>... TARGETS <targets>...)
# A stripped install (cpack, cmake --install --strip) strips the installed
# files of the targets once more, as Debian's tools strip a package's files:
# CMake's own strip leaves the .comment and .note sections, and leaves static
# libraries alone.
function(vec8_install_strip)
  cmake_parse_arguments(arg "EXCLUDE_FROM_ALL" "COMPONENT;DESTINATION" "OPTIONS;TARGETS" ${ARGN})
  if(NOT CMAKE_STRIP OR NOT arg_TARGETS)
    return()
  endif()
  set(files "")
  foreach(target IN LISTS arg_TARGETS)
    list(APPEND files "$<TARGET_FILE_NAME:${target}>")
  endforeach()
  list(JOIN arg_OPTIONS " " options)
  set(exclude "")
  if(arg_EXCLUDE_FROM_ALL)
    set(exclude EXCLUDE_FROM_ALL)
  endif()
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(file ${files})
        execute_process(COMMAND \"${CMAKE_STRIP}\" ${options}
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${arg_DESTINATION}/\${file}\"
                        COMMAND_ERROR_IS_FATAL ANY)
      endforeach()
    endif()" COMPONENT ${arg_COMPONENT} ${exclude})
endfunction()
