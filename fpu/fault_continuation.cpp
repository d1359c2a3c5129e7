#include "calculator/run.h"
#include "fpu/exception_filter.h"
#include "fpu/fpu.h"

// Kept out of line with a frame record of its own. The diversion makes it
// start as though called from the fault address, so its record holds the
// fault address as return address and links to the frame record that was
// current at the fault.
[[gnu::noinline]] void fault_continuation() {
  // 1. The frame register at the fault, as this routine's record keeps it.
  stop_at_fault(caller_frame_record());
}

void stop_at_fault(const FrameRecord* fault_frame) {
  // 1. Unless the interrupted code keeps no record of its own in the chain.
  if (fault_report_frame != nullptr) fault_frame = fault_report_frame;

  // 2. and 3.
  if (fault_level > 0) --fault_level;
  const std::uintptr_t address = fault_addresses[fault_level];
  const std::uint8_t code = fault_codes[fault_level];

  // 4. Discards the exception still pending in the unit, so that the
  // report and the exit path compute normally.
  if (fault_resets[fault_level]) reset_fpu();

  // 5.
  run_error(code, reinterpret_cast<const void*>(address), fault_frame);
}
