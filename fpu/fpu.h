// The floating-point mode of the run and the processor-exception handler.
//
// The run computes in the x87 unit's extended format (on the unit itself or
// on the software unit, fpu/extended.h) with a 64-bit significand, rounding
// to nearest; an invalid operation, a division by zero and an overflow raise
// exceptions, denormal operands, underflow and inexact results pass silently.
// The handler turns every processor exception into a run-time error: the run
// stops through run_error with the translated code and the report.
#pragma once

#include <cstdint>

#include "fpu/extended.h"

// x87 control word: invalid, zero-divide and overflow unmasked; denormal,
// underflow and precision masked; 64-bit significand; round to nearest.
constexpr std::uint16_t default_x87_control = 0x1332;
// MXCSR: the same choices for SSE, with its exception flags cleared.
constexpr std::uint32_t default_sse_control = 0x1900;

// True once detect_sse has found SSE in the processor and the system.
extern bool has_sse;
// True only while detect_sse executes its probe instruction.
extern bool sse_probe_active;

// Reinitialises the extended arithmetic's unit, discarding any pending
// exception undelivered, and loads default_x87_control; also loads
// default_sse_control when has_sse.
void reset_fpu();

// Sets has_sse: the processor has CPUID and reports SSE, and an SSE move
// runs. The move raises an illegal-instruction fault where the system has
// not enabled SSE; the handler must be installed before this runs. A
// processor without SSE (64-bit ARM) leaves has_sse false.
void detect_sse();

// The handler covers the run between these two calls.
void install_exception_filter();
void remove_exception_filter();

// Loads the SSE unit's control and status register (MXCSR), clearing its
// exception flags. Only where has_sse.
void load_sse_control(std::uint32_t control);

// The explicit delivery points (deliver_pending_exception) come with the
// build's extended arithmetic.
