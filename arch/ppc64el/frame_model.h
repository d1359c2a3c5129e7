// The frame-record model of 64-bit little-endian PowerPC, ELFv2
// (platform/frame_model.h).
//
// The stack pointer r1 is the frame register: every frame starts with its
// back chain, the caller's r1, stored by the one instruction that makes the
// frame (stdu), so 0(r1) is a link at every instruction. A call leaves its
// return address in the link register; a routine that calls others stores
// it in its caller's frame, at 16 bytes into the caller's header:
//
//   r1 + 0          the link: the caller's r1 (the back chain)
//   link + 16       the return address of the routine at r1 into its
//                   caller
//
// A leaf routine keeps its return address in the link register and stores
// it nowhere; built without a frame pointer, one that needs no more stack
// than the 288 bytes below r1 that are its own makes no frame either, and
// is not in the chain: a fault there is reported from its caller's frame.
// (A leaf with a larger frame links to its caller, whose slot for that
// return address it never writes: a fault inside its body names there the
// caller's return from an earlier call.)
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame_layout.h"
#include "platform/platform.h"

namespace frame_model {

constexpr std::ptrdiff_t link_offset = FRAME_LINK_OFFSET;
constexpr bool return_in_linked_frame = FRAME_RETURN_IN_LINKED_FRAME != 0;
constexpr std::ptrdiff_t return_offset = FRAME_RETURN_OFFSET;
// The stack pointer stays on a 16-byte boundary.
constexpr std::uintptr_t frame_alignment = FRAME_ALIGNMENT;
// The least frame: the back chain, the condition register's, the return
// address's and the TOC pointer's slots.
constexpr std::uintptr_t minimum_frame = FRAME_LEAST;

// The routine's r1 after its prologue, which makes it a frame: a routine
// that asks for its frame has one.
[[gnu::always_inline]] inline std::uintptr_t current_frame() {
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

// The routine starts on a frame of the least size, a 16-byte boundary below
// `top`, that stands for the interrupted routine's: it holds that routine's
// back chain, and the routine's prologue stores its own return address in
// it, the interrupted instruction, which it finds in the link register. Its
// caller's frame thus has the interrupted routine's link, and the walk from
// there finds the interrupted routine's return address where that routine
// keeps it. The back chain is read through the guarded copy: a stack
// pointer that a stray write has spoilt gives a null link, which ends the
// chain, instead of a second fault. The routine's global entry reads its
// own address from r12, which the platform sets where the thread resumes at
// another instruction (processor.cpp).
inline void enter_as_call(platform::FaultContext& fault, std::uintptr_t top,
                          void (*routine)()) {
  const std::uintptr_t frame = (top & ~std::uintptr_t{15}) - minimum_frame;
  std::uintptr_t back_chain = 0;
  if (!platform::read_own_memory(fault.frame_pointer, &back_chain,
                                 sizeof back_chain)) {
    back_chain = 0;
  }
  *reinterpret_cast<std::uintptr_t*>(frame) = back_chain;
  fault.link_register = fault.instruction_pointer;
  fault.stack_pointer = frame;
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
