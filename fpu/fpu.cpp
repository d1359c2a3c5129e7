#include "fpu/fpu.h"

#include <cpuid.h>

bool has_sse = false;

void reset_fpu() {
  // FNINIT does not wait: a pending exception is discarded, never delivered.
  asm volatile("fninit" ::: "memory");
  std::uint16_t control = run_x87_control;
  asm volatile("fldcw %0" : : "m"(control) : "memory");
}

void detect_sse() {
  unsigned eax, ebx, ecx, edx;
  // __get_cpuid answers false when the processor has no CPUID (or no leaf 1).
  has_sse = __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (edx & bit_SSE) != 0;
}

void install_exception_filter() {}

void remove_exception_filter() {}
