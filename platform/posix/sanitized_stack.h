// Stack switches announced to the address sanitizer, in the build that has
// it: it keeps the bounds of the running stack, and a switch it was not told
// of makes it warn (and risk false reports) at the next call that does not
// return. Elsewhere these do nothing.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace platform {

// Before the switch: the stack the thread goes on, and where it lies.
inline void announce_stack_switch(const void* bottom, std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_start_switch_fiber(nullptr, bottom, size);
#else
  static_cast<void>(bottom);
  static_cast<void>(size);
#endif
}

// First thing on the new stack. The stack left behind is never returned to.
inline void complete_stack_switch() {
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_finish_switch_fiber(nullptr, nullptr, nullptr);
#endif
}

}  // namespace platform
