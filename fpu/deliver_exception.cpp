// Exceptions of the arithmetic met at an operation or a delivery point
// instead of raised as processor faults: the software unit's pending
// exceptions, and the x87 unit's flags under checked delivery. Each stops
// the run as the processor's fault would: the same translation, the same
// record and the same stop, named at the operation or delivery point that
// met it.
#include "calculator/run.h"
#include "fpu/exception_filter.h"
#include "fpu/extended.h"
#include "fpu/soft/soft_unit.h"

namespace {

// The exception code of the unmasked flags, in the order the operating
// system tells a floating-point exception apart by.
std::uint32_t float_exception_code(std::uint16_t unmasked) {
  if ((unmasked & invalid_flag) != 0) {
    return platform::status_float_invalid_operation;
  }
  if ((unmasked & zero_divide_flag) != 0) {
    return platform::status_float_divide_by_zero;
  }
  if ((unmasked & overflow_flag) != 0) return platform::status_float_overflow;
  if ((unmasked & denormal_flag) != 0) {
    return platform::status_float_denormal_operand;
  }
  if ((unmasked & underflow_flag) != 0) return platform::status_float_underflow;
  if ((unmasked & precision_flag) != 0) {
    return platform::status_float_inexact_result;
  }
  return platform::status_float_multiple_traps;
}

std::uint16_t unmasked_flags(std::uint16_t status, std::uint16_t control) {
  return static_cast<std::uint16_t>(status & ~control & all_exception_flags);
}

// Records the exception met at `address` and stops the run there, with the
// backtrace from `frame`.
[[noreturn]] void stop_at_delivery(std::uint16_t unmasked,
                                   std::uintptr_t address, Frame frame) {
  const FaultTranslation translation =
      translate_exception(float_exception_code(unmasked));
  // With all records in use the processor's handler would pass the fault
  // on to the system, which ends the process without a report: a trap
  // meets the same full table.
  if (!push_fault_record(address, translation)) __builtin_trap();
  stop_at_fault(frame);
}

}  // namespace

// Kept out of line with a frame record of its own: its caller is the code
// of the delivery, whose frame the backtrace starts from, as a fault's
// would.
[[gnu::noinline]] void deliver_soft_exception(std::uintptr_t address) {
  stop_at_delivery(unmasked_flags(soft_unit.status, soft_unit.control),
                   address, frame_model::caller_frame());
}

// Kept out of line for the same frame record; the address is the wait's
// own, where the fault would have been delivered.
[[gnu::noinline]] void check_pending_exception(std::uintptr_t wait_address) {
  const std::uint16_t unmasked =
      unmasked_flags(exception_flags(), control_word());
  if (unmasked == 0) return;
  stop_at_delivery(unmasked, wait_address, frame_model::caller_frame());
}
