# Installing the program with its licence and manual; the Windows .zip made
# of what is installed (packaging/make_zip.py: make package-win32). The
# Debian packages are made from the source package by Debian's own tools
# (debian/, packaging/build-debs), which install through this too.

# The version is the project's (project() in the top CMakeLists.txt); the
# Debian changelog, the record of the releases, must name the same.
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog changelog_head
     LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^calculator \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog begins with '${changelog_head}': "
                      "its first entry must be for version ${PROJECT_VERSION}, "
                      "the version of project().")
endif()

# Installing needs the program alone, not the tests: a package is made
# without building the rest.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  # Version information and an application manifest in calculator.exe.
  enable_language(RC)
  set(CALCULATOR_VERSION_QUAD ${PROJECT_VERSION}.0)
  set(CALCULATOR_MANIFEST ${CMAKE_BINARY_DIR}/calculator.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/calculator.manifest.in
                 ${CALCULATOR_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/calculator.rc.in
                 ${CMAKE_BINARY_DIR}/calculator.rc @ONLY)
  target_sources(calculator PRIVATE ${CMAKE_BINARY_DIR}/calculator.rc)
  set_source_files_properties(${CMAKE_BINARY_DIR}/calculator.rc PROPERTIES
                              OBJECT_DEPENDS ${CALCULATOR_MANIFEST})
  # The header's time stamp stays 0, so that two builds of the same source
  # give the same bytes (the checksum then follows the contents alone).
  target_link_options(calculator PRIVATE -Wl,--no-insert-timestamp)

  # Windows has no manual pages: the manual as plain text, with the licence
  # and the README, all with CR LF line ends, side by side with
  # calculator.exe.
  find_program(GROFF groff REQUIRED)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/calculator.txt
    COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF}
            -DINPUT=${PROJECT_SOURCE_DIR}/doc/calculator.1
            -DOUTPUT=${CMAKE_BINARY_DIR}/calculator.txt
            -P ${PROJECT_SOURCE_DIR}/cmake/render-manual.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/doc/calculator.1
            ${PROJECT_SOURCE_DIR}/cmake/render-manual.cmake
    COMMENT "Rendering the manual page as text")
  add_custom_target(manual ALL DEPENDS ${CMAKE_BINARY_DIR}/calculator.txt)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt
                 @ONLY NEWLINE_STYLE CRLF)
  # A short README for Windows users: how to run the program, where the
  # manual and the licence are.
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in
                 ${CMAKE_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)

  install(TARGETS calculator RUNTIME DESTINATION .)
  install(FILES ${CMAKE_BINARY_DIR}/README.txt
                ${CMAKE_BINARY_DIR}/LICENSE.txt
                ${CMAKE_BINARY_DIR}/calculator.txt
          DESTINATION .)
else()
  # bin/calculator, share/doc/calculator/{README.md,LICENSE} and
  # share/man/man1/calculator.1 under the prefix.
  include(GNUInstallDirs)
  install(TARGETS calculator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/doc/calculator.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# Debian's name for the target's architecture (amd64, arm64...): the name
# of its home in arch/; none on Windows.
set(calculator_deb_architecture "")
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(calculator_deb_architecture ${CALCULATOR_ARCH})
endif()

# What the package makers and the package tests need to know of this build.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/packaging.json @ONLY CONTENT [[
{
  "source": "@PROJECT_SOURCE_DIR@",
  "build": "@CMAKE_BINARY_DIR@",
  "version": "@PROJECT_VERSION@",
  "system": "@CMAKE_SYSTEM_NAME@",
  "deb_architecture": "@calculator_deb_architecture@",
  "objcopy": "@CMAKE_OBJCOPY@",
  "readelf": "@CMAKE_READELF@",
  "addr2line": "@CMAKE_ADDR2LINE@"
}
]])

# The suite makes this tree's Debian packages for the build's processor and
# checks them against the build (tests/package) where the build is the one
# the packages hold: the static release program on the processor's own
# arithmetic. A package build turns it off: it is making them.
# AUTO decides at every configuration, so that a machine that gains
# Debian's tools later gets the check (it says what it lacks and counts as
# not run until then).
set(calculator_deb_test_default OFF)
if(calculator_deb_architecture AND CALCULATOR_STATIC
   AND CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT CALCULATOR_SOFT_EXTENDED)
  set(calculator_deb_test_default ON)
endif()
set(CALCULATOR_DEB_TEST AUTO CACHE STRING
    "Make the Debian packages in the suite, checked against this build: \
ON, OFF, or AUTO (the release program of an architecture of the list)")
if(CALCULATOR_DEB_TEST STREQUAL "AUTO")
  set(calculator_deb_test ${calculator_deb_test_default})
else()
  set(calculator_deb_test ${CALCULATOR_DEB_TEST})
endif()

# make package-win32: the .zip, into packages/ of the build.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  # The program alone builds without Python; the package maker needs it.
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    set(calculator_package_command ${Python3_EXECUTABLE}
        ${PROJECT_SOURCE_DIR}/packaging/make_zip.py
        --config ${CMAKE_BINARY_DIR}/packaging.json
        --out ${CMAKE_BINARY_DIR}/packages)
  else()
    set(calculator_package_command ${CMAKE_COMMAND} -E echo
        "Making the package needs python3 (apt-get install python3)."
        COMMAND ${CMAKE_COMMAND} -E false)
  endif()
  add_custom_target(packages COMMAND ${calculator_package_command}
                    USES_TERMINAL)
  add_dependencies(packages calculator manual)
endif()
