// A pending exception of the software unit, delivered as the processor
// delivers one of the x87 unit: the same translation, the same record and
// the same stop, named at the operation or delivery point that met it.
#include "calculator/run.h"
#include "fpu/exception_filter.h"
#include "fpu/soft/soft_unit.h"

namespace {

// The exception code of the unmasked flags, in the order the operating
// system tells a floating-point exception apart by.
std::uint32_t pending_exception_code() {
  const unsigned unmasked =
      soft_unit.status & ~soft_unit.control & all_exception_flags;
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

}  // namespace

// Kept out of line with a frame record of its own: its return address is
// the point of delivery, and its record links to the frame record of the
// code there, as a fault's would.
[[gnu::noinline]] void deliver_soft_exception() {
  const FaultTranslation translation =
      translate_exception(pending_exception_code());
  const auto address =
      reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
  // With all records in use the processor's handler would pass the fault
  // on to the system, which ends the process without a report: a trap
  // meets the same full table.
  if (!push_fault_record(address, translation)) __builtin_trap();
  stop_at_fault(caller_frame_record());
}
