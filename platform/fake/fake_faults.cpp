// Processor faults and the run's stack for the tests that run on the
// scripted platform. Those tests raise no faults: the filter is only kept,
// and memory is read directly, so every address they pass must be readable.
#include <cstring>

#include "platform/frame_model.h"
#include "platform/platform.h"

namespace platform {
namespace {

FaultFilter installed_filter = nullptr;
std::uintptr_t run_stack_top = 0;

}  // namespace

bool set_fault_filter(FaultFilter filter) {
  installed_filter = filter;
  return true;
}

std::uint32_t stack_segment() { return 0; }

void divert_into(FaultContext& fault, void (*routine)()) {
  frame_model::enter_as_call(fault, fault.stack_pointer, routine);
}

// On the caller's stack: the scripted exit leaves by an exception, which
// must pass through the caller's frames.
void call_on_reserve_stack(void (*routine)()) {
  routine();
  __builtin_trap();
}

void mark_run_stack_top(std::uintptr_t top) { run_stack_top = top; }

// Everything runs on the caller's stack, as on Windows: the caller's own
// frame bounds the records from below.
bool on_run_stack(std::uintptr_t address, std::uintptr_t size) {
  const std::uintptr_t end = address + size;
  const std::uintptr_t here = frame_model::current_frame();
  return end >= address && address >= here && end <= run_stack_top;
}

bool read_own_memory(std::uintptr_t address, void* buffer, std::uint32_t size) {
  std::memcpy(buffer, reinterpret_cast<const void*>(address), size);
  return true;
}

}  // namespace platform
