// The faults the tests raise, as 32-bit ARM instructions.
#include "fpu/tests/processor_faults.h"

void write_through_null() {
  asm volatile("strb %0, [%1]"
               :
               : "r"(0), "r"(std::uintptr_t{0})
               : "memory");
}

// The baseline processor has no divide instruction: the compiler's division
// calls the run-time library's helper (__aeabi_uidiv). The operands pass
// through an empty asm, so that the compiler, to which a division by zero is
// undefined, cannot fold the division (1 / d into d == 1) and leave the
// helper out.
unsigned divide(unsigned dividend, unsigned divisor) {
  asm volatile("" : "+r"(dividend), "+r"(divisor));
  unsigned quotient = dividend / divisor;
  asm volatile("" : "+r"(quotient));
  return quotient;
}

// UDF #0, the permanently undefined instruction.
void illegal_instruction() { asm volatile("udf #0"); }

// PLD never faults.
const unsigned char* const faulting_prefetch = nullptr;

// STR R0, [R1].
const unsigned char plain_store[16] = {0x00, 0x00, 0x81, 0xE5};
