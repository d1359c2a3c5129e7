// Real processor faults, each in a child process: the run must end with the
// report and the translated code as exit code, not with the system's death.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "calculator/dialogue.h"
#include "calculator/run.h"
#include "console/text_stream.h"
#include "fpu/exception_filter.h"
#include "fpu/fpu.h"
#include "fpu/tests/processor_faults.h"
#include "tests/support/report_shape.h"

namespace {

// The start-up of a run, with the report going to standard error, which is
// where a death test reads the child's output.
void start_run() {
  install_exception_filter();
  initialise_runtime();
  report_out.handle = platform::standard_handle(platform::StandardHandle::error);
}

// The report of `code`, with `lines` backtrace lines. Anything before the
// report (a sanitizer's warning) is not looked at.
bool is_report(const std::string& output, int code, int lines) {
  const std::size_t start = output.find("Runtime error ");
  return start != std::string::npos &&
         report_shape::is_report(output.substr(start),
                                 static_cast<std::uint32_t>(code), lines);
}

class ReportMatcher : public ::testing::MatcherInterface<const std::string&> {
 public:
  ReportMatcher(int code, int lines) : code_(code), lines_(lines) {}
  bool MatchAndExplain(const std::string& output,
                       ::testing::MatchResultListener*) const override {
    return is_report(output, code_, lines_);
  }
  void DescribeTo(std::ostream* os) const override {
    *os << "is the report of run-time error " << code_;
  }

 private:
  int code_;
  int lines_;
};

::testing::Matcher<const std::string&> report_of(
    int code, int lines = report_shape::any_backtrace) {
  return ::testing::MakeMatcher(new ReportMatcher(code, lines));
}

class NoReportMatcher
    : public ::testing::MatcherInterface<const std::string&> {
 public:
  bool MatchAndExplain(const std::string& output,
                       ::testing::MatchResultListener*) const override {
    return output.find("Runtime error") == std::string::npos;
  }
  void DescribeTo(std::ostream* os) const override {
    *os << "holds no report";
  }
};

volatile int never = -1;

[[gnu::noinline]] int recurse(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth == never) return 0;
  return recurse(depth + 1) + frame[0];
}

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
