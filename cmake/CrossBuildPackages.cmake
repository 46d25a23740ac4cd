# SPDX-License-Identifier: GPL-3.0-or-later
# The libraries a cross build cannot take from the build machine's installed packages, taken from
# Debian's own copies instead, so nothing is downloaded: GoogleTest built from the sources that
# the googletest package ships, and the header-only nlohmann-json and CLI11 through a folder that
# holds only their headers, so that the build machine's C library headers never reach the cross
# compiler.
set(VELQUIST_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build")
set(VELQUIST_HOST_INCLUDE /usr/include CACHE PATH "Where the header-only libraries are")

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${VELQUIST_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(velquist_header_root ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${velquist_header_root})
foreach(folder nlohmann CLI)
  if(NOT EXISTS ${VELQUIST_HOST_INCLUDE}/${folder})
    message(FATAL_ERROR "${VELQUIST_HOST_INCLUDE}/${folder} is missing; scripts/install-deps installs it")
  endif()
  file(CREATE_LINK ${VELQUIST_HOST_INCLUDE}/${folder} ${velquist_header_root}/${folder} SYMBOLIC)
endforeach()

# find_package looks in the redirect folder before anywhere else, so the tools' own
# find_package calls find these.
foreach(package IN ITEMS nlohmann_json CLI11)
  string(TOLOWER ${package} lower)
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${lower}-config.cmake
    "if(NOT TARGET ${package}::${package})\n"
    "  add_library(${package}::${package} INTERFACE IMPORTED)\n"
    "  set_target_properties(${package}::${package} PROPERTIES\n"
    "    INTERFACE_INCLUDE_DIRECTORIES ${velquist_header_root})\n"
    "endif()\n")
endforeach()
