# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings are errors on our own targets only; third-party headers stay out of it.
function(velquist_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
    -Wformat=2 -Wshadow -Werror)
endfunction()

# Adds the subdirectories of `parent` that exist and carry a CMakeLists.txt, in the given order.
macro(velquist_add_existing_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()
