// The processor's own faulting instructions, for the tests of the handler:
// one implementation per processor, in its home (arch/<name>/tests/
// faults.cpp), chosen by the build.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// A store through the null pointer.
void write_through_null();

// An unsigned integer division by the processor's own instruction, or by
// the run-time library's helper where it has none (32-bit ARM).
unsigned divide(unsigned dividend, unsigned divisor);

// What that division does with a zero divisor, as the processor's facts
// say (integer-division-by-zero); the build passes it on.
enum class ZeroDivisor {
  traps,           // a fault, which stops the run with 200 (x86, IBM Z)
  gives_zero,      // the quotient 0, and the program goes on (ARM)
  gives_all_ones,  // the quotient 0xFFFFFFFF, and it goes on (RISC-V)
  undefined,       // a quotient the processor does not define, and it
                   // goes on (PowerPC)
};
constexpr ZeroDivisor integer_division_by_zero =
    ZeroDivisor::CALCULATOR_INTEGER_DIVISION_BY_ZERO;

// An instruction the processor does not have.
void illegal_instruction();

// The 16 bytes of a prefetch instruction, which the filter lets the thread
// retry; null where a prefetch never faults (every processor but x86).
extern const unsigned char* const faulting_prefetch;

// The 16 bytes of a plain store, a fault of which stops the run.
extern const unsigned char plain_store[16];
