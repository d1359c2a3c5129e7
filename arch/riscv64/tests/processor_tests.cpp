// What the handler meets on 64-bit RISC-V: leaf routines whose record
// holds their link alone, which the diversion of a fault completes.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/frame_model.h"
#include "platform/platform.h"

namespace {

constexpr std::uintptr_t fault_address = 0x00401234;
constexpr std::uintptr_t return_into_caller = 0x00401100;

void continuation() {}

// An interrupted routine's frame on a stack of the test's, its caller's
// frame above it, and a reserve stack to divert onto.
struct Diversion {
  alignas(16) std::uintptr_t stack[8] = {};
  alignas(16) std::uintptr_t reserve[8] = {};

  Frame frame() const { return reinterpret_cast<Frame>(&stack[2]); }
  Frame caller() const { return reinterpret_cast<Frame>(&stack[6]); }

  platform::FaultContext divert() {
    platform::FaultContext fault{};
    fault.instruction_pointer = fault_address;
    fault.stack_pointer = reinterpret_cast<std::uintptr_t>(&stack[0]);
    fault.frame_pointer = frame();
    fault.link_register = return_into_caller;
    frame_model::enter_as_call(fault,
                               reinterpret_cast<std::uintptr_t>(reserve + 8),
                               continuation);
    EXPECT_EQ(fault.instruction_pointer,
              reinterpret_cast<std::uintptr_t>(&continuation));
    EXPECT_EQ(frame_model::return_address_at_entry(fault), fault_address);
    EXPECT_TRUE(frame_model::aligned_at_entry(fault.stack_pointer));
    return fault;
  }
};

std::uintptr_t word_at(std::uintptr_t address) {
  return *reinterpret_cast<const std::uintptr_t*>(address);
}

// A leaf keeps the caller's frame alone at frame - 8, and its return
// address stays in ra: the routine entered links to a whole record made of
// the two, on the reserve stack below the routine's own start.
TEST(Riscv64, TheDiversionCompletesALeafsRecord) {
  Diversion leaf;
  leaf.stack[1] = leaf.caller();
  const platform::FaultContext fault = leaf.divert();

  const Frame record = fault.frame_pointer;
  EXPECT_NE(record, leaf.frame());
  EXPECT_EQ(word_at(frame_model::link_slot(record)), leaf.caller());
  EXPECT_EQ(word_at(frame_model::return_slot(record, leaf.caller())),
            return_into_caller);
  EXPECT_LE(fault.stack_pointer, frame_model::link_slot(record));
}

// A routine that calls others keeps its return address at frame - 8 and its
// link below it: the routine entered links to that record as it is.
TEST(Riscv64, TheDiversionKeepsAWholeRecord) {
  Diversion whole;
  whole.stack[0] = whole.caller();
  whole.stack[1] = return_into_caller;
  const platform::FaultContext fault = whole.divert();

  EXPECT_EQ(fault.frame_pointer, whole.frame());
  EXPECT_EQ(fault.stack_pointer,
            reinterpret_cast<std::uintptr_t>(whole.reserve + 8));
}

}  // namespace
