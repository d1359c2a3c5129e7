# Cross build for 64-bit IBM Z Linux (s390x), big-endian, with Debian's
# s390x-linux-gnu compilers.
# Programs built here run on this machine under qemu-s390x-static (user
# mode): CTest and the end-to-end runner put it in front of every program.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)

set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_ASM_COMPILER s390x-linux-gnu-gcc)

set(CMAKE_FIND_ROOT_PATH /usr/s390x-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The calculator is linked statically (CALCULATOR_STATIC); the test
# programs find the C and C++ libraries of the cross compilers, which the
# emulator is pointed at.
set(CMAKE_CROSSCOMPILING_EMULATOR
    "qemu-s390x-static;-L;${CMAKE_FIND_ROOT_PATH}")

# GoogleTest for this target is compiled from the sources of Debian's
# googletest package: cross/FindGTest.cmake answers find_package(GTest).
list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/cross")
