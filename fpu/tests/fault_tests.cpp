// Real processor faults, each in a child process: the run must end with the
// report and the translated code as exit code, not with the system's death.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "calculator/run.h"
#include "fpu/exception_filter.h"
#include "fpu/tests/processor_faults.h"
#include "fpu/tests/stopped_run.h"

namespace {

using ::testing::ExitedWithCode;

TEST(ProcessorFault, WriteThroughNullStopsWith216) {
  EXPECT_EXIT((start_run(), write_through_null()), ExitedWithCode(216),
              report_of(216));
}

// Where the processor traps it, an integer division by zero stops the run
// with 200. Where it does not (64-bit ARM), the division gives 0 and the
// run goes on: there is no fault to report.
TEST(ProcessorFault, IntegerDivisionByZero) {
  if (integer_division_by_zero_traps) {
    EXPECT_EXIT((start_run(), divide(1, 0)), ExitedWithCode(200),
                report_of(200));
    return;
  }
  std::printf(
      "This processor does not trap an integer division by zero: the "
      "division gives 0 and the run goes on, so there is no stop with 200 "
      "to check; checked instead that it gives 0 without a report.\n");
  EXPECT_EXIT((start_run(), std::exit(static_cast<int>(divide(1, 0)))),
              ExitedWithCode(0), ::testing::MakeMatcher(new NoReportMatcher));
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

TEST(ProcessorFault, ABrokenFrameChainEndsTheBacktraceQuietly) {
  // The record's link leads higher up, into the system's part of the address
  // space: the walk writes the one line and ends, and the report goes on.
  const FrameRecord record = {
      reinterpret_cast<const FrameRecord*>(~std::uintptr_t{0} - 0xFFFF),
      reinterpret_cast<const void*>(&start_run)};
  EXPECT_EXIT((start_run(),
               run_error(106, reinterpret_cast<const void*>(&divide), &record)),
              ExitedWithCode(106), report_of(106, 1));
}

}  // namespace
