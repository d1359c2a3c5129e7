# Cross build for 32-bit Windows on x86 with the mingw-w64 i686 compilers.
# Programs built here run on this machine under Wine (see wine/wine-run).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

# The compilers of the POSIX thread model: their C++ library has std::mutex,
# which GoogleTest's death tests need on Windows. The program itself runs one
# thread, and the thread library is linked in statically like the rest.
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_ASM_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A console program that needs nothing but the system's own DLLs: the C++
# runtime and libgcc are linked in. The image always loads at its preferred
# base (0x00400000), so the code addresses of the report repeat run to run.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-static -static-libgcc -static-libstdc++ -Wl,--disable-dynamicbase")

# Every test program of this build runs under Wine, in a Wine prefix of its
# own inside the build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${CMAKE_CURRENT_LIST_DIR}/wine/wine-run;${CMAKE_BINARY_DIR}/wine")

# GoogleTest for this target is compiled from the sources of Debian's
# googletest package: cross/FindGTest.cmake answers find_package(GTest).
list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/cross")
