// The faults the tests raise, as 64-bit ARM instructions.
#include "fpu/tests/processor_faults.h"

void write_through_null() {
  asm volatile("strb wzr, [%0]" : : "r"(std::uintptr_t{0}) : "memory");
}

unsigned divide(unsigned dividend, unsigned divisor) {
  unsigned quotient;
  asm volatile("udiv %w0, %w1, %w2"
               : "=r"(quotient)
               : "r"(dividend), "r"(divisor));
  return quotient;
}

// UDF #0, the permanently undefined instruction.
void illegal_instruction() { asm volatile("udf #0"); }

// PRFM never faults.
const unsigned char* const faulting_prefetch = nullptr;

// STR W0, [X1].
const unsigned char plain_store[16] = {0x20, 0x00, 0x00, 0xB9};
