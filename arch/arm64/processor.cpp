// The POSIX fault handler's view of 64-bit ARM: the registers of a fault,
// among them the link register (x30), where a call leaves its return
// address.
#include "platform/posix/processor.h"

namespace platform {
namespace processor {

namespace {

constexpr int frame_register = 29;
constexpr int link_register = 30;

}  // namespace

// The ABI keeps nothing below the stack pointer.
const std::uintptr_t red_zone = 0;

void read_registers(const ucontext_t& context, FaultContext& fault) {
  const auto& registers = context.uc_mcontext;
  fault.instruction_pointer = static_cast<std::uintptr_t>(registers.pc);
  fault.stack_pointer = static_cast<std::uintptr_t>(registers.sp);
  fault.frame_pointer =
      static_cast<std::uintptr_t>(registers.regs[frame_register]);
  fault.link_register =
      static_cast<std::uintptr_t>(registers.regs[link_register]);
}

void write_registers(const FaultContext& fault, ucontext_t& context) {
  auto& registers = context.uc_mcontext;
  registers.pc = fault.instruction_pointer;
  registers.sp = fault.stack_pointer;
  registers.regs[link_register] = fault.link_register;
}

// There is no x87 register stack.
bool is_float_stack_fault(const ucontext_t&) { return false; }

void call_on_stack(std::uintptr_t top, void (*routine)()) {
  asm volatile("mov sp, %0\n\tblr %1\n\tbrk #0"
               :
               : "r"(top & ~std::uintptr_t{15}), "r"(routine)
               : "memory");
  __builtin_unreachable();
}

}  // namespace processor
}  // namespace platform
