// The faults the tests raise, as 64-bit IBM Z instructions.
#include "fpu/tests/processor_faults.h"

// The "a" register is an address register, never r0 (which would mean no
// base at all).
void write_through_null() {
  asm volatile("mvi 0(%0), 0" : : "a"(std::uintptr_t{0}) : "memory");
}

// DLGR divides the 128-bit value of an even-odd register pair, and leaves
// the remainder in the even register (the high half) and the quotient in
// the odd one (the low half).
unsigned divide(unsigned dividend, unsigned divisor) {
  unsigned __int128 pair = dividend;
  asm volatile("dlgr %0, %1"
               : "+d"(pair)
               : "d"(static_cast<std::uint64_t>(divisor)));
  return static_cast<unsigned>(pair);
}

// The halfword 0, which is no instruction: an operation exception.
void illegal_instruction() { asm volatile(".short 0"); }

// PFD never faults.
const unsigned char* const faulting_prefetch = nullptr;

// ST %R1, 0(%R2).
const unsigned char plain_store[16] = {0x50, 0x10, 0x20, 0x00};
