# Installing the program with its licence and manual, and the packages made
# of what is installed: Debian packages on Linux (the program stripped, its
# symbols in a -dbgsym package beside it) and a .zip for Windows
# (packaging/make_deb.py and make_zip.py; make package, make
# package-aarch64, make package-win32). The same commit gives the same bytes
# from any folder at any time: file times come from the commit's date.

# The version is the project's (project() in the top CMakeLists.txt); the
# Debian changelog names it too, and must name the same.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_head
     LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^calculator \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog begins with '${changelog_head}': "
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

  # Windows has no manual pages: the manual as plain text, with the licence,
  # both with CR LF line ends, side by side with calculator.exe.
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

  install(TARGETS calculator RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md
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

# What the package makers need to know of this build, in one file that the
# packaging targets and the package tests both read.
set(calculator_deb_architecture "")
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  # Debian's name for the target's processor, not the building machine's.
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|amd64)$")
    set(calculator_deb_architecture amd64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(calculator_deb_architecture arm64)
  endif()
endif()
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

# make package, make package-aarch64: the Debian packages of the static
# program (a dynamically linked build, the sanitizers', is not one to
# package); make package-win32: the .zip. Each into packages/ of the build.
set(calculator_package_maker "")
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(calculator_package_maker zip)
elseif(calculator_deb_architecture AND CALCULATOR_STATIC)
  set(calculator_package_maker deb)
endif()
if(calculator_package_maker)
  # The program alone builds without Python; the package makers need it.
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    set(calculator_package_command ${Python3_EXECUTABLE}
        ${PROJECT_SOURCE_DIR}/packaging/make_${calculator_package_maker}.py
        --config ${CMAKE_BINARY_DIR}/packaging.json
        --out ${CMAKE_BINARY_DIR}/packages)
  else()
    set(calculator_package_command ${CMAKE_COMMAND} -E echo
        "Making the packages needs python3 (apt-get install python3)."
        COMMAND ${CMAKE_COMMAND} -E false)
  endif()
  add_custom_target(packages COMMAND ${calculator_package_command}
                    USES_TERMINAL)
  add_dependencies(packages calculator)
  if(TARGET manual)
    add_dependencies(packages manual)
  endif()
endif()
