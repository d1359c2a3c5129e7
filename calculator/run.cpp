// The run state, the run-time error stop and the exit path.
#include "calculator/run.h"

#include "calculator/report.h"
#include "console/text_stream.h"
#include "fpu/fpu.h"
#include "platform/platform.h"

std::uint16_t error_code = 0;
const void* error_address = nullptr;
Frame error_frame = 0;
std::int32_t exit_code = 0;

void run_error(std::uint32_t code, const void* address, Frame frame) {
  error_code = static_cast<std::uint16_t>(code);
  error_address = address;
  error_frame = frame;
  exit_code = error_code;
  finish_run();
}

namespace {

void flush_if_output(TextStream& stream) {
  if (stream.mode == StreamMode::output) flush_stream(stream);
}

// The end of the run after the dialogue's last step or a stop.
[[noreturn]] void finish_here() {
  if (error_address != nullptr) write_error_report();
  // The dialogue's stream before the report's (both on standard output,
  // each with its own buffer, text_stream.h): where neither was written out
  // at each statement (a file, a pipe), the report follows the dialogue.
  flush_if_output(console_out);
  flush_if_output(error_out);
  flush_if_output(report_out);
  flush_if_output(console_err);
  // A dialogue that ran to its end but whose output was then lost (a full
  // disk, a pipe whose reader has gone) must not report success. A run that
  // an error already stopped keeps that error's code.
  if (exit_code == 0 && io_result != 0) exit_code = io_write_failed;
  remove_exception_filter();
  platform::exit_process(static_cast<std::uint32_t>(exit_code));
}

}  // namespace

// A stop where the thread's stack is at its end (a parent's small stack
// limit) still has room for the whole report: the end of the run goes on on
// the platform's reserve stack, where a fault's continuation goes on too.
void finish_run() { platform::call_on_reserve_stack(finish_here); }
