# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings cover our own targets only; third-party headers stay out of it. They are errors only
# with VELQUIST_WERROR, so a packager's compiler, newer or differently tuned, does not break the
# build, and CMake's --compile-no-warning-as-error still turns them off.
function(velquist_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
    -Wformat=2 -Wshadow)
  set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR ${VELQUIST_WERROR})
endfunction()

# Adds the listed subdirectories in the given order. A listed folder without a CMakeLists.txt
# stops the configure, so a list cannot go on naming a folder that is gone.
function(velquist_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/CMakeLists.txt lists the folder '${dir}', "
                          "which does not exist or has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()
