// load_sse_control: the SSE unit's control and status register.
#include "fpu/fpu.h"

// Loading MXCSR also clears its six exception flags.
void load_sse_control(std::uint32_t control) {
  asm volatile("ldmxcsr %0" : : "m"(control) : "memory");
}
