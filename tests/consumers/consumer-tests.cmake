# SPDX-License-Identifier: MIT
# The consumer tests: outside projects that use vec8, built with
# `ctest --build-and-test` and run. Included by the test folders that need them.
#
#   vec8_consumer_tests(NAME PREFIX FIXTURE)  against a vec8 installed under PREFIX
#   vec8_subproject_tests()                   vec8's source tree inside a parent
#   vec8_install_set_tests(PREFIX FIXTURE)    what a plain install and the
#                                             programs component install

set(consumer_options -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
                     -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_BUILD_TYPE=Release)
# An instrumented vec8 needs an instrumented consumer: the sanitizer runtime
# must be linked in.
set(consumer_flags "")
# The C consumer is linked by the C compiler alone, without the C++ runtime:
# the libraries must not need it. An instrumented library does (clang's checks
# of calls through function pointers refer to its type information).
set(consumer_c_runtime "")
if(VEC8_SANITIZE)
  set(consumer_flags "-fsanitize=address,undefined")
  list(APPEND consumer_options "-DCMAKE_CXX_FLAGS=${consumer_flags}"
       "-DCMAKE_C_FLAGS=${consumer_flags}")
  set(consumer_c_runtime -lstdc++)
endif()
find_program(PKG_CONFIG_EXECUTABLE NAMES pkg-config pkgconf)

# vec8_consumer_tests(NAME PREFIX FIXTURE): the consumer programs, C++ and C,
# built against the vec8 installed under PREFIX (set up by the tests of FIXTURE)
# and run: through its CMake package (NAME_find_package, both programs) and
# through its pkg-config files (NAME_pkg_config, NAME_pkg_config_c). Every
# consumer an installed vec8 must serve is built here.
function(vec8_consumer_tests name prefix fixture)
  add_test(NAME ${name}_find_package
           COMMAND ${CMAKE_CTEST_COMMAND} --build-and-test
                   ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/find-package
                   ${CMAKE_CURRENT_BINARY_DIR}/${name}-find-package
                   --build-generator ${CMAKE_GENERATOR}
                   --build-options ${consumer_options} -DCMAKE_PREFIX_PATH=${prefix}
                   --test-command ${CMAKE_CTEST_COMMAND} --output-on-failure)
  set_tests_properties(${name}_find_package PROPERTIES FIXTURES_REQUIRED ${fixture})
  if(NOT PKG_CONFIG_EXECUTABLE)
    return()
  endif()
  # The files name no -std flag; each consumer compiles at the least level the
  # files name for its language (C++17 for the C++ headers, C99).
  # LD_LIBRARY_PATH: a shared vec8 outside the system's folders.
  set(pc_path "PKG_CONFIG_PATH='${prefix}/${CMAKE_INSTALL_LIBDIR}/pkgconfig' && \
LD_LIBRARY_PATH='${prefix}/${CMAKE_INSTALL_LIBDIR}' && export PKG_CONFIG_PATH LD_LIBRARY_PATH")
  set(pc_flags "$('${PKG_CONFIG_EXECUTABLE}' --cflags --libs vec8-inplace vec8-copying)")
  set(pc_cxx_std "-std=$('${PKG_CONFIG_EXECUTABLE}' --variable=cxx_std vec8-inplace)")
  set(pc_c_std "-std=$('${PKG_CONFIG_EXECUTABLE}' --variable=c_std vec8-inplace)")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}-pkg-config)
  add_test(NAME ${name}_pkg_config
           COMMAND sh -c "${pc_path} && '${CMAKE_CXX_COMPILER}' ${pc_cxx_std} \
'${CMAKE_CURRENT_FUNCTION_LIST_DIR}/main.cpp' ${consumer_flags} ${pc_flags} \
-o '${out}' && '${out}'")
  set_tests_properties(${name}_pkg_config PROPERTIES FIXTURES_REQUIRED ${fixture})
  # The C program, strict C.
  add_test(NAME ${name}_pkg_config_c
           COMMAND sh -c "${pc_path} && '${CMAKE_C_COMPILER}' ${pc_c_std} -Wall -Wextra -pedantic \
-Werror '${CMAKE_CURRENT_FUNCTION_LIST_DIR}/main.c' ${consumer_flags} ${pc_flags} \
${consumer_c_runtime} -o '${out}-c' && '${out}-c'")
  set_tests_properties(${name}_pkg_config_c PROPERTIES FIXTURES_REQUIRED ${fixture})
endfunction()


