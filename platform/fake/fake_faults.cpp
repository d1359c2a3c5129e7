// Processor faults for the tests that run on the scripted platform. Those
// tests raise no faults: the filter is only kept, and memory is read
// directly, so every address they pass must be readable.
#include <cstring>

#include "platform/platform.h"

namespace platform {
namespace {

FaultFilter installed_filter = nullptr;

}  // namespace

void set_fault_filter(FaultFilter filter) { installed_filter = filter; }

std::uint32_t stack_segment() { return 0; }

void divert_into(FaultContext& fault, void (*routine)()) {
  const std::uintptr_t stack =
      (fault.stack_pointer & ~std::uintptr_t{15}) - sizeof(std::uintptr_t);
  *reinterpret_cast<std::uintptr_t*>(stack) = fault.instruction_pointer;
  fault.stack_pointer = stack;
  fault.instruction_pointer = reinterpret_cast<std::uintptr_t>(routine);
}

bool read_own_memory(std::uintptr_t address, void* buffer, std::uint32_t size) {
  std::memcpy(buffer, reinterpret_cast<const void*>(address), size);
  return true;
}

}  // namespace platform
