# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 64-bit Windows (the windows preset): the programs Velquist ships.
set(velquist_mingw_processor x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
