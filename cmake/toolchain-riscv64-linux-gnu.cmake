# Cross build for 64-bit RISC-V Linux (riscv64) with Debian's
# riscv64-linux-gnu compilers.
# Programs built here run on this machine under qemu-riscv64-static (user
# mode): CTest and the end-to-end runner put it in front of every program.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR riscv64)

set(CMAKE_C_COMPILER riscv64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER riscv64-linux-gnu-g++)
set(CMAKE_ASM_COMPILER riscv64-linux-gnu-gcc)

set(CMAKE_FIND_ROOT_PATH /usr/riscv64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The calculator is linked statically (CALCULATOR_STATIC); the test
# programs find the C and C++ libraries of the cross compilers, which the
# emulator is pointed at.
set(CMAKE_CROSSCOMPILING_EMULATOR
    "qemu-riscv64-static;-L;${CMAKE_FIND_ROOT_PATH}")

# GoogleTest for this target is compiled from the sources of Debian's
# googletest package: cross/FindGTest.cmake answers find_package(GTest).
list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/cross")
