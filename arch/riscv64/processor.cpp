// The POSIX fault handler's view of 64-bit RISC-V: the registers of a
// fault, among them ra, where a call leaves its return address, and s0, the
// frame register, which the diversion may point at a leaf's completed
// record (frame_model.h).
#include "platform/posix/processor.h"

namespace platform {
namespace processor {

namespace {

// Indices into the saved registers: the instruction pointer takes x0's
// place, which always reads zero.
constexpr int instruction_register = 0;
constexpr int link_register = 1;
constexpr int stack_register = 2;
constexpr int frame_register = 8;

}  // namespace

// The ABI keeps nothing below the stack pointer.
const std::uintptr_t red_zone = 0;

void read_registers(const ucontext_t& context, FaultContext& fault) {
  const auto* registers = context.uc_mcontext.__gregs;
  fault.instruction_pointer = registers[instruction_register];
  fault.stack_pointer = registers[stack_register];
  fault.frame_pointer = registers[frame_register];
  fault.link_register = registers[link_register];
}

void write_registers(const FaultContext& fault, ucontext_t& context) {
  auto* registers = context.uc_mcontext.__gregs;
  registers[instruction_register] = fault.instruction_pointer;
  registers[stack_register] = fault.stack_pointer;
  registers[frame_register] = fault.frame_pointer;
  registers[link_register] = fault.link_register;
}

// There is no x87 register stack.
bool is_float_stack_fault(const ucontext_t&) { return false; }

void call_on_stack(std::uintptr_t top, void (*routine)()) {
  asm volatile("mv sp, %0\n\tjalr %1\n\tunimp"
               :
               : "r"(top & ~std::uintptr_t{15}), "r"(routine)
               : "memory");
  __builtin_unreachable();
}

}  // namespace processor
}  // namespace platform
