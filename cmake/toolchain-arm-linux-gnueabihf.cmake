# Cross build for 32-bit ARM Linux with the hard-float ABI (Debian's armhf)
# with Debian's arm-linux-gnueabihf compilers. Their long double is a
# 64-bit double, and they have no 128-bit integer type.
# Programs built here run on this machine under qemu-arm-static (user
# mode): CTest and the end-to-end runner put it in front of every program.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_ASM_COMPILER arm-linux-gnueabihf-gcc)

set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The calculator is linked statically (CALCULATOR_STATIC); the test
# programs find the C and C++ libraries of the cross compilers, which the
# emulator is pointed at.
set(CMAKE_CROSSCOMPILING_EMULATOR
    "qemu-arm-static;-L;${CMAKE_FIND_ROOT_PATH}")

# GoogleTest for this target is compiled from the sources of Debian's
# googletest package: cross/FindGTest.cmake answers find_package(GTest).
list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/cross")
