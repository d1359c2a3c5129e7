// The process entry.
#include "calculator/dialogue.h"
#include "fpu/fpu.h"
#include "platform/frame_model.h"
#include "platform/platform.h"

// Calls `routine` as the outermost routine of the run: every walk of the
// chain of frame records ends at its return into this entry, which the
// processor's home gives (arch/<name>/entry.S): a frame register cleared,
// or where that is the stack pointer, a frame whose link is null.
extern "C" [[noreturn]] void call_outermost(void (*routine)());

// Every frame record of the run lies below main's own record: the
// backtrace reads records only between there and where the run stops.
int main() {
  platform::mark_console_program();
  install_exception_filter();
  platform::mark_run_stack_top(
      frame_model::record_end(frame_model::current_frame()));
  call_outermost(run_dialogue);
}
