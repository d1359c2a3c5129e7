# find_package(GTest) for a cross build: GoogleTest is compiled for the
# target from its sources, as Debian's googletest package installs them,
# and offered under the names the native package config gives it.
set(GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest sources to build for the target")

if(NOT TARGET GTest::gtest)
  if(NOT EXISTS "${GTEST_SOURCE_DIR}/googletest/CMakeLists.txt")
    message(FATAL_ERROR "No GoogleTest sources in GTEST_SOURCE_DIR "
                        "(${GTEST_SOURCE_DIR}); install googletest")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory("${GTEST_SOURCE_DIR}/googletest"
                   "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  # Someone else's sources: built without the project's warnings-as-errors.
  foreach(target gtest gtest_main)
    set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "")
  endforeach()
  # GoogleTest's own build names them GTest::gtest and GTest::gtest_main
  # already; older releases did not.
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endif()
set(GTest_FOUND TRUE)
set(GTEST_FOUND TRUE)
