// Runs stopped by real processor faults, for the death tests: the start-up
// of a run whose report goes to standard error (where a death test reads
// the child's output), matchers for the report, and a recursion that runs
// the stack into its limit.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "calculator/dialogue.h"
#include "console/text_stream.h"
#include "fpu/fpu.h"
#include "platform/frame_model.h"
#include "platform/platform.h"
#include "tests/support/report_shape.h"

// Inlined into the test, whose record ends the stopped run's stack: a
// fault in a routine that keeps no record of its own (a leaf) is reported
// from the test's, whose return address is then the first backtrace line.
// The run's stack therefore ends above that return address too, which some
// processors keep in the caller's frame.
[[gnu::always_inline]] inline void start_run() {
  const Frame test = frame_model::current_frame();
  const std::uintptr_t return_end =
      frame_model::return_slot(test, frame_model::caller_frame()) +
      sizeof(std::uintptr_t);
  const std::uintptr_t record_end = frame_model::record_end(test);
  platform::mark_run_stack_top(return_end > record_end ? return_end
                                                       : record_end);
  install_exception_filter();
  initialise_runtime();
  report_out.handle =
      platform::standard_handle(platform::StandardHandle::error);
}

// The report of `code`, with `lines` backtrace lines, and nothing after it.
// Anything before the report (a sanitizer's warning) is not looked at.
inline bool is_report(const std::string& output, int code, int lines) {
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

inline ::testing::Matcher<const std::string&> report_of(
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

inline volatile int never = -1;

// Never returns: each call adds a frame until the stack is used up, in this
// routine's own code. Its frame lies on the thread's stack in every build:
// the address sanitizer would take a frame with an array from a stack of its
// own (to catch a use after return), through its runtime, and the stack
// could then run out inside that runtime, which keeps no frame record.
[[gnu::noinline, gnu::no_sanitize_address]] inline int recurse(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth == never) return 0;
  return recurse(depth + 1) + frame[0];
}
