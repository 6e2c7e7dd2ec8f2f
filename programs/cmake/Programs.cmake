# SPDX-License-Identifier: MIT
# The eight programs: one executable each, from the source of the same name,
# built under its own name (build/.../programs/benchmarks/skarrow).
#
# Installed only when asked, as component programs (cmake --install <build>
# --component programs) or with VEC8_INSTALL_PROGRAMS=ON: a plain install is
# the library alone. The vec8-programs package holds them. Installed as the
# distributions want commands with
# names of their own: the executables go to a folder of their own,
# libexec/vec8/<program>, and bin gets a link vec8-<program> to each, the one
# name a user types, with a manual page of that name, vec8-<program>(1). The
# links are relative, so an installed or unpacked tree works wherever it is.
#
# Each manual page is made from the program's own --help and --version
# answers (programs/cmake/manpage.cmake), so the two cannot disagree; making it runs
# the program just built.

# The programs and their folders: programs/programs.list, "<folder> <name>" a line.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../programs.list VEC8_PROGRAM_ENTRIES REGEX "^[a-z]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/../programs.list)
set(VEC8_PROGRAMS ${VEC8_PROGRAM_ENTRIES})
list(TRANSFORM VEC8_PROGRAMS REPLACE "^[a-z]+ " "")
set(VEC8_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/vec8)
set(VEC8_PROGRAM_PREFIX vec8-)
option(VEC8_INSTALL_PROGRAMS "Install the programs and their manual pages with the library" OFF)
set(program_exclude EXCLUDE_FROM_ALL)
if(VEC8_INSTALL_PROGRAMS)
  set(program_exclude "")
endif()
find_program(VEC8_GZIP gzip)
mark_as_advanced(VEC8_GZIP)

# A shared build that also makes static libraries (the packages') links the
# programs with those: they are the project's own checks of the library, and
# so they depend on nothing of it at run time.
function(vec8_program name)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(NOT "${folder} ${name}" IN_LIST VEC8_PROGRAM_ENTRIES)
    message(FATAL_ERROR "vec8_program(${name}): programs/programs.list has no line '${folder} ${name}'")
  endif()
  add_executable(${name} ${name}.cpp)
  set(libraries "")
  foreach(lib IN LISTS ARGN)
    if(TARGET ${lib}_static)
      set(lib ${lib}_static)
    endif()
    list(APPEND libraries ${lib})
  endforeach()
  target_link_libraries(${name} PRIVATE vec8_warnings ${libraries})
  set_target_properties(${name} PROPERTIES CXX_EXTENSIONS OFF)
  if(NOT VEC8_INSTALL)
    return()
  endif()
  set(command ${VEC8_PROGRAM_PREFIX}${name})
  install(TARGETS ${name} RUNTIME DESTINATION ${VEC8_PROGRAM_DIR} COMPONENT programs
          ${program_exclude})
  vec8_install_strip(COMPONENT programs ${program_exclude} DESTINATION ${VEC8_PROGRAM_DIR} TARGETS ${name}
                     OPTIONS --remove-section=.comment --remove-section=.note)
  file(RELATIVE_PATH target /${CMAKE_INSTALL_BINDIR} /${VEC8_PROGRAM_DIR}/${name})
  set(link ${CMAKE_CURRENT_BINARY_DIR}/links/${command})
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/links)
  file(CREATE_LINK ${target} ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs
          ${program_exclude})

  set(others ${VEC8_PROGRAMS})
  list(REMOVE_ITEM others ${name})
  list(TRANSFORM others PREPEND ${VEC8_PROGRAM_PREFIX})
  set(page ${CMAKE_CURRENT_BINARY_DIR}/man/${command}.1)
  if(VEC8_GZIP)
    set(page ${page}.gz)
  endif()
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/manpage.cmake)
  add_custom_command(OUTPUT ${page}
                     COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DCOMMAND=${command}
                             "-DOTHERS=${others}" -DTEMPLATE=${CMAKE_CURRENT_FUNCTION_LIST_DIR}/program.1.in
                             -DPAGE=${page} -DGZIP=${VEC8_GZIP} -P ${script}
                     DEPENDS ${name} ${script} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/program.1.in
                     COMMENT "Manual page ${command}(1)" VERBATIM)
  add_custom_target(${name}_manpage ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs
          ${program_exclude})
endfunction()

# Every program of the list is defined, once the whole tree is read.
function(vec8_check_programs)
  foreach(name IN LISTS VEC8_PROGRAMS)
    if(NOT TARGET ${name})
      message(FATAL_ERROR "${name} is in programs/programs.list, but no vec8_program(${name})")
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL vec8_check_programs)
