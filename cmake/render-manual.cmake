# Renders the manual page as plain text with CR LF line ends, for Windows,
# where there are no manual pages:
#   cmake -DGROFF=groff -DINPUT=calculator.1 -DOUTPUT=calculator.txt -P ...
# Any warning of groff fails the build: the page must be clean.
execute_process(
  COMMAND ${GROFF} -man -ww -Tascii -P-cbou ${INPUT}
  OUTPUT_VARIABLE text
  ERROR_VARIABLE warnings
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff could not render ${INPUT} cleanly:\n${warnings}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
