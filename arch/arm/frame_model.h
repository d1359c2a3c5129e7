// The frame-record model of 32-bit ARM (platform/frame_model.h), for code
// built in the ARM instruction set with the procedure call standard's full
// frames (-marm -mapcs-frame). Thumb-2 code keeps no record a walk can use:
// its frame register (r7) points below the routine's locals, wherever the
// saved registers leave it. Plain -marm frames keep {fp, lr} in most
// routines but only fp in a leaf, which a fault can interrupt; with
// -mapcs-frame every routine, leaves too, keeps the same record.
//
// A call leaves its return address in the link register (lr); the
// routine's prologue (mov ip, sp; push {..., fp, ip, lr, pc};
// sub fp, ip, #4) points fp, which __builtin_frame_address(0) gives, at
// the saved pc, the highest word it pushed:
//
//   fp + 0    the routine's own address (the saved pc), not used
//   fp - 4    the return address into the caller (the saved lr)
//   fp - 8    the caller's stack pointer (the saved ip)
//   fp - 12   the link: the caller's fp
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame_layout.h"
#include "platform/platform.h"

namespace frame_model {

constexpr std::ptrdiff_t link_offset = FRAME_LINK_OFFSET;
constexpr bool return_in_linked_frame = FRAME_RETURN_IN_LINKED_FRAME != 0;
constexpr std::ptrdiff_t return_offset = FRAME_RETURN_OFFSET;
// The stack pointer stays on a 4-byte boundary inside a routine (8 at a
// call); fp lies 4 bytes below it at the entry.
constexpr std::uintptr_t frame_alignment = FRAME_ALIGNMENT;

// The least a routine that calls another takes of the stack: the four
// words of its record (fp, ip, lr, pc).
constexpr std::uintptr_t minimum_frame = FRAME_LEAST;

[[gnu::always_inline]] inline std::uintptr_t current_frame() {
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

// The interrupted instruction becomes the return address in the link
// register, and the stack an 8-byte boundary (16 here) below `top`; fp
// keeps its value, so the routine's prologue stores the interrupted
// routine's frame as its link. The routine is ARM code (the processor
// file clears the Thumb state for it).
inline void enter_as_call(platform::FaultContext& fault, std::uintptr_t top,
                          void (*routine)()) {
  fault.link_register = fault.instruction_pointer;
  fault.stack_pointer = top & ~std::uintptr_t{15};
  fault.instruction_pointer = reinterpret_cast<std::uintptr_t>(routine);
}

inline std::uintptr_t return_address_at_entry(
    const platform::FaultContext& fault) {
  return fault.link_register;
}

constexpr bool aligned_at_entry(std::uintptr_t stack_pointer) {
  return stack_pointer % 8 == 0;
}

}  // namespace frame_model
