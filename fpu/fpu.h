// The floating-point mode of the run and the processor-exception handler.
//
// The run computes on the x87 unit with a 64-bit significand, rounding to
// nearest; an invalid operation, a division by zero and an overflow raise
// exceptions, denormal operands, underflow and inexact results pass silently.
// The handler turns every processor exception into a run-time error: the run
// stops through run_error with the translated code and the report.
#pragma once

#include <cstdint>

// x87 control word: invalid, zero-divide and overflow unmasked; denormal,
// underflow and precision masked; 64-bit significand; round to nearest.
constexpr std::uint16_t default_x87_control = 0x1332;
// MXCSR: the same choices for SSE, with its exception flags cleared.
constexpr std::uint32_t default_sse_control = 0x1900;

// True once detect_sse has found SSE in the processor and the system.
extern bool has_sse;
// True only while detect_sse executes its probe instruction.
extern bool sse_probe_active;

// Reinitialises the x87 unit, discarding any pending exception undelivered,
// and loads default_x87_control; also loads default_sse_control when has_sse.
void reset_fpu();

// Sets has_sse: the processor has CPUID and reports SSE, and an SSE move
// runs. The move raises an illegal-instruction fault where the system has
// not enabled SSE; the handler must be installed before this runs.
void detect_sse();

// The handler covers the run between these two calls.
void install_exception_filter();
void remove_exception_filter();

// Delivery points. The x87 unit raises an unmasked exception not in the
// instruction that causes it but at the next one that waits for exceptions.
// FWAIT is such an instruction: a pending exception surfaces here, in the
// caller's own code, whatever the compiler emits around it. Memory is taken
// as changed, so no load moves ahead of the wait.
[[gnu::always_inline]] inline void deliver_pending_exception() {
  asm volatile("fwait" ::: "memory");
}

// The same right after `value` has been computed: the value is bound to the
// top of the x87 stack, so its computation cannot move past the wait.
[[gnu::always_inline]] inline long double deliver_pending_exception(
    long double value) {
  asm volatile("fwait" : "+t"(value));
  return value;
}
