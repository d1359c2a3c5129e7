// The frame-record model of 64-bit IBM Z (platform/frame_model.h).
//
// A call leaves its return address in r14. The caller's frame begins with
// 160 bytes kept for its callee, where the callee's prologue saves the
// registers it uses, r14 among them; it then lowers the stack pointer r15
// by its own frame and, built with -mbackchain, stores the caller's r15 at
// the new r15: the back chain. The routine's frame is its r15 from then on
// (current_frame() reads it). Built with frame pointers, the prologue then
// copies r15 into r11, and r11 is where a fault's registers give the frame
// (processor.cpp): r15 moves before the back chain is stored, r11 only once
// it is, so in code built so r11 is always a frame whose link is in place:
//
//   frame + 0       the link: the caller's frame (the back chain)
//   link + 112      the return address of the routine at frame into its
//                   caller (its saved r14)
//
// A leaf routine keeps its return address in r14 and saves nothing. One
// that needs no stack makes no frame and leaves r11 and r15 at its
// caller's frame: it is not in the chain, and a fault there is reported
// from its caller's frame. (One with a frame links to its caller, whose
// slot for that return address it never writes: a fault inside its body
// names there the caller's return from an earlier call.)
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame_layout.h"
#include "platform/platform.h"

namespace frame_model {

constexpr std::ptrdiff_t link_offset = FRAME_LINK_OFFSET;
constexpr bool return_in_linked_frame = FRAME_RETURN_IN_LINKED_FRAME != 0;
constexpr std::ptrdiff_t return_offset = FRAME_RETURN_OFFSET;
// The stack pointer stays on an 8-byte boundary.
constexpr std::uintptr_t frame_alignment = FRAME_ALIGNMENT;
// The least frame: the 160 bytes a frame keeps for its callee.
constexpr std::uintptr_t minimum_frame = FRAME_LEAST;

// The routine's r15 after its prologue, where its back chain is.
// (__builtin_frame_address(0) gives the r15 it was entered with: its
// caller's frame.)
[[gnu::always_inline]] inline std::uintptr_t current_frame() {
  std::uintptr_t frame;
  asm volatile("lgr %0, %%r15" : "=d"(frame));
  return frame;
}

// The routine starts on a frame of the least size, an 8-byte boundary below
// `top`, that stands for the interrupted routine's: it holds that routine's
// back chain, and the routine's prologue saves its own r14 in it, the
// interrupted instruction. Its caller's frame thus has the interrupted
// routine's link, and the walk from there finds the interrupted routine's
// return address where that routine saved it. The back chain is read
// through the guarded copy: r11 is any register to code built without
// frame records (the C library), and where it cannot be read, a null link
// ends the chain instead of a second fault.
inline void enter_as_call(platform::FaultContext& fault, std::uintptr_t top,
                          void (*routine)()) {
  const std::uintptr_t frame = (top & ~std::uintptr_t{7}) - minimum_frame;
  std::uintptr_t back_chain = 0;
  if (fault.frame_pointer % frame_alignment != 0 ||
      !platform::read_own_memory(fault.frame_pointer, &back_chain,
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
  return stack_pointer % 8 == 0;
}

}  // namespace frame_model
