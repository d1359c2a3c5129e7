// Whole runs of the dialogue over the fake platform with one system call
// made to fail: for every k, the k-th write on standard output, or the k-th
// read on standard input. The first failure decides the exit code; the
// output the handle took is what the run had written up to the failure,
// followed by nothing but the report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/text_stream.h"
#include "platform/fake/fake_platform.h"
#include "tests/harness/dialogue_run.h"
#include "tests/support/report_shape.h"

namespace {

struct Script {
  const char* why;
  std::vector<std::string> input;  // one piece per read
  bool output_is_device;
};

struct Outcome {
  std::uint32_t exit_code;
  std::string output;  // every byte standard output took
  std::vector<fake_platform::WriteCall> writes;
  std::size_t reads;
  std::uint16_t io_result_at_exit;
};

// `fault` scripts the failure after the script's own set-up.
template <typename Fault>
Outcome run(const Script& script, Fault fault) {
  fake_platform::reset();
  for (const std::string& piece : script.input) {
    fake_platform::add_input(input_handle, piece);
  }
  fake_platform::set_character_device(output_handle, script.output_is_device);
  fault();
  const DialogueEnd end = run_dialogue_over_fake();
  return {end.exit_code, fake_platform::written(output_handle),
          fake_platform::writes(output_handle),
          fake_platform::reads(input_handle).size(), io_result};
}

Outcome run(const Script& script) {
  return run(script, [] {});
}

// The run's output is `before` and then a report of `code`.
void expect_stopped(const Outcome& got, const std::string& before,
                    std::uint32_t code) {
  EXPECT_EQ(got.exit_code, code);
  ASSERT_GE(got.output.size(), before.size());
  EXPECT_EQ(got.output.substr(0, before.size()), before);
  EXPECT_TRUE(
      report_shape::is_report(got.output.substr(before.size()), code))
      << got.output.substr(before.size());
}

struct WriteCase {
  Script script;
  std::uint32_t exit_code;       // of the run without failures
  std::size_t writes;            // write calls of that run
  std::size_t dialogue_writes;   // how many of them the dialogue makes
};

const WriteCase write_cases[] = {
    {{"result on a console", {"7\r\n", "2\r\n", "/\r\n", "\r\n"}, true},
     0, 4, 4},
    {{"result to a file", {"7\r\n", "2\r\n", "/\r\n", "\r\n"}, false},
     0, 1, 0},
    {{"operation not on a console", {"1\r\n", "2\r\n", "x\r\n", "\r\n"}, true},
     0, 4, 4},
    {{"invalid number on a console", {"x\r\n"}, true}, 106, 5, 1},
    {{"invalid number to a file", {"x\r\n"}, false}, 106, 2, 0},
};

// Each failed write at every k: fully refused, or accepting only part.
// A failure in the dialogue stops the run with 101 and the report; one in
// the exit path ends all writing there, leaves io_result set and keeps
// the first error's code (101 for a run that had none).
TEST(FaultInjection, EveryWriteFailsOnce) {
  for (const WriteCase& c : write_cases) {
    SCOPED_TRACE(c.script.why);
    const Outcome clean = run(c.script);
    ASSERT_EQ(clean.exit_code, c.exit_code);
    ASSERT_EQ(clean.writes.size(), c.writes);

    for (std::size_t k = 1; k <= c.writes; ++k) {
      const std::string& refused = clean.writes[k - 1].bytes;
      const std::uint32_t parts[] = {
          0, static_cast<std::uint32_t>(refused.size() / 2)};
      for (const std::uint32_t accepted : parts) {
        SCOPED_TRACE("write " + std::to_string(k) + " accepts " +
                     std::to_string(accepted));
        const int call = static_cast<int>(k);
        const Outcome got = run(c.script, [&] {
          if (accepted == 0) {
            fake_platform::fail_write(output_handle, call, 232);
          } else {
            fake_platform::short_write(output_handle, call, accepted);
          }
        });
        std::string before;
        for (std::size_t i = 0; i + 1 < k; ++i) before += clean.writes[i].bytes;
        before += refused.substr(0, accepted);

        if (k <= c.dialogue_writes) {
          expect_stopped(got, before, io_write_failed);
          EXPECT_EQ(got.io_result_at_exit, 0) << "the check took the code";
        } else {
          EXPECT_EQ(got.exit_code,
                    c.exit_code == 0 ? io_write_failed : c.exit_code);
          EXPECT_EQ(got.output, before);
          EXPECT_EQ(got.writes.size(), k) << "a write after the failure";
          EXPECT_EQ(got.io_result_at_exit, io_write_failed);
        }
      }
    }
  }
}

// Console-like input, one line per read. A failed read is end of input with
// its translated code pending: a number read then has an empty token,
// which is rejected (106); the other reads stop with the system's code.
TEST(FaultInjection, EveryReadOfALineFailsOnce) {
  const Script script{"lines", {"7\r\n", "2\r\n", "/\r\n", "\r\n"}, false};
  constexpr std::uint32_t system_error = 30;  // read fault
  constexpr std::uint32_t translated = 161;
  struct Case {
    std::uint32_t code;
    std::string before;
  };
  const std::string all = prompt_a + prompt_b + prompt_operation;
  const Case cases[] = {
      {io_invalid_number, prompt_a},
      {io_invalid_number, prompt_a + prompt_b},
      {translated, all},
      {translated, all + " 3.500\r\n"},
  };
  const Outcome clean = run(script);
  ASSERT_EQ(clean.exit_code, 0u);
  ASSERT_EQ(clean.reads, std::size(cases));

  for (std::size_t k = 1; k <= std::size(cases); ++k) {
    SCOPED_TRACE("read " + std::to_string(k));
    const Outcome got = run(script, [&] {
      fake_platform::fail_read(input_handle, static_cast<int>(k),
                               system_error);
    });
    expect_stopped(got, cases[k - 1].before, cases[k - 1].code);
    EXPECT_EQ(got.reads, k) << "a read after the failure";
  }
}

// Input in one-byte pieces, so that reads fail inside tokens, between the
// CR and the LF of a line end and at the operation byte. Whatever the k,
// the run stops at the failed read with the system's code or, for a number
// whose token the failure left empty or cut short and invalid, with 106;
// what was written before it is a prefix of the undisturbed run's output,
// ended where the dialogue stood.
TEST(FaultInjection, EveryReadOfSingleBytesFailsOnce) {
  const std::string input = "12\r\n-3.5e1\r\n*\r\n\r\n";
  Script script{"single bytes", {}, true};
  for (const char byte : input) script.input.emplace_back(1, byte);
  constexpr std::uint32_t system_error = 5;  // access denied
  const Outcome clean = run(script);
  ASSERT_EQ(clean.exit_code, 0u);
  ASSERT_EQ(clean.output, prompt_a + prompt_b + prompt_operation +
                              "-420.000\r\n");

  const std::string stops[] = {prompt_a, prompt_a + prompt_b,
                               prompt_a + prompt_b + prompt_operation,
                               clean.output};
  for (std::size_t k = 1; k <= clean.reads; ++k) {
    SCOPED_TRACE("read " + std::to_string(k));
    const Outcome got = run(script, [&] {
      fake_platform::fail_read(input_handle, static_cast<int>(k),
                               system_error);
    });
    EXPECT_TRUE(got.exit_code == system_error ||
                got.exit_code == io_invalid_number)
        << got.exit_code;
    bool stopped_at_a_step = false;
    for (const std::string& before : stops) {
      if (got.output.compare(0, before.size(), before) == 0 &&
          report_shape::is_report(got.output.substr(before.size()),
                                  got.exit_code)) {
        stopped_at_a_step = true;
      }
    }
    EXPECT_TRUE(stopped_at_a_step) << got.output;
    EXPECT_EQ(got.reads, k) << "a read after the failure";
  }

  // A failure beyond the last read changes nothing.
  const Outcome beyond = run(script, [&] {
    fake_platform::fail_read(input_handle, static_cast<int>(clean.reads) + 1,
                             system_error);
  });
  EXPECT_EQ(beyond.exit_code, 0u);
  EXPECT_EQ(beyond.output, clean.output);
}

}  // namespace
