// The POSIX fault handler's view of 64-bit little-endian PowerPC: the
// registers of a fault, among them the link register, where a call leaves
// its return address, and r12, where a routine entered at its global entry
// finds its own address (ELFv2).
#include "platform/posix/processor.h"

#include "platform/frame_model.h"

namespace platform {
namespace processor {

namespace {

// Indices into the saved registers (the kernel's PT_ numbers).
constexpr int stack_register = 1;    // r1, also the frame register
constexpr int entry_register = 12;   // r12
constexpr int instruction_register = 32;
constexpr int link_register = 36;

}  // namespace

// The ELFv2 ABI leaves the 288 bytes below the stack pointer to the
// routine that runs, which may keep data there without a frame.
const std::uintptr_t red_zone = 288;

void read_registers(const ucontext_t& context, FaultContext& fault) {
  const auto* registers = context.uc_mcontext.gp_regs;
  fault.instruction_pointer = registers[instruction_register];
  fault.stack_pointer = registers[stack_register];
  fault.frame_pointer = registers[stack_register];
  fault.link_register = registers[link_register];
}

// A thread that resumes at another instruction than it faulted at enters a
// routine there (the diversion): its global entry computes the TOC pointer
// from r12, which must hold the routine's address.
void write_registers(const FaultContext& fault, ucontext_t& context) {
  auto* registers = context.uc_mcontext.gp_regs;
  if (registers[instruction_register] != fault.instruction_pointer) {
    registers[entry_register] = fault.instruction_pointer;
  }
  registers[instruction_register] = fault.instruction_pointer;
  registers[stack_register] = fault.stack_pointer;
  registers[link_register] = fault.link_register;
}

// There is no x87 register stack.
bool is_float_stack_fault(const ucontext_t&) { return false; }

// The routine starts on a frame of the least size below the aligned top,
// whose back chain is the caller's frame, as a call from there would find
// it; r12 holds its address for its global entry.
void call_on_stack(std::uintptr_t top, void (*routine)()) {
  const std::uintptr_t frame =
      (top & ~(frame_model::frame_alignment - 1)) - frame_model::minimum_frame;
  asm volatile(
      "std 1, 0(%0)\n\t"
      "mr 1, %0\n\t"
      "mr 12, %1\n\t"
      "mtctr 12\n\t"
      "bctrl\n\t"
      "trap"
      :
      : "r"(frame), "r"(routine)
      : "memory", "r12", "ctr", "lr");
  __builtin_unreachable();
}

}  // namespace processor
}  // namespace platform
