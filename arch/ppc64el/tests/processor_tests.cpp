// What the handler meets on 64-bit PowerPC: a diverted thread that starts
// on a frame standing for the interrupted routine's, and a routine's global
// entry that finds its own address in r12.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ucontext.h>

#include "platform/frame_model.h"
#include "platform/posix/processor.h"

namespace {

constexpr std::uintptr_t fault_address = 0x00401234;

void continuation() {}

// The routine entered starts on a frame of the least size below the top,
// whose back chain is the interrupted routine's (r1 at the fault): the
// walk from there goes on to the interrupted routine's caller, where that
// routine's return address is. Its own return address is in the link
// register, for its prologue to store in that frame.
TEST(Ppc64le, TheDivertedRoutineStartsOnAFrameWithTheInterruptedBackChain) {
  alignas(16) std::uintptr_t interrupted[4] = {0x7FF0001230, 0, 0, 0};
  alignas(16) std::uintptr_t reserve[8] = {};
  platform::FaultContext fault{};
  fault.instruction_pointer = fault_address;
  fault.stack_pointer = reinterpret_cast<std::uintptr_t>(interrupted);
  fault.frame_pointer = fault.stack_pointer;
  frame_model::enter_as_call(fault,
                             reinterpret_cast<std::uintptr_t>(reserve + 8),
                             continuation);

  EXPECT_EQ(fault.stack_pointer,
            reinterpret_cast<std::uintptr_t>(reserve + 8) -
                frame_model::minimum_frame);
  EXPECT_EQ(*reinterpret_cast<const std::uintptr_t*>(fault.stack_pointer),
            interrupted[0]);
  EXPECT_EQ(frame_model::return_address_at_entry(fault), fault_address);
  EXPECT_TRUE(frame_model::aligned_at_entry(fault.stack_pointer));
}

// r12 becomes the routine's address where the thread resumes elsewhere
// (a diversion), and keeps its value where it resumes where it faulted.
TEST(Ppc64le, ARoutineEnteredByTheHandlerFindsItsAddressInR12) {
  constexpr int r12 = 12;
  constexpr std::uintptr_t routine = 0x00402000;
  ucontext_t context;
  std::memset(&context, 0, sizeof context);
  context.uc_mcontext.gp_regs[r12] = 7;
  platform::FaultContext fault{};
  platform::processor::read_registers(context, fault);
  platform::processor::write_registers(fault, context);
  EXPECT_EQ(context.uc_mcontext.gp_regs[r12], 7u);

  fault.instruction_pointer = routine;
  platform::processor::write_registers(fault, context);
  EXPECT_EQ(context.uc_mcontext.gp_regs[r12], routine);
}

}  // namespace
