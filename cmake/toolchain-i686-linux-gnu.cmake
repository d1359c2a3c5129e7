# Cross build for 32-bit x86 Linux (Debian's i386) with Debian's
# i686-linux-gnu compilers: long double is the x87's.
# The programs run as they are, on the x86 processor itself: an x86-64
# kernel runs 32-bit programs (where one runs none, cmake/x86-machine/
# run-tests runs the suite inside the x86 test machine). No emulator: the
# user-mode qemu-i386 raises no x87 exceptions.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_ASM_COMPILER i686-linux-gnu-gcc)

set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The calculator is linked statically (CALCULATOR_STATIC). The test
# programs are linked dynamically and start as any i386 program does on an
# amd64 Debian, with the i386 C and C++ libraries of its multiarch packages
# (libc6:i386, libstdc++6:i386; libc6-dbg:i386 for valgrind's heap check).

# GoogleTest for this target is compiled from the sources of Debian's
# googletest package: cross/FindGTest.cmake answers find_package(GTest).
list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/cross")
