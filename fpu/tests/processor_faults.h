// The processor's own faulting instructions, for the tests of the handler:
// one implementation per processor (x86/, aarch64/, arm/), chosen by the
// build.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// A store through the null pointer.
void write_through_null();

// An unsigned integer division by the processor's own instruction, or by
// the run-time library's helper where it has none (32-bit ARM).
unsigned divide(unsigned dividend, unsigned divisor);

// Whether that division traps on a zero divisor. It does on x86; on ARM it
// gives 0 and the program goes on.
extern const bool integer_division_by_zero_traps;

// An instruction the processor does not have.
void illegal_instruction();

// The 16 bytes of a prefetch instruction, which the filter lets the thread
// retry; null where a prefetch never faults (64-bit ARM).
extern const unsigned char* const faulting_prefetch;

// The 16 bytes of a plain store, a fault of which stops the run.
extern const unsigned char plain_store[16];
