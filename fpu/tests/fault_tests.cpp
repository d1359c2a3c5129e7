// Real processor faults, each in a child process: the run must end with the
// report and the translated code as exit code, not with the system's death.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "calculator/run.h"
#include "fpu/exception_filter.h"
#include "fpu/tests/processor_faults.h"
#include "fpu/tests/stopped_run.h"
#include "platform/frame_model.h"
#include "tests/support/frame_chain.h"

namespace {

using ::testing::ExitedWithCode;

TEST(ProcessorFault, WriteThroughNullStopsWith216) {
  EXPECT_EXIT((start_run(), write_through_null()), ExitedWithCode(216),
              report_of(216));
}

// Where an integer division by zero does not trap, it gives a quotient and
// the run goes on with no report: `want`, or any where the processor leaves
// the quotient undefined (`defined` false). Says what was checked.
void expect_division_goes_on(const char* outcome, bool defined,
                             unsigned want) {
  std::printf("On this processor an integer division by zero %s, and the "
              "run goes on: checked that it reports nothing%s.\n",
              outcome, defined ? ", and the quotient" : "");
  const auto right = [defined, want](unsigned quotient) {
    return !defined || quotient == want;
  };
  EXPECT_EXIT((start_run(), std::exit(right(divide(7, 0)) ? 0 : 1)),
              ExitedWithCode(0), ::testing::MakeMatcher(new NoReportMatcher));
}

// An integer division by zero does what the processor makes of it: a trap,
// which stops the run with 200 (x86, IBM Z), or a quotient and no fault: 0
// on 64-bit ARM, every bit set on RISC-V, and on PowerPC whatever the
// machine gives, which the processor leaves undefined. (The calculator
// divides no integer by zero: its own division is the extended
// arithmetic's.)
TEST(ProcessorFault, IntegerDivisionByZero) {
  switch (integer_division_by_zero) {
    case ZeroDivisor::traps:
      EXPECT_EXIT((start_run(), divide(7, 0)), ExitedWithCode(200),
                  report_of(200));
      return;
    case ZeroDivisor::gives_zero:
      expect_division_goes_on("gives 0", true, 0);
      return;
    case ZeroDivisor::gives_all_ones:
      expect_division_goes_on("gives 0xFFFFFFFF", true, 0xFFFFFFFF);
      return;
    case ZeroDivisor::undefined:
      expect_division_goes_on("gives a quotient it leaves undefined", false,
                              0);
      return;
  }
}

TEST(ProcessorFault, IllegalInstructionStopsWith216) {
  EXPECT_EXIT((start_run(), illegal_instruction()), ExitedWithCode(216),
              report_of(216));
}

TEST(ProcessorFault, DeepRecursionStopsWith202) {
  EXPECT_EXIT((start_run(), recurse(0)), ExitedWithCode(202), report_of(202));
}

TEST(ProcessorFault, AFaultBeyondTheLastRecordEndsTheRunTheSystemsWay) {
  const auto not_a_stop = [](int status) {
    return !ExitedWithCode(216)(status) && !ExitedWithCode(0)(status);
  };
  EXPECT_EXIT((start_run(), fault_level = max_fault_level,
               write_through_null()),
              not_a_stop, ::testing::MakeMatcher(new NoReportMatcher));
}

// The second routine's link leads higher up, off the run's stack, into the
// system's part of the address space. The walk ends there without reading
// it (the first routine's line, and the second's where its return address
// is in its own record), and the report goes on.
[[gnu::noinline]] void stop_with_a_broken_chain() {
  with_frame_chain<2>([](FrameChain<2>& chain) {
    chain.set_return(0, reinterpret_cast<std::uintptr_t>(&divide));
    chain.set_return(1, reinterpret_cast<std::uintptr_t>(&divide));
    chain.link(1, ~std::uintptr_t{0} - 0xFFFF);
    run_error(106, reinterpret_cast<const void*>(&divide), chain.frame(0));
  });
}

TEST(ProcessorFault, ABrokenFrameChainEndsTheBacktraceQuietly) {
  EXPECT_EXIT((start_run(), stop_with_a_broken_chain()), ExitedWithCode(106),
              report_of(106, frame_model::return_in_linked_frame ? 1 : 2));
}

}  // namespace
