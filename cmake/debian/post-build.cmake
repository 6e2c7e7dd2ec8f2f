# SPDX-License-Identifier: MIT
# Run by cpack after it made the packages (CPACK_POST_BUILD_SCRIPTS): the two
# things of a Debian library package that CPack's DEB generator does not do.
#   - Multi-Arch: same, on the packages in CPACK_VEC8_MULTIARCH_SAME;
#   - the ldconfig trigger (shipped as the triggers control file) in place of
#     the postinst and postrm that only call ldconfig, which CPack writes for
#     every package of shared libraries.
# Each such package is unpacked, its control part changed, and built again
# with dpkg-deb, files owned by root.
cmake_minimum_required(VERSION 3.25)

find_program(dpkg_deb dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  get_filename_component(file_name ${deb} NAME)
  string(REGEX REPLACE "_.*" "" package ${file_name})
  set(tree ${CPACK_TOPLEVEL_DIRECTORY}/post-build/${package})
  file(REMOVE_RECURSE ${tree})
  file(MAKE_DIRECTORY ${tree})
  execute_process(COMMAND ${dpkg_deb} -R ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  set(control ${tree}/DEBIAN)
  set(changed FALSE)
  if(package IN_LIST CPACK_VEC8_MULTIARCH_SAME)
    file(READ ${control}/control fields)
    string(REGEX REPLACE "(^|\n)(Architecture: [^\n]*\n)" "\\1\\2Multi-Arch: same\n" fields
           "${fields}")
    file(WRITE ${control}/control "${fields}")
    set(changed TRUE)
  endif()
  if(EXISTS ${control}/triggers)
    foreach(script postinst postrm)
      if(EXISTS ${control}/${script})
        file(READ ${control}/${script} text)
        string(REGEX REPLACE "#[^\n]*\n|set -e\n|[ \t\n]" "" code "${text}")
        if(code MATCHES "^(if\\[\"\\$1\"=\"(configure|remove)\"\\];thenldconfigfi)?$")
          file(REMOVE ${control}/${script})
          set(changed TRUE)
        endif()
      endif()
    endforeach()
  endif()
  if(changed)
    execute_process(COMMAND ${dpkg_deb} --root-owner-group -Zxz -b ${tree} ${deb}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
