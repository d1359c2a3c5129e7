// The frame-record model of 64-bit ARM (platform/frame_model.h).
//
// A call leaves its return address in the link register (x30); the
// routine's prologue stores x29 and x30 as a pair and points x29 at it.
// x29, which __builtin_frame_address(0) gives, thus points at the routine's
// record (leaf routines keep one too: -mno-omit-leaf-frame-pointer):
//
//   x29 + 8   the return address into the caller (the saved x30)
//   x29 + 0   the link: the caller's x29
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame_layout.h"
#include "platform/platform.h"

namespace frame_model {

constexpr std::ptrdiff_t link_offset = FRAME_LINK_OFFSET;
constexpr bool return_in_linked_frame = FRAME_RETURN_IN_LINKED_FRAME != 0;
constexpr std::ptrdiff_t return_offset = FRAME_RETURN_OFFSET;
// The stack pointer stays on a 16-byte boundary, and the pair is stored at
// a multiple of 16 above it.
constexpr std::uintptr_t frame_alignment = FRAME_ALIGNMENT;

// The least a routine takes of the stack: its record.
constexpr std::uintptr_t minimum_frame = FRAME_LEAST;

[[gnu::always_inline]] inline std::uintptr_t current_frame() {
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

// The interrupted instruction becomes the return address in the link
// register, and the stack a 16-byte boundary below `top`; x29 keeps its
// value, so the routine's prologue stores the interrupted routine's frame
// as its link.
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
  return stack_pointer % 16 == 0;
}

}  // namespace frame_model
