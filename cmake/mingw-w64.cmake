# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for Windows with Debian's MinGW-w64, for the processor the including toolchain file
# names in velquist_mingw_processor (x86_64 or i686). The compilers are the posix thread model's
# (g++-mingw-w64-*-posix), which std::thread and std::mutex need.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${velquist_mingw_processor})

set(velquist_mingw_root /usr/${velquist_mingw_processor}-w64-mingw32)
set(CMAKE_C_COMPILER ${velquist_mingw_processor}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${velquist_mingw_processor}-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER ${velquist_mingw_processor}-w64-mingw32-windres)

# Every search is re-rooted under these folders, so a Qt built for Windows (given as
# CMAKE_PREFIX_PATH, see scripts/build-windows-qt) is found only when it is one of them.
set(CMAKE_FIND_ROOT_PATH ${velquist_mingw_root} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's runtime goes into each program, so a program runs on any Windows (and under
# Wine) without the MinGW DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Built programs run through Wine: test discovery, the tests and the tools the build runs.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run ${CMAKE_BINARY_DIR}/wine-prefix)
