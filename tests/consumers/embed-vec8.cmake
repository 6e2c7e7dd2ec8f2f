# SPDX-License-Identifier: MIT
# The parent projects' way in: vec8's source tree (VEC8_SOURCE_DIR) by
# add_subdirectory or by FetchContent (from the local tree: no network), as
# VEC8_EMBED=add_subdirectory|fetchcontent says.
if(VEC8_EMBED STREQUAL "add_subdirectory")
  add_subdirectory(${VEC8_SOURCE_DIR} vec8)
elseif(VEC8_EMBED STREQUAL "fetchcontent")
  include(FetchContent)
  FetchContent_Declare(vec8 SOURCE_DIR ${VEC8_SOURCE_DIR})
  FetchContent_MakeAvailable(vec8)
else()
  message(FATAL_ERROR "VEC8_EMBED: add_subdirectory or fetchcontent, not '${VEC8_EMBED}'")
endif()
