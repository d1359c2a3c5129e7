// The faults the tests raise, as 64-bit PowerPC instructions.
#include "fpu/tests/processor_faults.h"

// The "b" register is a base register, never r0 (which reads as zero there
// anyway).
void write_through_null() {
  asm volatile("stb %0, 0(%1)"
               :
               : "r"(0), "b"(std::uintptr_t{0})
               : "memory");
}

unsigned divide(unsigned dividend, unsigned divisor) {
  unsigned quotient;
  asm volatile("divwu %0, %1, %2"
               : "=r"(quotient)
               : "r"(dividend), "r"(divisor));
  return quotient;
}

// The word 0, which is no instruction.
void illegal_instruction() { asm volatile(".long 0"); }

// DCBT and DCBTST never fault.
const unsigned char* const faulting_prefetch = nullptr;

// STW R3, 0(R4), in memory as the little-endian processor reads it.
const unsigned char plain_store[16] = {0x00, 0x00, 0x64, 0x90};
