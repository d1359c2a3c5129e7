// The faults the tests raise, as x86 instructions.
#include "fpu/tests/processor_faults.h"

// Inline assembly raises the faults because C++ leaves a null store and a division by zero
// undefined, so a compiler could drop or fold them.
void write_through_null() {
  asm volatile("movb $0, (%0)" : : "r"(std::uintptr_t{0}) : "memory");
}

unsigned divide(unsigned dividend, unsigned divisor) {
  unsigned quotient;
  // DIVL divides EDX:EAX, so the high half must be zero.
  asm volatile("xorl %%edx, %%edx\n\tdivl %2"
               : "=a"(quotient)
               : "a"(dividend), "r"(divisor)
               : "edx", "cc");
  return quotient;
}

void illegal_instruction() { asm volatile("ud2"); }

namespace {
const unsigned char prefetchnta[16] = {0x0F, 0x18, 0x00};
}  // namespace

const unsigned char* const faulting_prefetch = prefetchnta;

// MOV [EDI], EAX.
const unsigned char plain_store[16] = {0x89, 0x07};
