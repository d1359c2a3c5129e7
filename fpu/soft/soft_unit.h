// The state of the software unit: its control word and its status word,
// laid out as the x87 unit's, and the way an exception reaches the run.
//
// Every operation of the software type first waits, as the unit's
// arithmetic instructions do: an unmasked exception that an earlier
// operation left pending is delivered there, before the operation runs.
// The operation's own exceptions then set their flags; an unmasked one is
// left pending for the next operation or explicit delivery point
// (deliver_pending_exception). The control words supported are those the
// program uses: denormal, underflow and precision masked, 64-bit
// significand, round to nearest; invalid, zero divide and overflow masked
// or not.
#pragma once

#include <cstdint>

#include "fpu/exception_flags.h"

struct SoftUnit {
  std::uint16_t control;
  std::uint16_t status;
};

// The one software unit of the run, as FNINIT leaves the x87.
extern SoftUnit soft_unit;

// The status word's summary bit: an unmasked exception is pending.
constexpr std::uint16_t soft_pending_flag = 0x0080;

// Where a pending exception is delivered: the run's processor-exception
// handler installs its routine (deliver_soft_exception, in
// fpu/deliver_exception.cpp), which must not return. It is called from the operation or delivery point that meets the
// exception, in the code there, as a fault would interrupt it, with the
// address of that code. Until a routine is installed (and in a program that
// installs none: the tests, all masked) the slot holds
// unhandled_soft_exception, which ends the process at once (a trap), as at
// a processor exception nobody handles.
using SoftExceptionHandler = void (*)(std::uintptr_t delivery_address);
extern SoftExceptionHandler soft_exception_handler;
[[noreturn]] void unhandled_soft_exception(std::uintptr_t delivery_address);

// The address its call returns to. Called where an exception is delivered,
// it is the address of the delivery's own code: the instruction right after
// the call, which hands the address on to the handler.
[[gnu::noinline]] std::uintptr_t soft_delivery_address();

// Delivers a pending exception here, in the code this is inlined into. To
// the compiler the handler's call returns and the code goes on after it:
// each delivery point keeps a call of its own, which the merging of calls
// that never return (cross-jumping) cannot share between two points, and
// takes its own address there.
[[gnu::always_inline]] inline void soft_wait() {
  if (__builtin_expect((soft_unit.status & soft_pending_flag) != 0, 0)) {
    soft_exception_handler(soft_delivery_address());
  }
}

// A masked overflow's result is an infinity, never exact.
inline void soft_raise(std::uint16_t flags) {
  if (flags == 0) return;
  if ((flags & overflow_flag) != 0 &&
      (soft_unit.control & overflow_flag) != 0) {
    flags |= precision_flag;
  }
  soft_unit.status |= flags;
  if ((flags & ~soft_unit.control & all_exception_flags) != 0) {
    soft_unit.status |= soft_pending_flag;
  }
}
