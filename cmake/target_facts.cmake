# What the compiler says about the processor it builds for, asked with
# small test compilations (never from the pointer size or the host):
#
#   CALCULATOR_ARCH       the processor: x86_64, i386, aarch64, riscv64,
#                         ppc64le, s390x or arm; the name of its files
#                         (platform/posix/processor_<arch>.cpp,
#                         calculator/enter_with_null_frame_<arch>.S)
#   CALCULATOR_PROCESSOR  the folder of its processor features in fpu/:
#                         x86 for both x86 processors, else the processor
#   CALCULATOR_BIG_ENDIAN whether the first byte of a word is its highest
#   CALCULATOR_X87_LONG_DOUBLE  long double is the x87's 80-bit format
#   CALCULATOR_HAS_INT128 the compiler has a 128-bit integer type
#
# and calculator_processor_source(), which names a file of the processor or,
# where its port has not added it yet, a stand-in that stops the build of
# whatever needs it with the missing file's name.
include(CheckCXXSourceCompiles)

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

# The processors the calculator knows, each with the compiler's macros for
# it; the byte order is part of a processor's identity (a big-endian ARM or
# 64-bit PowerPC would need files of its own).
set(calculator_known_processors
  "x86_64|defined(__x86_64__)"
  "i386|defined(__i386__)"
  "aarch64|defined(__aarch64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__"
  "riscv64|defined(__riscv) && __riscv_xlen == 64"
  "ppc64le|defined(__powerpc64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__"
  "s390x|defined(__s390x__)"
  "arm|defined(__arm__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__"
)

set(CALCULATOR_ARCH "")
foreach(entry IN LISTS calculator_known_processors)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 condition)
  calculator_compiler_says(CALCULATOR_TARGET_IS_${name} "${condition}")
  if(CALCULATOR_TARGET_IS_${name})
    set(CALCULATOR_ARCH ${name})
    break()
  endif()
endforeach()
if(CALCULATOR_ARCH STREQUAL "")
  message(FATAL_ERROR
    "The compiler (${CMAKE_CXX_COMPILER}) builds for a processor the "
    "calculator does not know: it defines none of __x86_64__, __i386__, "
    "__aarch64__, __riscv with __riscv_xlen 64, __powerpc64__ little-endian, "
    "__s390x__ or __arm__ little-endian. A new processor needs an entry in "
    "cmake/target_facts.cmake and its files: "
    "platform/posix/processor_<name>.cpp (the registers of a fault and the "
    "diversion of the thread), calculator/enter_with_null_frame_<name>.S "
    "(the entry with a null frame link) and fpu/<name>/processor.cpp (its "
    "part of the floating-point mode).")
endif()
if(CALCULATOR_ARCH MATCHES "^(x86_64|i386)$")
  set(CALCULATOR_PROCESSOR x86)
else()
  set(CALCULATOR_PROCESSOR ${CALCULATOR_ARCH})
endif()

calculator_compiler_says(CALCULATOR_BIG_ENDIAN
  "__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__")
# 64 significand bits and the 15-bit exponent: the x87's extended format.
calculator_compiler_says(CALCULATOR_X87_LONG_DOUBLE
  "__LDBL_MANT_DIG__ == 64 && __LDBL_MAX_EXP__ == 16384")
calculator_compiler_says(CALCULATOR_HAS_INT128 "defined(__SIZEOF_INT128__)")

# `path` (relative to the source folder) in `variable` where it exists; else
# a generated stand-in whose compilation stops with the missing file's
# name, so that everything that does not need the file still builds.
function(calculator_processor_source variable path)
  if(EXISTS "${PROJECT_SOURCE_DIR}/${path}")
    set(${variable} "${PROJECT_SOURCE_DIR}/${path}" PARENT_SCOPE)
    return()
  endif()
  get_filename_component(extension "${path}" EXT)
  string(MAKE_C_IDENTIFIER "${path}" stand_in)
  set(stand_in "${PROJECT_BINARY_DIR}/missing/${stand_in}${extension}")
  file(CONFIGURE OUTPUT "${stand_in}" CONTENT
"#error \"${path} does not exist yet: the ${CALCULATOR_ARCH} port adds it\"
")
  set(${variable} "${stand_in}" PARENT_SCOPE)
endfunction()
