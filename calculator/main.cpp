// The process entry.
#include "calculator/dialogue.h"
#include "fpu/fpu.h"
#include "platform/platform.h"

// Calls `routine` with a null frame-pointer register, so that the frame
// record of `routine` links to nothing and ends every backtrace through it.
extern "C" [[noreturn]] void enter_with_null_frame(void (*routine)());

int main() {
  platform::mark_console_program();
  install_exception_filter();
  enter_with_null_frame(run_dialogue);
}
