// The report of a stopped run and the exit path, over the fake platform:
// standard output is handle 1, a file unless a test makes it a device.
#include <gtest/gtest.h>

#include <string>

#include "calculator/report.h"
#include "calculator/run.h"
#include "console/text_stream.h"
#include "platform/fake/fake_platform.h"
#include "platform/frame_model.h"
#include "tests/support/frame_chain.h"

namespace {

constexpr platform::Handle output_handle = 1;

// The fake reports the low 32 bits of an address: these stand for code.
const void* code(std::uintptr_t address) {
  return reinterpret_cast<const void*>(address);
}

std::string line(std::uint32_t address) {
  char text[backtrace_line_length];
  backtrace_line(address, text);
  return std::string(text, backtrace_line_length) + "\r\n";
}

class Report : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_platform::reset();
    io_result = 0;
    error_code = 0;
    error_address = nullptr;
    error_frame = 0;
    exit_code = 0;
  }
  void TearDown() override { io_result = 0; }

  static void open(bool output_is_device) {
    fake_platform::set_character_device(output_handle, output_is_device);
    open_standard_streams();
  }

  // The backtrace from the innermost routine of a chain on the thread's
  // stack (with_frame_chain), which ends the run's stack.
  template <int Length>
  static std::string backtrace_of(const FrameChain<Length>& chain,
                                  bool device) {
    platform::mark_run_stack_top(chain.top());
    open(device);
    write_backtrace(report_out, chain.frame(0));
    flush_stream(report_out);
    return fake_platform::written(output_handle);
  }

  // Runs the exit path and returns the process's exit code.
  static std::uint32_t exit_through(void (*path)()) {
    try {
      path();
    } catch (const fake_platform::ProcessExit& exit) {
      return exit.code;
    }
    ADD_FAILURE() << "the exit path returned";
    return 0;
  }
};

TEST_F(Report, HexAddressKeepsLeadingZerosInUpperCase) {
  struct Case {
    std::uint32_t address;
    const char* text;
  };
  const Case cases[] = {
      {4096, "00001000"},       {0, "00000000"},
      {0x00401A2F, "00401A2F"}, {0xFFFFFFFF, "FFFFFFFF"},
      {0xABCDEF01, "ABCDEF01"},
  };
  for (const Case& c : cases) {
    char text[hex_address_length];
    hex_address(c.address, text);
    EXPECT_EQ(std::string(text, hex_address_length), c.text);
  }
  EXPECT_EQ(line(4096), "  $00001000\r\n");
}

// Routine i returns to 0x401000 + 0x10 * i.
template <int Length>
void number_returns(FrameChain<Length>& chain) {
  for (int i = 0; i < Length; ++i) chain.set_return(i, 0x401000 + 0x10 * i);
}

int lines_in(const std::string& text) {
  int count = 0;
  for (char c : text) count += c == '\n';
  return count;
}

TEST_F(Report, BacktraceLengthDependsOnTheKindOfHandle) {
  with_frame_chain<20>([](FrameChain<20>& chain) {
    number_returns(chain);
    EXPECT_EQ(lines_in(backtrace_of(chain, false)), 20);
    fake_platform::reset();
    EXPECT_EQ(lines_in(backtrace_of(chain, true)), 9);
  });
}

TEST_F(Report, BacktraceWritesEachReturnAddressInOrder) {
  with_frame_chain<3>([](FrameChain<3>& chain) {
    number_returns(chain);
    EXPECT_EQ(backtrace_of(chain, false),
              line(0x401000) + line(0x401010) + line(0x401020));
  });
}

// The walk follows a link only to an aligned frame above the one before,
// on the run's stack. The damaged routine's own return address still counts
// where the processor keeps it in the routine's record; where it keeps it
// in the caller's frame, the damaged link leads to no return address.
TEST_F(Report, BacktraceEndsQuietlyWhereTheChainBreaks) {
  constexpr int own = frame_model::return_in_linked_frame ? 0 : 1;
  struct Case {
    const char* name;
    void (*damage)(FrameChain<20>& chain);
    int lines;
  };
  const Case cases[] = {
      {"a link that falls back",
       [](FrameChain<20>& c) { c.link(2, c.frame(1)); }, 2 + own},
      {"a link to itself", [](FrameChain<20>& c) { c.link(1, c.frame(1)); },
       1 + own},
      {"a link between two frames",
       [](FrameChain<20>& c) { c.link(1, c.frame(2) + 1); }, 1 + own},
      {"a link off the run's stack",
       [](FrameChain<20>& c) {
         c.link(1, (c.top() + 0x1000) & ~(frame_model::frame_alignment - 1));
       },
       1 + own},
      {"no return address", [](FrameChain<20>& c) { c.set_return(2, 0); },
       2},
  };
  for (const Case& c : cases) {
    fake_platform::reset();
    with_frame_chain<20>([&c](FrameChain<20>& chain) {
      number_returns(chain);
      c.damage(chain);
      EXPECT_EQ(lines_in(backtrace_of(chain, false)), c.lines) << c.name;
    });
  }
}

TEST_F(Report, BacktraceStartsOnlyOnTheRunsStack) {
  with_frame_chain<3>([](FrameChain<3>& chain) {
    number_returns(chain);
    // The run's stack ends below the chain, and no frame is 0.
    platform::mark_run_stack_top(chain.bottom());
    open(false);
    write_backtrace(report_out, chain.frame(0));
    write_backtrace(report_out, 0);
    flush_stream(report_out);
    EXPECT_EQ(fake_platform::written(output_handle), "");
  });
}

// The dialogue's frame, for the stops below (a path takes no arguments).
Frame dialogue_frame = 0;

TEST_F(Report, StoppedRunWritesTheReportAfterTheDialogueText) {
  with_frame_chain<1>([](FrameChain<1>& dialogue) {
    dialogue.set_return(0, 0x401000);
    platform::mark_run_stack_top(dialogue.top());
    dialogue_frame = dialogue.frame(0);
    open(false);
    write_text(console_out, "vvedit chuslo a=", 16, 0);
    write_end(console_out);
    const std::uint32_t code_at_exit = exit_through(
        [] { run_error(0x1006A, code(0x401234), dialogue_frame); });
    EXPECT_EQ(code_at_exit, 106u);  // only the low 16 bits count
    EXPECT_EQ(fake_platform::written(output_handle),
              "vvedit chuslo a=Runtime error 106 at $00401234\r\n"
              "  $00401234\r\n" +
                  line(0x401000) + "\r\n");
  });
}

TEST_F(Report, LostOutputAtTheEndIsNoSuccess) {
  open(false);
  write_text(console_out, "operation not", 13, 0);
  fake_platform::fail_write(output_handle, 1, 112);
  EXPECT_EQ(exit_through([] { finish_run(); }), 101u);
}

TEST_F(Report, LostReportKeepsTheFirstErrorsCode) {
  open(false);
  write_text(console_out, "vvedit chuslo a=", 16, 0);
  fake_platform::fail_write(output_handle, 1, 112);
  EXPECT_EQ(exit_through([] { run_error(106, code(0x401234), 0); }),
            106u);
}

TEST_F(Report, CleanEndWritesEverythingAndExitsWithZero) {
  open(false);
  write_text(console_out, " 3.500", 6, 0);
  write_line_end(console_out);
  EXPECT_EQ(exit_through([] { finish_run(); }), 0u);
  EXPECT_EQ(fake_platform::written(output_handle), " 3.500\r\n");
}

}  // namespace
