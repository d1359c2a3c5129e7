// The one way every platform diverts an interrupted thread.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace platform {

// Makes the thread enter `routine` as though the interrupted instruction had
// called it from a 16-byte aligned call site with its stack below `top`: the
// interrupted instruction pointer is pushed as the return address. Writes
// below the interrupted stack pointer, where the address sanitizer may still
// mark stale frames of the interrupted code: that is no error here.
[[gnu::no_sanitize_address]] inline void enter_as_call(FaultContext& fault,
                                                       std::uintptr_t top,
                                                       void (*routine)()) {
  const std::uintptr_t stack =
      (top & ~std::uintptr_t{15}) - sizeof(std::uintptr_t);
  *reinterpret_cast<std::uintptr_t*>(stack) = fault.instruction_pointer;
  fault.stack_pointer = stack;
  fault.instruction_pointer = reinterpret_cast<std::uintptr_t>(routine);
}

}  // namespace platform
