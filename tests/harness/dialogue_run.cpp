#include "tests/harness/dialogue_run.h"

#include "calculator/dialogue.h"
#include "calculator/run.h"
#include "console/text_stream.h"
#include "platform/fake/fake_platform.h"
#include "platform/platform.h"

// Calls `routine` with a null frame-pointer register, like the program's own
// entry, but with unwind information, so that the ProcessExit thrown by the
// fake exit_process can pass through it.
extern "C" void call_with_null_frame(void (*routine)());

namespace {

struct ControlSettings {
  std::uint16_t x87;
  std::uint32_t sse;
};

ControlSettings save_control() {
  ControlSettings saved;
  asm volatile("fnstcw %0" : "=m"(saved.x87));
  asm volatile("stmxcsr %0" : "=m"(saved.sse));
  return saved;
}

// The flags go first, so that loading a control word cannot raise an
// exception the run left pending.
void restore_control(const ControlSettings& saved) {
  asm volatile("fnclex" ::: "memory");
  asm volatile("fldcw %0" : : "m"(saved.x87) : "memory");
  asm volatile("ldmxcsr %0" : : "m"(saved.sse) : "memory");
}

std::uint16_t x87_status() {
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status));
  return status;
}

std::uint32_t run_to_exit() {
  try {
    call_with_null_frame(run_dialogue);
  } catch (const fake_platform::ProcessExit& exit) {
    return exit.code;
  }
  return 0xFFFFFFFF;  // never reached: the trampoline traps on a return
}

}  // namespace

DialogueEnd run_dialogue_over_fake() {
  error_code = 0;
  error_address = nullptr;
  error_frame = nullptr;
  exit_code = 0;
  io_result = 0;
  platform::mark_console_program();

  const ControlSettings saved = save_control();
  DialogueEnd end;
  end.exit_code = run_to_exit();
  end.x87_status = x87_status();
  restore_control(saved);
  return end;
}
