# Installing the program, and the packages made of what is installed: a
# Debian package on Linux, a .zip for Windows (make package, make
# package-win32). The packages hold the very program the suite tests, its
# symbols kept so that addr2line can name the addresses of a report.

# Linux: bin/calculator and share/doc/calculator/README.md under the prefix.
# Windows has no such tree: calculator.exe and the README side by side.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(calculator_bin_dir .)
  set(calculator_doc_dir .)
else()
  include(GNUInstallDirs)
  set(calculator_bin_dir ${CMAKE_INSTALL_BINDIR})
  set(calculator_doc_dir ${CMAKE_INSTALL_DOCDIR})
endif()
# Installing needs the program alone, not the tests: a package is made
# without building the rest.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(TARGETS calculator RUNTIME DESTINATION ${calculator_bin_dir})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${calculator_doc_dir})

# The version is the project's (project() in the top CMakeLists.txt).
set(CPACK_PACKAGE_NAME calculator)
set(CPACK_PACKAGE_CONTACT "Calculator developers <calculator@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "console calculator in x87 extended precision")
set(CPACK_PACKAGE_DESCRIPTION
    "Asks for two numbers and an operation (+ - * /) and writes the result
with three decimals. Every conversion and every step of the arithmetic
runs in the 80-bit x87 extended format; a number that cannot be read or
an arithmetic fault stops the run with a run-time error report and its
code.")

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # calculator_<version>_<arch>.deb
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  # Debian's name for the target's processor, not the building machine's.
  # Elsewhere CPack asks dpkg.
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|amd64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^i[3-6]86$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
  endif()
  # The static program needs nothing at run time: no Depends field. A build
  # linked dynamically (the sanitizers') is not one to package.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "")
endif()
include(CPack)
