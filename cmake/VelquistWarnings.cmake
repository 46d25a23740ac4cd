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

# Adds the subdirectories of `parent` that exist and carry a CMakeLists.txt, in the given order.
macro(velquist_add_existing_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()
