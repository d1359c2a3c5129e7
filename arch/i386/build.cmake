# 32-bit x86 addresses no code relative to the instruction pointer: a
# delivery point names its own address absolutely (CALCULATOR_FWAIT_AT), so
# the code is position-dependent on Linux, the test programs too (the
# static program is anyway, as the Windows program is).
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  add_compile_options(-fno-pie)
  add_link_options(-no-pie)
endif()
