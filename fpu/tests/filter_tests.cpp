// The filter on made-up fault contexts: what it passes on, retries, skips,
// records and diverts.
#include <gtest/gtest.h>

#include <cstdio>

#include "fpu/exception_filter.h"
#include "fpu/fpu.h"
#include "fpu/tests/processor_faults.h"
#include "platform/frame_model.h"

namespace {

constexpr std::uintptr_t fault_address = 0x00401234;

// A fault context on a small stack of its own, so that a diversion has
// somewhere to write its return address.
class Filter : public ::testing::Test {
 protected:
  void TearDown() override {
    fault_level = 0;
    sse_probe_active = false;
  }

  platform::FaultContext fault(std::uint32_t code,
                               std::uintptr_t address = fault_address) {
    platform::FaultContext context{};
    context.exception_code = code;
    context.instruction_pointer = address;
    // Deliberately not aligned: the diversion aligns.
    context.stack_pointer = reinterpret_cast<std::uintptr_t>(&stack[56]) + 4;
    context.frame_pointer = 0x1000;
    context.stack_segment = entry_stack_segment;
    return context;
  }

  alignas(16) std::uintptr_t stack[64] = {};
};

TEST_F(Filter, RecordsTheFaultAndDivertsAsThoughCalledFromIt) {
  platform::FaultContext context = fault(platform::status_float_overflow);
  const std::uintptr_t interrupted_stack = context.stack_pointer;

  EXPECT_EQ(processor_exception_filter(context), platform::continue_execution);

  EXPECT_EQ(fault_level, 1);
  EXPECT_EQ(fault_addresses[0], fault_address);
  EXPECT_EQ(fault_codes[0], 205);
  EXPECT_TRUE(fault_resets[0]);
  EXPECT_EQ(context.instruction_pointer,
            reinterpret_cast<std::uintptr_t>(&fault_continuation));
  // As a call leaves it: the fault address as return address, the stack
  // aligned as on a routine's entry, and the interrupted frames untouched
  // (the diversion goes below them, or onto a reserve stack elsewhere).
  const auto frames_end = reinterpret_cast<std::uintptr_t>(stack + 64);
  EXPECT_FALSE(context.stack_pointer >= interrupted_stack &&
               context.stack_pointer < frames_end);
  EXPECT_TRUE(frame_model::aligned_at_entry(context.stack_pointer));
  EXPECT_EQ(frame_model::return_address_at_entry(context), fault_address);
  EXPECT_EQ(context.frame_pointer, 0x1000u);
}

TEST_F(Filter, RecordsFormAStack) {
  platform::FaultContext first = fault(platform::status_float_divide_by_zero);
  platform::FaultContext second =
      fault(platform::status_integer_overflow, fault_address + 8);
  processor_exception_filter(first);
  processor_exception_filter(second);

  ASSERT_EQ(fault_level, 2);
  EXPECT_EQ(fault_codes[0], 200);
  EXPECT_TRUE(fault_resets[0]);
  EXPECT_EQ(fault_addresses[1], fault_address + 8);
  EXPECT_EQ(fault_codes[1], 215);
  EXPECT_FALSE(fault_resets[1]);
}

TEST_F(Filter, PassesTheFaultOnWhenAllRecordsAreInUse) {
  fault_level = max_fault_level;
  platform::FaultContext context = fault(platform::status_access_violation);
  const platform::FaultContext before = context;

  EXPECT_EQ(processor_exception_filter(context), platform::continue_search);
  EXPECT_EQ(fault_level, max_fault_level);
  EXPECT_EQ(context.instruction_pointer, before.instruction_pointer);
  EXPECT_EQ(context.stack_pointer, before.stack_pointer);
}

TEST_F(Filter, PassesOnAFaultOnAnotherStackSegment) {
  platform::FaultContext context = fault(platform::status_float_overflow);
  context.stack_segment = entry_stack_segment + 8;

  EXPECT_EQ(processor_exception_filter(context), platform::continue_search);
  EXPECT_EQ(fault_level, 0);
}

// Where a prefetch can fault (x86), the thread retries it; any other access
// violation stops the run.
TEST_F(Filter, APrefetchIsRetriedAndAnyOtherAccessViolationStops) {
  if (faulting_prefetch != nullptr) {
    platform::FaultContext retried =
        fault(platform::status_access_violation,
              reinterpret_cast<std::uintptr_t>(faulting_prefetch));
    EXPECT_EQ(processor_exception_filter(retried),
              platform::continue_execution);
    EXPECT_EQ(retried.instruction_pointer,
              reinterpret_cast<std::uintptr_t>(faulting_prefetch));
    EXPECT_EQ(fault_level, 0);
  } else {
    std::printf("No prefetch faults on this processor: nothing to retry.\n");
  }

  platform::FaultContext stopped =
      fault(platform::status_access_violation,
            reinterpret_cast<std::uintptr_t>(plain_store));
  EXPECT_EQ(processor_exception_filter(stopped), platform::continue_execution);
  ASSERT_EQ(fault_level, 1);
  EXPECT_EQ(fault_codes[0], 216);
}

TEST_F(Filter, AFaultingProbeIsSkippedAndAnyOtherIllegalInstructionStops) {
  has_sse = true;
  sse_probe_active = true;
  platform::FaultContext probe = fault(platform::status_illegal_instruction);
  EXPECT_EQ(processor_exception_filter(probe), platform::continue_execution);
  EXPECT_EQ(probe.instruction_pointer, fault_address + 3);
  EXPECT_FALSE(has_sse);
  EXPECT_EQ(fault_level, 0);

  sse_probe_active = false;
  platform::FaultContext other = fault(platform::status_illegal_instruction);
  processor_exception_filter(other);
  ASSERT_EQ(fault_level, 1);
  EXPECT_EQ(fault_codes[0], 216);
}

TEST(TranslateException, CodesOutsideTheTable) {
  struct {
    std::uint32_t exception_code;
    std::uint8_t code;
  } const cases[] = {
      {0xC0001234, 217},  // error severity
      {0xC00002B5, 217},  // several floating-point exceptions at once
      {0xC000013A, 217},  // listed: the console's break
      {0x80000003, 255},  // warning severity: a breakpoint
      {0x40010005, 255},  // informational
      {0x00000000, 255},
  };
  for (const auto& c : cases) {
    const FaultTranslation translation = translate_exception(c.exception_code);
    EXPECT_EQ(translation.code, c.code) << std::hex << c.exception_code;
    EXPECT_TRUE(translation.reset) << std::hex << c.exception_code;
  }
}

}  // namespace
