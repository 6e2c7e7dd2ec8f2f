# SPDX-License-Identifier: MIT
# Settings of one cpack generator (CPACK_PROJECT_CONFIG_FILE), read as it
# starts.
if(CPACK_GENERATOR STREQUAL "DEB")
  # Each Debian package's description starts with a summary line of its own
  # (CPACK_DEBIAN_<component>_DESCRIPTION); the project's summary would come
  # before it.
  unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
endif()
