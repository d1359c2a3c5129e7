// The POSIX fault handler's view of 32-bit x86 (Linux's i386 processes).
#include "platform/posix/processor.h"

namespace platform {
namespace processor {

// The i386 System V ABI keeps nothing below the stack pointer.
const std::uintptr_t red_zone = 0;

void read_registers(const ucontext_t& context, FaultContext& fault) {
  const greg_t* registers = context.uc_mcontext.gregs;
  fault.instruction_pointer = static_cast<std::uintptr_t>(registers[REG_EIP]);
  fault.stack_pointer = static_cast<std::uintptr_t>(registers[REG_ESP]);
  fault.frame_pointer = static_cast<std::uintptr_t>(registers[REG_EBP]);
  fault.link_register = 0;
}

void write_registers(const FaultContext& fault, ucontext_t& context) {
  greg_t* registers = context.uc_mcontext.gregs;
  registers[REG_EIP] = static_cast<greg_t>(fault.instruction_pointer);
  registers[REG_ESP] = static_cast<greg_t>(fault.stack_pointer);
}

namespace {

// The trap number of an exception of the x87 unit (as opposed to SSE), and
// the stack-fault flag of the x87 status word.
constexpr greg_t x87_trap = 16;
constexpr unsigned x87_stack_fault = 0x0040;

}  // namespace

// The saved state begins with the x87's own environment (control, status
// and tag words), whatever else the kernel saves after it.
bool is_float_stack_fault(const ucontext_t& context) {
  const bool x87 = context.uc_mcontext.gregs[REG_TRAPNO] == x87_trap;
  const auto* state = context.uc_mcontext.fpregs;
  return x87 && state != nullptr && (state->sw & x87_stack_fault) != 0;
}

// The call pushes its return address below the aligned top, as any call
// from an aligned stack does (the ABI's 16 bytes at every call).
void call_on_stack(std::uintptr_t top, void (*routine)()) {
  asm volatile("movl %0, %%esp\n\tcalll *%1\n\tud2"
               :
               : "r"(top & ~std::uintptr_t{15}), "r"(routine)
               : "memory");
  __builtin_unreachable();
}

}  // namespace processor
}  // namespace platform
