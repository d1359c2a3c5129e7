// Processor faults for the tests that run on the scripted platform. Those
// tests raise no faults: the filter is only kept, and memory is read
// directly, so every address they pass must be readable.
#include <cstring>

#include "platform/enter_as_call.h"
#include "platform/platform.h"

namespace platform {
namespace {

FaultFilter installed_filter = nullptr;

}  // namespace

bool set_fault_filter(FaultFilter filter) {
  installed_filter = filter;
  return true;
}

std::uint32_t stack_segment() { return 0; }

void divert_into(FaultContext& fault, void (*routine)()) {
  enter_as_call(fault, fault.stack_pointer, routine);
}

// On the caller's stack: the scripted exit leaves by an exception, which
// must pass through the caller's frames.
void call_on_reserve_stack(void (*routine)()) {
  routine();
  __builtin_trap();
}

bool read_own_memory(std::uintptr_t address, void* buffer, std::uint32_t size) {
  std::memcpy(buffer, reinterpret_cast<const void*>(address), size);
  return true;
}

}  // namespace platform
