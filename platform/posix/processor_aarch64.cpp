// The POSIX fault handler's view of 64-bit ARM. A call leaves its return
// address in the link register (x30), and the called routine's prologue
// stores x29 and x30 as its frame record: the two words (link, return
// address) that the backtrace walks, as on x86-64.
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

// The interrupted instruction becomes the return address in the link
// register; the routine's prologue stores it with the frame register of the
// fault as its frame record.
void enter_as_call(FaultContext& fault, std::uintptr_t top,
                   void (*routine)()) {
  fault.link_register = fault.instruction_pointer;
  fault.stack_pointer = top & ~std::uintptr_t{15};
  fault.instruction_pointer = reinterpret_cast<std::uintptr_t>(routine);
}

void call_on_stack(std::uintptr_t top, void (*routine)()) {
  asm volatile("mov sp, %0\n\tblr %1\n\tbrk #0"
               :
               : "r"(top & ~std::uintptr_t{15}), "r"(routine)
               : "memory");
  __builtin_unreachable();
}

}  // namespace processor
}  // namespace platform
