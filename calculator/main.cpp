// The process entry.
#include "calculator/dialogue.h"
#include "fpu/fpu.h"
#include "platform/frame_model.h"
#include "platform/platform.h"

// Calls `routine` with a null frame-pointer register, so that the frame
// record of `routine` links to nothing and ends every backtrace through it.
extern "C" [[noreturn]] void enter_with_null_frame(void (*routine)());

// Every frame record of the run lies below main's own record: the
// backtrace reads records only between there and where the run stops.
int main() {
  platform::mark_console_program();
  install_exception_filter();
  platform::mark_run_stack_top(
      frame_model::record_end(frame_model::current_frame()));
  enter_with_null_frame(run_dialogue);
}
