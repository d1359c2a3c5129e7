// What the handler meets on 64-bit IBM Z: a diverted thread that starts on
// a frame standing for the interrupted routine's, and faults whose saved
// context has moved past the faulting instruction.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "calculator/report.h"
#include "fpu/tests/stopped_run.h"
#include "platform/frame_model.h"

namespace {

constexpr std::uintptr_t fault_address = 0x00401234;

void continuation() {}

// The routine entered starts below the top with the 160 bytes a call
// leaves its callee, whose back chain is the interrupted routine's (r11
// at the fault): the walk from there goes on to the interrupted routine's
// caller, where that routine saved its return address. Its own return
// address is in r14, for its prologue to save in that frame.
TEST(S390x, TheDivertedRoutineStartsOnAFrameWithTheInterruptedBackChain) {
  alignas(8) std::uintptr_t interrupted[4] = {0x3FFF0001230, 0, 0, 0};
  alignas(8) std::uintptr_t reserve[24] = {};
  platform::FaultContext fault{};
  fault.instruction_pointer = fault_address;
  fault.stack_pointer = reinterpret_cast<std::uintptr_t>(interrupted) - 64;
  fault.frame_pointer = reinterpret_cast<std::uintptr_t>(interrupted);
  frame_model::enter_as_call(fault,
                             reinterpret_cast<std::uintptr_t>(reserve + 24),
                             continuation);

  EXPECT_EQ(fault.stack_pointer, reinterpret_cast<std::uintptr_t>(reserve + 4));
  EXPECT_EQ(reserve[4], interrupted[0]);
  EXPECT_EQ(frame_model::return_address_at_entry(fault), fault_address);
  EXPECT_TRUE(frame_model::aligned_at_entry(fault.stack_pointer));
}

// The faulting instructions, each at a label of its own.
extern const unsigned char no_instruction[] asm("calculator_no_instruction");
extern const unsigned char division[] asm("calculator_division_by_zero");

[[gnu::noinline]] void run_no_instruction() {
  asm volatile(
      ".globl calculator_no_instruction\n"
      "calculator_no_instruction:\n\t"
      ".short 0");
}

[[gnu::noinline]] void divide_by_zero() {
  asm volatile(
      "lghi %%r0, 0\n\t"
      "lghi %%r1, 7\n\t"
      "lghi %%r2, 0\n"
      ".globl calculator_division_by_zero\n"
      "calculator_division_by_zero:\n\t"
      "dlgr %%r0, %%r2"
      :
      :
      : "r0", "r1", "r2");
}

// The first line of the report that names `address` as the error address,
// as a pattern.
std::string report_start(int code, const void* address) {
  char digits[hex_address_length];
  hex_address(platform::report_address(address), digits);
  return "Runtime error " + std::to_string(code) + " at \\$" +
         std::string(digits, hex_address_length) + "\r\n";
}

// An illegal instruction and an integer division by zero leave the saved
// instruction address past the instruction (they suppress it); the report
// names the instruction itself, as every other processor's does.
TEST(S390x, AFaultThatPassesItsInstructionIsReportedAtIt) {
  EXPECT_EXIT((start_run(), run_no_instruction()),
              ::testing::ExitedWithCode(216),
              report_start(216, no_instruction));
  EXPECT_EXIT((start_run(), divide_by_zero()), ::testing::ExitedWithCode(200),
              report_start(200, division));
}

}  // namespace
