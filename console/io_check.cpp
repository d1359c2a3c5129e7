// io_check: the check after every stream operation of the dialogue; a
// pending code stops the run.
#include "calculator/run.h"
#include "console/text_stream.h"

// Kept out of line with a frame record of its own: its return address is the
// position in the caller just after the check, and its record links to the
// caller's frame, where the backtrace starts.
[[gnu::noinline]] void io_check() {
  if (io_result == 0) return;
  const std::uint16_t code = io_result;
  io_result = 0;
  run_error(code, __builtin_return_address(0), frame_model::caller_frame());
}
