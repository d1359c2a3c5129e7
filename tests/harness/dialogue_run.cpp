// One whole run of the dialogue over the scripted platform, entered as the
// process entry enters it.
#include "tests/harness/dialogue_run.h"

#include "calculator/dialogue.h"
#include "calculator/run.h"
#include "console/text_stream.h"
#include "fpu/extended.h"
#include "platform/fake/fake_platform.h"
#include "platform/frame_model.h"
#include "platform/platform.h"

// The program's own entry (arch/<name>/entry.S): calls `routine` as the
// outermost routine of the run. Its unwind information lets the
// ProcessExit thrown by the fake exit_process pass through it.
extern "C" void call_outermost(void (*routine)());

namespace {

// The flags go first, so that loading a control word cannot leave an
// exception of the run pending. (The run's masked mode leaves the SSE
// control as it found it.)
void restore_control(std::uint16_t saved) {
  clear_exception_flags();
  load_control_word(saved);
}

std::uint32_t run_to_exit() {
  platform::mark_run_stack_top(
      frame_model::record_end(frame_model::current_frame()));
  try {
    call_outermost(run_dialogue);
  } catch (const fake_platform::ProcessExit& exit) {
    return exit.code;
  }
  return 0xFFFFFFFF;  // never reached: the trampoline traps on a return
}

}  // namespace

DialogueEnd run_dialogue_over_fake() {
  error_code = 0;
  error_address = nullptr;
  error_frame = 0;
  exit_code = 0;
  io_result = 0;
  platform::mark_console_program();

  const std::uint16_t saved = control_word();
  DialogueEnd end;
  end.exit_code = run_to_exit();
  end.exception_flags = exception_flags();
  restore_control(saved);
  return end;
}
