// One whole run of the calculator over the scripted platform.
//
//   fake_platform::reset();
//   fake_platform::add_input(0, "7\r\n2\r\n/\r\n\r\n");
//   run_dialogue_over_fake().exit_code;   // 0
//   fake_platform::written(1);  // "vvedit chuslo a=vvedit ... 3.500\r\n"
#pragma once

#include <cstdint>
#include <string>

#include "fpu/exception_flags.h"
#include "platform/platform.h"

// The handles the scripted platform gives the standard streams.
constexpr platform::Handle input_handle = 0;
constexpr platform::Handle output_handle = 1;

// The dialogue's prompts, as the expectations of whole runs spell them.
const std::string prompt_a = "vvedit chuslo a=";
const std::string prompt_b = "vvedit chuslo b=";
const std::string prompt_operation = "vvedit operaciyu";

struct DialogueEnd {
  std::uint32_t exit_code;
  // The unit's exception flags as the run left them: which exceptions the
  // run's arithmetic and conversions raised (stopping_exception_flags, in
  // fpu/exception_flags.h, are those the run's own mode stops at).
  std::uint16_t exception_flags;
};

// Starts the dialogue as the process entry does, as the outermost routine,
// so that every report ends its backtrace at run_dialogue as in the program,
// and returns how the process ended. The processor-exception handler is not
// installed: the fake platform diverts no processor fault. The run state is
// set back to its start first; the caller scripts the fake platform. The
// caller's floating-point control settings are restored afterwards.
DialogueEnd run_dialogue_over_fake();
