# Cross build for Linux on an architecture of the list (arch/<name>/facts),
# named by CALCULATOR_CROSS (make <name> sets it), with Debian's cross
# compilers for its GNU triple. Where its facts name an emulator, the
# programs built here run on this machine under it (user mode): CTest and
# the end-to-end runner put it in front of every program, pointed at the
# cross compilers' C and C++ libraries (the calculator itself is static).
# Where they name none, the programs run on this machine's processor, with
# the system's own libraries of that architecture (multiarch), as i386's do.
if(NOT CALCULATOR_CROSS)
  message(FATAL_ERROR "toolchain-linux.cmake: set CALCULATOR_CROSS to an "
                      "architecture of arch/ (make <name> does).")
endif()
# The try-compiles of the configuration read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CALCULATOR_CROSS)

include("${CMAKE_CURRENT_LIST_DIR}/facts.cmake")
set(cross_facts "${CMAKE_CURRENT_LIST_DIR}/../arch/${CALCULATOR_CROSS}/facts")
if(NOT EXISTS "${cross_facts}")
  message(FATAL_ERROR "toolchain-linux.cmake: no architecture "
                      "'${CALCULATOR_CROSS}' in arch/ (no ${cross_facts}).")
endif()
calculator_read_facts("${cross_facts}" cross)

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR "${cross_TRIPLE}")

set(CMAKE_C_COMPILER ${cross_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${cross_TRIPLE}-g++)
set(CMAKE_ASM_COMPILER ${cross_TRIPLE}-gcc)

set(CMAKE_FIND_ROOT_PATH /usr/${cross_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT cross_EMULATOR STREQUAL "none")
  set(CMAKE_CROSSCOMPILING_EMULATOR
      "${cross_EMULATOR};-L;${CMAKE_FIND_ROOT_PATH}")
endif()

# GoogleTest for the target is compiled from the sources of Debian's
# googletest package: cross/FindGTest.cmake answers find_package(GTest).
list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/cross")
