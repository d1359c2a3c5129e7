// What the POSIX fault handler needs to know of the processor: where the
// saved context keeps the registers the filter sees, and how a routine is
// called on another stack. One implementation per processor
// (processor_<arch>.cpp), chosen by the build; where the processor keeps its
// frame records and how a diverted thread enters a routine is its
// frame-record model beside it (frame_model_<arch>.h).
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

// Calls `routine`, which must not return, with the stack pointer moved to
// `top` (aligned down to 16 bytes). The frame register keeps its value.
[[noreturn]] void call_on_stack(std::uintptr_t top, void (*routine)());

}  // namespace processor
}  // namespace platform
