// The POSIX fault handler's view of 64-bit IBM Z: the registers of a fault,
// among them r14, where a call leaves its return address, and r11, where
// the frame is (frame_model.h).
#include "platform/posix/processor.h"

#include "platform/frame_model.h"

namespace platform {
namespace processor {

namespace {

constexpr int frame_register = 11;
constexpr int link_register = 14;
constexpr int stack_register = 15;

}  // namespace

// The ABI keeps nothing below the stack pointer: a routine saves registers
// in its caller's frame, above it.
const std::uintptr_t red_zone = 0;

// The instruction address is the PSW's. (An illegal instruction or an
// integer division by zero leaves it past the instruction; the handler
// takes the faulting instruction from the signal, platform_posix.cpp.)
void read_registers(const ucontext_t& context, FaultContext& fault) {
  const auto& registers = context.uc_mcontext;
  fault.instruction_pointer = registers.psw.addr;
  fault.stack_pointer = registers.gregs[stack_register];
  fault.frame_pointer = registers.gregs[frame_register];
  fault.link_register = registers.gregs[link_register];
}

void write_registers(const FaultContext& fault, ucontext_t& context) {
  auto& registers = context.uc_mcontext;
  registers.psw.addr = fault.instruction_pointer;
  registers.gregs[stack_register] = fault.stack_pointer;
  registers.gregs[link_register] = fault.link_register;
}

// There is no x87 register stack.
bool is_float_stack_fault(const ucontext_t&) { return false; }

// The routine starts below the aligned top on a frame of the least size (the
// bytes a call leaves its callee), whose back chain is the caller's frame,
// as a call from there would find it.
void call_on_stack(std::uintptr_t top, void (*routine)()) {
  const std::uintptr_t frame =
      (top & ~(frame_model::frame_alignment - 1)) - frame_model::minimum_frame;
  asm volatile(
      "stg %%r15, 0(%0)\n\t"
      "lgr %%r15, %0\n\t"
      "basr %%r14, %1\n\t"
      ".short 0"
      :
      : "a"(frame), "a"(routine)
      : "memory", "r14");
  __builtin_unreachable();
}

}  // namespace processor
}  // namespace platform
