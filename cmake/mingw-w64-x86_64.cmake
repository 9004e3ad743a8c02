# SPDX-License-Identifier: MIT

# Cross-compiles the window-free library and its tests for 64-bit Windows with Debian's mingw-w64
# (package g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows-library -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#       -DVARNOK_BUILD_UI=OFF
# and, through Qt's toolchain file, the whole program with Qt for Windows (scripts/build-windows).
# The posix flavour of the compiler is the one whose runtime has std::thread and friends.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The runtime is linked in, so the programs run without copying the compiler's DLLs next to them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest runs the programs under wine when it is installed: quiet, without a display, in a wine
# prefix of the build's own (made on the first run) that does not offer to install .NET or Gecko.
find_program(VARNOK_WINE wine)
if(VARNOK_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        env WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix
        ${VARNOK_WINE})
endif()
