// The whole dialogue on any input bytes, over the fake platform.
//
// The first byte chooses how the second run gets its input and output:
// bit 0 makes standard output a console, bits 1 and 2 cut standard input
// into whole buffers, single bytes, lines, or pieces of sizes drawn from
// the remaining bits. The rest is standard input.
//
// Every run ends through the exit path with 0 or 106 (nothing fails here):
// 0 after the three prompts and the result line or "operation not", 106
// after the prompt of the number that could not be read, followed by a
// well-formed four-line report of that code, last. The bytes are those the
// reading rules and the conversions give on the whole input, and neither
// the kind of output handle nor the cutting of the input changes them.
//
// The x87 exceptions stay masked here (the fake platform diverts no
// fault): an input whose arithmetic or conversion raises one, which the
// program stops with 200, 205 or 207, goes on with an infinity or a NaN.
// Those are the only runs that may write "Inf" or "Nan".
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "calculator/operation.h"
#include "console/text_stream.h"
#include "decimal/format_real.h"
#include "fuzz/flat_input.h"
#include "fuzz/fuzz_check.h"
#include "platform/fake/fake_platform.h"
#include "tests/harness/dialogue_run.h"
#include "tests/support/report_shape.h"

namespace {

struct Expected {
  std::uint32_t exit_code;
  std::string dialogue;  // what comes before the report, if any
};

// The dialogue on the whole input at once.
Expected flat_dialogue(const std::string& input) {
  FlatInput in(input);
  Expected e{0, prompt_a};
  const FlatInput::Number a = in.read_real();
  if (a.rejected) return {io_invalid_number, e.dialogue};
  in.read_line_end();
  e.dialogue += prompt_b;
  const FlatInput::Number b = in.read_real();
  if (b.rejected) return {io_invalid_number, e.dialogue};
  in.read_line_end();
  e.dialogue += prompt_operation;
  const std::uint8_t operation = in.read_char();
  if (is_arithmetic(operation)) {
    const Extended x = static_cast<double>(a.value);
    const Extended y = static_cast<double>(b.value);
    char text[max_real_text];
    const int length =
        format_real(compute(operation, x, y), RealKind::double_, 6, 3, text);
    e.dialogue += std::string(text, static_cast<std::size_t>(length));
  } else {
    e.dialogue += "operation not";
  }
  e.dialogue += "\r\n";
  return e;
}

std::vector<std::string> cut(const std::string& input, std::uint8_t choice) {
  std::vector<std::string> pieces;
  switch ((choice >> 1) & 3) {
    case 0:
      pieces.push_back(input);
      break;
    case 1:
      for (const char byte : input) pieces.emplace_back(1, byte);
      break;
    case 2:
      for (std::size_t at = 0; at < input.size();) {
        const std::size_t end = input.find('\n', at);
        const std::size_t next = end == std::string::npos ? input.size() : end + 1;
        pieces.push_back(input.substr(at, next - at));
        at = next;
      }
      break;
    default: {
      std::minstd_rand random(choice);
      for (std::size_t at = 0; at < input.size();) {
        const std::size_t size = 1 + random() % 300;
        pieces.push_back(input.substr(at, size));
        at += size;
      }
    }
  }
  return pieces;
}

struct Run {
  DialogueEnd end;
  std::string output;
};

Run run(const std::vector<std::string>& pieces, bool output_is_device) {
  fake_platform::reset();
  for (const std::string& piece : pieces) {
    fake_platform::add_input(input_handle, piece);
  }
  fake_platform::set_character_device(output_handle, output_is_device);
  Run r;
  r.end = run_dialogue_over_fake();
  r.output = fake_platform::written(output_handle);
  FUZZ_CHECK(fake_platform::exited());
  FUZZ_CHECK(fake_platform::exit_code() == r.end.exit_code);
  FUZZ_CHECK(fake_platform::written(2).empty());
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);

  const Run file = run({input}, false);
  const Expected expected = flat_dialogue(input);
  FUZZ_CHECK(file.end.exit_code == expected.exit_code);
  FUZZ_CHECK(file.output.compare(0, expected.dialogue.size(),
                                 expected.dialogue) == 0);
  const std::string after = file.output.substr(
      std::min(expected.dialogue.size(), file.output.size()));
  if (expected.exit_code == 0) {
    FUZZ_CHECK(after.empty());
  } else {
    FUZZ_CHECK(report_shape::is_report(after, expected.exit_code));
  }
  if ((file.end.exception_flags & stopping_exception_flags) == 0) {
    FUZZ_CHECK(file.output.find("Inf") == std::string::npos);
    FUZZ_CHECK(file.output.find("Nan") == std::string::npos);
  }

  const Run other = run(cut(input, choice), (choice & 1) != 0);
  FUZZ_CHECK(other.end.exit_code == file.end.exit_code);
  FUZZ_CHECK(other.output == file.output);
  return 0;
}
