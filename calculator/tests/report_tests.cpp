// The report of a stopped run and the exit path, over the fake platform:
// standard output is handle 1, a file unless a test makes it a device.
#include <gtest/gtest.h>

#include <string>

#include "calculator/report.h"
#include "calculator/run.h"
#include "console/text_stream.h"
#include "platform/fake/fake_platform.h"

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
    error_frame = nullptr;
    exit_code = 0;
  }
  void TearDown() override { io_result = 0; }

  static void open(bool output_is_device) {
    fake_platform::set_character_device(output_handle, output_is_device);
    open_standard_streams();
  }

  static std::string backtrace_of(const FrameRecord* frame, bool device) {
    open(device);
    write_backtrace(report_out, frame);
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

// A chain of records at rising addresses, as the stack holds them.
struct Chain {
  FrameRecord records[20];
  explicit Chain(int length) {
    for (int i = 0; i < 20; ++i) {
      records[i].link = i + 1 < length ? &records[i + 1] : nullptr;
      records[i].return_address = code(0x401000 + 0x10 * i);
    }
  }
};

int lines_in(const std::string& text) {
  int count = 0;
  for (char c : text) count += c == '\n';
  return count;
}

TEST_F(Report, BacktraceLengthDependsOnTheKindOfHandle) {
  Chain chain(20);
  EXPECT_EQ(lines_in(backtrace_of(chain.records, false)), 20);
  fake_platform::reset();
  EXPECT_EQ(lines_in(backtrace_of(chain.records, true)), 9);
}

TEST_F(Report, BacktraceWritesEachReturnAddressInOrder) {
  Chain chain(3);
  EXPECT_EQ(backtrace_of(chain.records, false),
            line(0x401000) + line(0x401010) + line(0x401020));
}

TEST_F(Report, BacktraceEndsWhereTheChainBreaks) {
  Chain falling(20);
  falling.records[2].link = &falling.records[1];  // not above: ends there
  EXPECT_EQ(lines_in(backtrace_of(falling.records, false)), 3);

  fake_platform::reset();
  Chain looping(20);
  looping.records[1].link = &looping.records[1];  // itself: ends there
  EXPECT_EQ(lines_in(backtrace_of(looping.records, false)), 2);

  fake_platform::reset();
  Chain no_return(20);
  no_return.records[2].return_address = nullptr;
  EXPECT_EQ(lines_in(backtrace_of(no_return.records, false)), 2);

  fake_platform::reset();
  EXPECT_EQ(backtrace_of(nullptr, false), "");
}

TEST_F(Report, StoppedRunWritesTheReportAfterTheDialogueText) {
  open(false);
  write_text(console_out, "vvedit chuslo a=", 16, 0);
  write_end(console_out);
  const std::uint32_t code_at_exit = exit_through([] {
    static Chain dialogue(1);
    run_error(0x1006A, code(0x401234), dialogue.records);
  });
  EXPECT_EQ(code_at_exit, 106u);  // only the low 16 bits count
  EXPECT_EQ(fake_platform::written(output_handle),
            "vvedit chuslo a=Runtime error 106 at $00401234\r\n"
            "  $00401234\r\n" +
                line(0x401000) + "\r\n");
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
  EXPECT_EQ(exit_through([] { run_error(106, code(0x401234), nullptr); }),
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
