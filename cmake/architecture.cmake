# The architecture the compiler builds for, chosen from the list of
# architectures (the homes arch/<name>/ that hold a facts file, named as
# Debian names them), and what the compiler offers, asked with small test
# compilations (never from the pointer size or the host):
#
#   CALCULATOR_ARCH         the architecture: the name of its home
#   CALCULATOR_ARCH_PATH    its home, then the folders its facts say it
#                           shares (shares:), where its pieces are looked up
#   CALCULATOR_ARCH_<KEY>   each of its facts (CALCULATOR_ARCH_SECCOMP, ...)
#   CALCULATOR_X87          the processor has the x87 unit (a folder's
#                           build.cmake says so)
#   CALCULATOR_BIG_ENDIAN   whether the first byte of a word is its highest
#   CALCULATOR_X87_LONG_DOUBLE  long double is the x87's 80-bit format
#   CALCULATOR_HAS_INT128   the compiler has a 128-bit integer type
#
# Each folder of the path may hold a build.cmake, included here in the
# path's order: the compiler options its code needs, and what it says of
# the processor. calculator_arch_piece() names a piece of the architecture
# (the first folder of the path that holds it); calculator_arch_sources()
# gathers the sources of one kind from every folder of the path.
include(CheckCXXSourceCompiles)
include(${CMAKE_CURRENT_LIST_DIR}/facts.cmake)

# True in `result` when the preprocessor `condition` holds for the target.
function(calculator_compiler_says result condition)
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles("
#if !(${condition})
#error the condition does not hold for this target
#endif
int main() { return 0; }" ${result})
  set(${result} ${${result}} PARENT_SCOPE)
endfunction()

# What a port needs, as arch/README.md lists it, for the errors below.
function(calculator_port_checklist variable)
  file(READ "${PROJECT_SOURCE_DIR}/arch/README.md" text)
  string(REGEX MATCH "## What a port needs\n(.*)" matched "${text}")
  string(REGEX REPLACE "\n## .*" "" checklist "${CMAKE_MATCH_1}")
  set(${variable} "${checklist}" PARENT_SCOPE)
endfunction()

# Every architecture of the list whose condition holds for the compiler.
file(GLOB calculator_fact_files RELATIVE "${PROJECT_SOURCE_DIR}/arch"
     "${PROJECT_SOURCE_DIR}/arch/*/facts")
set(calculator_architectures)
set(calculator_matching)
foreach(fact_file IN LISTS calculator_fact_files)
  get_filename_component(name "${fact_file}" DIRECTORY)
  list(APPEND calculator_architectures ${name})
  calculator_read_facts("${PROJECT_SOURCE_DIR}/arch/${fact_file}" facts)
  calculator_compiler_says(CALCULATOR_TARGET_IS_${name} "${facts_CONDITION}")
  if(CALCULATOR_TARGET_IS_${name})
    list(APPEND calculator_matching ${name})
  endif()
endforeach()
list(LENGTH calculator_matching calculator_matches)
if(NOT calculator_matches EQUAL 1)
  calculator_port_checklist(checklist)
  list(JOIN calculator_architectures ", " known)
  if(calculator_matches EQUAL 0)
    set(found "none of the architectures arch/ lists (${known})")
  else()
    list(JOIN calculator_matching " and " found)
    set(found "the conditions of ${found} both: their facts must tell "
              "them apart")
  endif()
  message(FATAL_ERROR
    "The compiler (${CMAKE_CXX_COMPILER}) builds for ${found}.\n"
    "What a port needs (arch/README.md):\n${checklist}")
endif()
set(CALCULATOR_ARCH ${calculator_matching})

calculator_read_facts("${PROJECT_SOURCE_DIR}/arch/${CALCULATOR_ARCH}/facts"
                      CALCULATOR_ARCH)
set(CALCULATOR_ARCH_PATH ${PROJECT_SOURCE_DIR}/arch/${CALCULATOR_ARCH})
string(REPLACE " " ";" calculator_shares "${CALCULATOR_ARCH_SHARES}")
foreach(folder IN LISTS calculator_shares)
  list(APPEND CALCULATOR_ARCH_PATH ${PROJECT_SOURCE_DIR}/arch/${folder})
endforeach()

# `variable`: the path of `piece` in the first folder of the path that
# holds it, or empty.
function(calculator_arch_piece variable piece)
  foreach(folder IN LISTS CALCULATOR_ARCH_PATH)
    if(EXISTS "${folder}/${piece}")
      set(${variable} "${folder}/${piece}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${variable} "" PARENT_SCOPE)
endfunction()

# `variable`: the files matching `pattern` (relative to a folder, such as
# fpu/*.cpp) in every folder of the path.
function(calculator_arch_sources variable pattern)
  set(found)
  foreach(folder IN LISTS CALCULATOR_ARCH_PATH)
    file(GLOB sources "${folder}/${pattern}")
    list(APPEND found ${sources})
  endforeach()
  set(${variable} ${found} PARENT_SCOPE)
endfunction()

# The pieces every build of the architecture needs, and those of its
# tests; the configuration stops with the checklist where one is missing.
set(calculator_pieces frame_layout.h frame_model.h entry.S)
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
  list(APPEND calculator_pieces processor.cpp)
endif()
if(CALCULATOR_TESTS)
  list(APPEND calculator_pieces tests/faults.cpp)
endif()
set(calculator_missing)
foreach(piece IN LISTS calculator_pieces)
  calculator_arch_piece(found ${piece})
  if(NOT found)
    list(APPEND calculator_missing ${piece})
  endif()
endforeach()
calculator_arch_sources(CALCULATOR_ARCH_FPU_SOURCES "fpu/*.cpp")
if(NOT CALCULATOR_ARCH_FPU_SOURCES)
  list(APPEND calculator_missing "fpu/*.cpp")
endif()
if(calculator_missing)
  calculator_port_checklist(checklist)
  list(JOIN calculator_missing ", " missing)
  message(FATAL_ERROR
    "The architecture ${CALCULATOR_ARCH} has no ${missing} in its home or "
    "the folders it shares (${CALCULATOR_ARCH_SHARES}).\n"
    "What a port needs (arch/README.md):\n${checklist}")
endif()

set(CALCULATOR_X87 OFF)
foreach(folder IN LISTS CALCULATOR_ARCH_PATH)
  if(EXISTS "${folder}/build.cmake")
    include("${folder}/build.cmake")
  endif()
endforeach()

calculator_compiler_says(CALCULATOR_BIG_ENDIAN
  "__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__")
# 64 significand bits and the 15-bit exponent: the x87's extended format.
calculator_compiler_says(CALCULATOR_X87_LONG_DOUBLE
  "__LDBL_MANT_DIG__ == 64 && __LDBL_MAX_EXP__ == 16384")
calculator_compiler_says(CALCULATOR_HAS_INT128 "defined(__SIZEOF_INT128__)")
