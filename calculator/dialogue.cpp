// The dialogue: the start-up steps, the three prompts and their reads, the
// operation, the result line or "operation not", and the final wait.
#include "calculator/dialogue.h"

#include "calculator/operation.h"
#include "calculator/run.h"
#include "console/text_stream.h"
#include "decimal/real_kind.h"
#include "fpu/fpu.h"

namespace {

constexpr char prompt_a[] = "vvedit chuslo a=";
constexpr char prompt_b[] = "vvedit chuslo b=";
constexpr char prompt_operation[] = "vvedit operaciyu";
constexpr char operation_not[] = "operation not";
constexpr int text_length(const char* text) {
  int length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

constexpr std::int32_t result_width = 6;
constexpr std::int32_t result_decimals = 3;

// The program variables; they live for the whole run.
double a;
double b;
std::uint8_t operation;

// The helpers below are inlined into run_dialogue, so every io_check is
// called from the dialogue itself: a stop names an address inside it and
// its backtrace starts at its frame record. The dialogue writes on
// console_out alone; a stop's report goes on report_out, the second stream
// on standard output (text_stream.h says why there are two).

[[gnu::always_inline]] inline void write_prompt(const char* prompt) {
  write_text(console_out, prompt, text_length(prompt), 0);
  io_check();
  write_end(console_out);
  io_check();
}

[[gnu::always_inline]] inline void read_operand(double& operand) {
  Extended value = read_real(console_in);
  io_check();
  operand = static_cast<double>(value);
  read_line_end(console_in);
  io_check();
}

[[gnu::always_inline]] inline void write_line(const char* text) {
  write_text(console_out, text, text_length(text), 0);
  io_check();
  write_line_end(console_out);
  io_check();
}

[[gnu::always_inline]] inline void write_result(Extended result) {
  write_real(console_out, result, RealKind::double_, result_width,
             result_decimals);
  io_check();
  write_line_end(console_out);
  io_check();
}

}  // namespace

void initialise_runtime() {
  reset_fpu();
  detect_sse();
  reset_fpu();
  open_standard_streams();
  io_result = 0;
}

void run_dialogue() {
  // 1. Start-up: floating-point mode, streams, no pending I/O error.
  initialise_runtime();

  // 2. The first number.
  write_prompt(prompt_a);
  read_operand(a);

  // 3. The second number. A value of `a` beyond the double range
  // overflowed at its store; the exception is delivered here, once the
  // prompt for `b` is out and before anything is read for it.
  write_prompt(prompt_b);
  deliver_pending_exception();
  read_operand(b);

  // 4. The operation: the first byte of its line.
  write_prompt(prompt_operation);
  operation = read_char(console_in);
  io_check();
  read_line_end(console_in);
  io_check();

  // 5. The result line, or "operation not". An overflow of the
  // store into `b` is delivered before the operands are loaded; a fault of
  // the operation itself (a zero divisor) right after it, before anything
  // of the result line is written. Both operands widen exactly and the
  // result stays in extended precision. Any other operation byte meets no
  // floating-point instruction at all.
  if (is_arithmetic(operation)) {
    deliver_pending_exception();
    write_result(deliver_pending_exception(compute(operation, a, b)));
  } else {
    write_line(operation_not);
  }

  // 6. The final wait for Enter.
  read_line_end(console_in);
  io_check();

  // 7. The exit, with no error recorded.
  finish_run();
}
