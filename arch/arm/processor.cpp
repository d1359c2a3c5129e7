// The POSIX fault handler's view of 32-bit ARM: the registers of a fault,
// among them the link register (lr), where a call leaves its return
// address, and the processor state's Thumb bit.
#include "platform/posix/processor.h"

namespace platform {
namespace processor {

namespace {

// The Thumb state in the program status register: the instruction set the
// thread resumes in.
constexpr unsigned long thumb_state = 1ul << 5;

}  // namespace

// The ABI keeps nothing below the stack pointer.
const std::uintptr_t red_zone = 0;

void read_registers(const ucontext_t& context, FaultContext& fault) {
  const auto& registers = context.uc_mcontext;
  fault.instruction_pointer = static_cast<std::uintptr_t>(registers.arm_pc);
  fault.stack_pointer = static_cast<std::uintptr_t>(registers.arm_sp);
  fault.frame_pointer = static_cast<std::uintptr_t>(registers.arm_fp);
  fault.link_register = static_cast<std::uintptr_t>(registers.arm_lr);
}

// A fault may interrupt Thumb code (the C library's), while the filter's
// routines are ARM code: the lowest bit of the new address says which
// instruction set it is, as a BX instruction reads it.
void write_registers(const FaultContext& fault, ucontext_t& context) {
  auto& registers = context.uc_mcontext;
  registers.arm_pc = fault.instruction_pointer & ~std::uintptr_t{1};
  registers.arm_sp = fault.stack_pointer;
  registers.arm_lr = fault.link_register;
  if ((fault.instruction_pointer & 1) != 0) {
    registers.arm_cpsr |= thumb_state;
  } else {
    registers.arm_cpsr &= ~thumb_state;
  }
}

// There is no x87 register stack.
bool is_float_stack_fault(const ucontext_t&) { return false; }

void call_on_stack(std::uintptr_t top, void (*routine)()) {
  asm volatile("mov sp, %0\n\tblx %1\n\tudf #0"
               :
               : "r"(top & ~std::uintptr_t{15}), "r"(routine)
               : "memory");
  __builtin_unreachable();
}

}  // namespace processor
}  // namespace platform
