// The continuation of a processor fault: from the newest fault record to
// the run-time error stop.
#include "calculator/run.h"
#include "fpu/exception_filter.h"
#include "fpu/fpu.h"

// Kept out of line with a frame record of its own. The diversion makes it
// start as though called from the fault address
// (frame_model::enter_as_call), so its caller's frame is the interrupted
// routine's.
[[gnu::noinline]] void fault_continuation() {
  // The frame at the fault, as this routine's record links to it: the
  // innermost frame of the interrupted code.
  stop_at_fault(frame_model::caller_frame());
}

void stop_at_fault(Frame fault_frame) {
  // 1. Where the backtrace starts: the frame at the fault, unless the
  // interrupted code keeps no record of its own in the chain and named the
  // frame to report from (the conversion inside read_real).
  if (fault_report_frame != 0) fault_frame = fault_report_frame;

  // 2. Pop the newest fault record.
  if (fault_level > 0) --fault_level;
  const std::uintptr_t address = fault_addresses[fault_level];
  const std::uint8_t code = fault_codes[fault_level];

  // 3. Set the mode again where the record asks for it. This discards the
  // exception still pending in the unit, so that the report and the exit
  // path compute normally.
  if (fault_resets[fault_level]) reset_fpu();

  // 4. Stop the run at the recorded address.
  run_error(code, reinterpret_cast<const void*>(address), fault_frame);
}
