// The faults the tests raise, as 64-bit RISC-V instructions.
#include "fpu/tests/processor_faults.h"

void write_through_null() {
  asm volatile("sb zero, 0(%0)" : : "r"(std::uintptr_t{0}) : "memory");
}

unsigned divide(unsigned dividend, unsigned divisor) {
  unsigned quotient;
  asm volatile("divuw %0, %1, %2"
               : "=r"(quotient)
               : "r"(dividend), "r"(divisor));
  return quotient;
}

// UNIMP, a write to the read-only cycle counter.
void illegal_instruction() { asm volatile("unimp"); }

// A prefetch hint never faults.
const unsigned char* const faulting_prefetch = nullptr;

// SW A0, 0(A1).
const unsigned char plain_store[16] = {0x23, 0xA0, 0xA5, 0x00};
