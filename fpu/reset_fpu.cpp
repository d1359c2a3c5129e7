#include "fpu/fpu.h"

void reset_fpu() {
  // 1. FNINIT does not wait: a pending exception is discarded, never
  // delivered, and the flags and the register stack are cleared.
  asm volatile("fninit" ::: "memory");

  // 2.
  const std::uint16_t x87_control = default_x87_control;
  asm volatile("fldcw %0" : : "m"(x87_control) : "memory");

  // 3. Loading MXCSR also clears its six exception flags.
  if (has_sse) {
    const std::uint32_t sse_control = default_sse_control;
    asm volatile("ldmxcsr %0" : : "m"(sse_control) : "memory");
  }
}
