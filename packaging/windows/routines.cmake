# The map of the Windows program for its users, who have no addr2line: each
# routine of calculator.exe with the first and the last address of its code
# and its name as the source writes it, in the order of the addresses, so
# that a report's address is found on the line whose two addresses enclose
# it. Made from the program's symbol table (nm -n -C, which demangles the
# names and takes off the underscore every 32-bit Windows symbol begins
# with); a routine's code reaches up to the next routine, its last one up to
# the end of the code section. Plain text with CR LF line ends, holding no
# path, so that the same program gives the same bytes.
#
# cmake -DNM=... -DOBJDUMP=... -DPROGRAM=calculator.exe -DVERSION=1.0.0
#       -DOUTPUT=routines.txt -P routines.cmake

# nm orders the names at one address by the locale's collation: in the C
# locale, and sorted again below, they stand in the same order everywhere.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
                        ${NM} -n -C --defined-only ${PROGRAM}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not list the symbols of ${PROGRAM}")
endif()
execute_process(COMMAND ${OBJDUMP} -h ${PROGRAM}
                OUTPUT_VARIABLE sections RESULT_VARIABLE failed)
if(NOT failed AND sections MATCHES
   "\n +[0-9]+ +\\.text +([0-9a-f]+) +([0-9a-f]+)")
  math(EXPR code_end "0x${CMAKE_MATCH_2} + 0x${CMAKE_MATCH_1}")
else()
  message(FATAL_ERROR "${OBJDUMP} names no code section in ${PROGRAM}")
endif()

# 8 upper-case hexadecimal digits, as a report writes an address.
function(address_text value out)
  math(EXPR value "${value}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${value}" 2 -1 digits)
  string(TOUPPER "${digits}" digits)
  string(LENGTH "${digits}" length)
  while(length LESS 8)
    string(PREPEND digits "0")
    math(EXPR length "${length} + 1")
  endwhile()
  set(${out} "${digits}" PARENT_SCOPE)
endfunction()

# The routines: the code's symbols (t, T), less the sections' own (.text,
# .text.startup...); names that share an address stand on one line, in the
# order of their bytes.
set(starts)
string(REPLACE ";" "\\;" symbols "${symbols}")
string(REPLACE "\n" ";" symbols "${symbols}")
foreach(line IN LISTS symbols)
  if(NOT line MATCHES "^([0-9a-f]+) [tT] ([^.].*)$")
    continue()
  endif()
  set(start "0x${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  math(EXPR start "${start}")
  if(NOT DEFINED "names_${start}")
    list(APPEND starts ${start})
  endif()
  list(APPEND "names_${start}" "${name}")
endforeach()
list(APPEND starts ${code_end})

string(CONCAT text
       "calculator ${VERSION} for Windows: the routines of calculator.exe\n"
       "\n"
       "Each line: the first and the last address of a routine's code, and\n"
       "the routine. A report's address lies in the routine whose two\n"
       "addresses enclose it (README.txt says how to read a report).\n"
       "\n")
list(LENGTH starts count)
math(EXPR last "${count} - 2")
foreach(i RANGE ${last})
  math(EXPR next "${i} + 1")
  list(GET starts ${i} start)
  list(GET starts ${next} end)
  address_text(${start} first)
  address_text("${end} - 1" final)
  set(names ${names_${start}})
  list(SORT names)
  list(JOIN names ", " names)
  string(APPEND text "${first} ${final} ${names}\n")
endforeach()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
