// The frame-record model of 64-bit RISC-V (platform/frame_model.h).
//
// A call leaves its return address in ra (x1). The routine's prologue
// stores ra and the caller's frame register s0 (x8) at the top of its
// frame and points s0 just above them, at the stack pointer it was entered
// with. s0, which __builtin_frame_address(0) gives, thus lies above the
// routine's record:
//
//   s0 - 8    the return address into the caller (the saved ra)
//   s0 - 16   the link: the caller's s0
//
// A leaf routine keeps a shorter record (GCC 12 has no option for a whole
// one): it stores the caller's s0 alone, at s0 - 8, and its return address
// stays in ra. The diversion of a fault completes such a record from ra
// (enter_as_call), so that the walk meets whole records only. A leaf often
// restores s0 before its body; a fault there finds the caller's record in
// s0, and the leaf is not in the chain.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame_layout.h"
#include "platform/platform.h"

namespace frame_model {

constexpr std::ptrdiff_t link_offset = FRAME_LINK_OFFSET;
constexpr bool return_in_linked_frame = FRAME_RETURN_IN_LINKED_FRAME != 0;
constexpr std::ptrdiff_t return_offset = FRAME_RETURN_OFFSET;
// The stack pointer stays on a 16-byte boundary, and s0 is the one a
// routine was entered with.
constexpr std::uintptr_t frame_alignment = FRAME_ALIGNMENT;
// The least a routine takes of the stack: its record.
constexpr std::uintptr_t minimum_frame = FRAME_LEAST;

[[gnu::always_inline]] inline std::uintptr_t current_frame() {
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

namespace detail {

// The link a leaf keeps at s0 - 8, in `link`; false where the frame at the
// fault holds a whole record. A whole record holds a return address there,
// which never lies on the stack, a leaf's record the caller's frame, which
// does, above the leaf's. The frame register is only read where it lies
// above the stack pointer, as a frame does, and through the guarded copy:
// code built without frame records (the C library) uses s0 as it likes.
inline bool leaf_link(const platform::FaultContext& fault,
                      std::uintptr_t& link) {
  const std::uintptr_t frame = fault.frame_pointer;
  if (frame % frame_alignment != 0 ||
      frame < fault.stack_pointer + minimum_frame) {
    return false;
  }
  std::uintptr_t word = 0;
  if (!platform::read_own_memory(frame - sizeof word, &word, sizeof word)) {
    return false;
  }
  link = word;
  return word > frame && word % frame_alignment == 0;
}

}  // namespace detail

// The interrupted instruction becomes the return address in ra, and the
// stack a 16-byte boundary below `top`; s0 keeps its value, so the
// routine's prologue stores the interrupted routine's frame as its link.
// Where that routine is a leaf, whose record holds its link alone, a whole
// record for it goes first, from its link and the return address still in
// ra, and s0 points at that instead.
inline void enter_as_call(platform::FaultContext& fault, std::uintptr_t top,
                          void (*routine)()) {
  std::uintptr_t stack = top & ~std::uintptr_t{15};
  std::uintptr_t link = 0;
  if (detail::leaf_link(fault, link)) {
    auto* record = reinterpret_cast<std::uintptr_t*>(stack - 16);
    record[0] = link;
    record[1] = fault.link_register;
    fault.frame_pointer = stack;
    stack -= 16;
  }
  fault.link_register = fault.instruction_pointer;
  fault.stack_pointer = stack;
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
