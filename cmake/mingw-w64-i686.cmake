# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 32-bit Windows (the windows-i686 preset), as FS2002 and its FSUIPC are: the
# preset builds the simulator stand-in and its core's tests this way, so that the 64-bit programs
# are checked against a 32-bit simulator (scripts/test-wine32).
set(velquist_mingw_processor i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# SSE2 arithmetic as on x86_64: x87's wider intermediates would round some halves the other way
# than base::round_half_even does in the 64-bit programs.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
