// The frame-record model of x86-64 (platform/frame_model.h).
//
// A call pushes the return address; the routine's prologue pushes the
// caller's frame register (rbp) below it and points rbp there. rbp, which
// __builtin_frame_address(0) gives, thus points at the routine's record:
//
//   rbp + 8   the return address into the caller
//   rbp + 0   the link: the caller's rbp
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame_layout.h"
#include "platform/platform.h"

namespace frame_model {

constexpr std::ptrdiff_t link_offset = FRAME_LINK_OFFSET;
constexpr bool return_in_linked_frame = FRAME_RETURN_IN_LINKED_FRAME != 0;
constexpr std::ptrdiff_t return_offset = FRAME_RETURN_OFFSET;
// Every call is made from a 16-byte boundary, so rbp, pushed right below
// the return address, lands on one.
constexpr std::uintptr_t frame_alignment = FRAME_ALIGNMENT;

// The least a routine takes of the stack: its return address and its record.
constexpr std::uintptr_t minimum_frame = FRAME_LEAST;

[[gnu::always_inline]] inline std::uintptr_t current_frame() {
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

// The interrupted instruction pointer is pushed as a call from a 16-byte
// boundary below `top` pushes it; rbp keeps its value, so the routine's
// record links to the interrupted routine's. The push goes below the
// interrupted stack pointer, where the address sanitizer may still mark
// stale frames of the interrupted code: that is no error here.
[[gnu::no_sanitize_address]] inline void enter_as_call(
    platform::FaultContext& fault, std::uintptr_t top, void (*routine)()) {
  const std::uintptr_t stack =
      (top & ~std::uintptr_t{15}) - sizeof(std::uintptr_t);
  *reinterpret_cast<std::uintptr_t*>(stack) = fault.instruction_pointer;
  fault.stack_pointer = stack;
  fault.instruction_pointer = reinterpret_cast<std::uintptr_t>(routine);
}

inline std::uintptr_t return_address_at_entry(
    const platform::FaultContext& fault) {
  return *reinterpret_cast<const std::uintptr_t*>(fault.stack_pointer);
}

// A 16-byte boundary before the call's push.
constexpr bool aligned_at_entry(std::uintptr_t stack_pointer) {
  return (stack_pointer + sizeof(std::uintptr_t)) % 16 == 0;
}

}  // namespace frame_model
