// What the POSIX fault handler needs to know of the processor: where the
// saved context keeps the registers the filter sees, and how a routine is
// called on another stack. One implementation per processor, in its home
// (arch/<name>/processor.cpp), chosen by the build; where the processor
// keeps its frame records and how a diverted thread enters a routine is its
// frame-record model beside it (arch/<name>/frame_model.h).
#pragma once

#include <cstdint>
#include <ucontext.h>

#include "platform/platform.h"

namespace platform {
namespace processor {

// Bytes below the stack pointer that the interrupted code may still use.
extern const std::uintptr_t red_zone;

// The instruction, stack and frame pointers (and the link register) saved
// at the fault.
void read_registers(const ucontext_t& context, FaultContext& fault);

// The instruction and stack pointers (and the link register) the filter
// chose, for the thread to resume with.
void write_registers(const FaultContext& fault, ucontext_t& context);

// True when a floating-point invalid operation was an overflow or underflow
// of the x87 register stack (never on a processor without one).
bool is_float_stack_fault(const ucontext_t& context);

// Calls `routine`, which must not return, on the stack below `top`, as a
// call made there would enter it: from a boundary the processor's calls
// keep, and where a caller leaves its callee a frame of the least size (IBM
// Z, PowerPC), from such a frame whose back chain is the current frame. The
// frame register keeps its value.
[[noreturn]] void call_on_stack(std::uintptr_t top, void (*routine)());

}  // namespace processor
}  // namespace platform