# vec8_subproject_tests(): a parent project (subproject/) that takes vec8's
# source tree in with add_subdirectory (consumer_add_subdirectory) and with
# FetchContent from the local tree, no network (consumer_fetchcontent). The
# parent sets no build type, which vec8 must leave unset; it checks that vec8
# made only its library targets and no CPack settings, builds its program
# against vec8::vec8, installs its own library with install(EXPORT) naming
# vec8's targets, and runs both. A C parent (c-parent/) the same two ways.
function(vec8_subproject_tests)
  set(options ${consumer_options})
  list(FILTER options EXCLUDE REGEX "^-DCMAKE_BUILD_TYPE=")
  foreach(how add_subdirectory fetchcontent)
    add_test(NAME consumer_${how}
             COMMAND ${CMAKE_CTEST_COMMAND} --build-and-test
                     ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/subproject
                     ${CMAKE_CURRENT_BINARY_DIR}/consumer-${how}
                     --build-generator ${CMAKE_GENERATOR}
                     --build-options ${options} -DVEC8_SOURCE_DIR=${PROJECT_SOURCE_DIR}
                                     -DVEC8_EMBED=${how}
                     --test-command ${CMAKE_CTEST_COMMAND} --output-on-failure)
    # A C project, no C++ among its languages, the same two ways
    # (consumer_c_add_subdirectory, consumer_c_fetchcontent): vec8 asks it for
    # no C++ level, and its C program is linked by the C compiler.
    # Instrumented, vec8's sources are compiled as its own sanitizer build
    # compiles them: without clang's function-type check, whose runtime only
    # the C++ driver links (the C++ runtime still comes along).
    set(c_options ${options})
    if(consumer_c_runtime)
      list(APPEND c_options -DCMAKE_EXE_LINKER_FLAGS=${consumer_c_runtime})
      if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        list(APPEND c_options "-DCMAKE_CXX_FLAGS=${consumer_flags} -fno-sanitize=function")
      endif()
    endif()
    add_test(NAME consumer_c_${how}
             COMMAND ${CMAKE_CTEST_COMMAND} --build-and-test
                     ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/c-parent
                     ${CMAKE_CURRENT_BINARY_DIR}/consumer-c-${how}
                     --build-generator ${CMAKE_GENERATOR}
                     --build-options ${c_options} -DVEC8_SOURCE_DIR=${PROJECT_SOURCE_DIR}
                                     -DVEC8_EMBED=${how}
                     --test-command ${CMAKE_CTEST_COMMAND} --output-on-failure)
  endforeach()
  # A C shared library that links the static libraries (hidden-static/):
  # built with VEC8_STATIC_HIDDEN it exports no vec8_* symbol and calls vec8
  # without its procedure linkage table (consumer_static_hidden); built
  # without, it exports them (consumer_static_exported), which the check
  # must see.
  foreach(hidden ON OFF)
    set(name consumer_static_hidden)
    if(NOT hidden)
      set(name consumer_static_exported)
    endif()
    add_test(NAME ${name}
             COMMAND ${CMAKE_CTEST_COMMAND} --build-and-test
                     ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/hidden-static
                     ${CMAKE_CURRENT_BINARY_DIR}/${name}
                     --build-generator ${CMAKE_GENERATOR}
                     --build-options ${c_options} -DVEC8_SOURCE_DIR=${PROJECT_SOURCE_DIR}
                                     -DVEC8_EMBED=add_subdirectory -DVEC8_STATIC_HIDDEN=${hidden}
                     --test-command ${CMAKE_CTEST_COMMAND} --output-on-failure)
  endforeach()
endfunction()

# vec8_quickstart_tests(PREFIX FIXTURE): the README's examples and the first
# programs (examples/quickstart, the files the documents' blocks show, as
# tests/docs checks) built against the vec8 installed under PREFIX and run,
# each to its last line (quickstart).
function(vec8_quickstart_tests prefix fixture)
  add_test(NAME quickstart
           COMMAND ${CMAKE_CTEST_COMMAND} --build-and-test ${PROJECT_SOURCE_DIR}/examples/quickstart
                   ${CMAKE_CURRENT_BINARY_DIR}/quickstart
                   --build-generator ${CMAKE_GENERATOR}
                   --build-options ${consumer_options} -DCMAKE_PREFIX_PATH=${prefix}
                   --test-command ${CMAKE_COMMAND} -E chdir ${CMAKE_CURRENT_BINARY_DIR}/quickstart
                                  sh -c "./quickstart && ./quickstart_c && ./strbuf && ./buffer && ./vector")
  # Each program's last line, in order: a program that stopped early or failed
  # (the chain stops at it) misses its own and every later one.
  set_tests_properties(quickstart PROPERTIES FIXTURES_REQUIRED ${fixture} PASS_REGULAR_EXPRESSION
                       "sum [0-9]+\n.*: ok\n.*.growable byte vectors. 21 bytes\n.*last: o\n.*at.size.... std::out_of_range")
endfunction()

# vec8_install_set_tests(PREFIX FIXTURE): the plain install under PREFIX (made
# by the tests of FIXTURE) holds the library and its LICENSE and nothing else,
# no program or manual page (install_set_library); the programs component,
# installed on its own, holds the programs, their links and manual pages
# (install_programs, install_set_programs).
function(vec8_install_set_tests prefix fixture)
  list(JOIN VEC8_PROGRAMS "," programs)
  set(check -DLIBDIR=${CMAKE_INSTALL_LIBDIR} -DPROGRAMS=${programs}
      -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_install_set.cmake)
  add_test(NAME install_set_library COMMAND ${CMAKE_COMMAND} -DPREFIX=${prefix} -DSET=library ${check})
  set_tests_properties(install_set_library PROPERTIES FIXTURES_REQUIRED ${fixture})
  if(NOT VEC8_BUILD_PROGRAMS)
    return()
  endif()
  set(programs_prefix ${CMAKE_CURRENT_BINARY_DIR}/programs-prefix)
  add_test(NAME install_programs
           COMMAND sh -c "rm -rf '${programs_prefix}' && '${CMAKE_COMMAND}' --install \
'${PROJECT_BINARY_DIR}' --component programs --prefix '${programs_prefix}'")
  set_tests_properties(install_programs PROPERTIES FIXTURES_SETUP vec8_programs_installed
                       RESOURCE_LOCK vec8_install_tree)
  add_test(NAME install_set_programs
           COMMAND ${CMAKE_COMMAND} -DPREFIX=${programs_prefix} -DSET=programs ${check})
  set_tests_properties(install_set_programs PROPERTIES FIXTURES_REQUIRED vec8_programs_installed)
endfunction()
