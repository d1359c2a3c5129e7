# Cross build for 32-bit x86 Linux (Debian's i386) with Debian's
# i686-linux-gnu compilers: long double is the x87's.
# This machine's kernel runs no 32-bit x86 code, and qemu-i386-static
# (user mode) raises no x87 exceptions: it runs the unit tests that
# mask them (the conversions, the software unit), not the faults.
# CTest and the end-to-end runner put it in front of every program.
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

# The calculator is linked statically (CALCULATOR_STATIC); the test
# programs find the C and C++ libraries of the cross compilers, which the
# emulator is pointed at.
set(CMAKE_CROSSCOMPILING_EMULATOR
    "qemu-i386-static;-L;${CMAKE_FIND_ROOT_PATH}")

# GoogleTest for this target is compiled from the sources of Debian's
# googletest package: cross/FindGTest.cmake answers find_package(GTest).
list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/cross")
