# calculator_read_facts(FILE PREFIX): the facts of an architecture
# (arch/<name>/facts), one "key: value" per line, '#' starting a comment,
# as variables PREFIX_<KEY> (the key in capitals, '-' as '_'), in the
# caller's scope. The build (architecture.cmake) and the cross toolchain
# (toolchain-linux.cmake) read them; the Makefile, CI and the tests read the
# same file their own way.
function(calculator_read_facts file prefix)
  file(STRINGS "${file}" lines REGEX "^[a-z0-9-]+:")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([a-z0-9-]+): *(.*)$" matched "${line}")
    string(TOUPPER "${CMAKE_MATCH_1}" key)
    string(REPLACE "-" "_" key "${key}")
    set(${prefix}_${key} "${CMAKE_MATCH_2}" PARENT_SCOPE)
  endforeach()
endfunction()
