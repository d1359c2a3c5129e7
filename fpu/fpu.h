// The floating-point mode of the run and the processor-exception handler.
#pragma once

#include <cstdint>

// x87 control word of the run: 64-bit significand, round to nearest, and for
// now every exception masked, so that no arithmetic condition stops the run.
constexpr std::uint16_t run_x87_control = 0x133F;

// True once detect_sse has found SSE in the processor and the system.
extern bool has_sse;

// Reinitialises the x87 unit (discarding any pending exception) and loads
// the control word of the run.
void reset_fpu();

// Sets has_sse from the processor's feature flags.
void detect_sse();

// The processor-exception handler covers the run between these two calls.
void install_exception_filter();
void remove_exception_filter();
