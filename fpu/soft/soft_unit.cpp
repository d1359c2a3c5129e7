// The software unit's state (its control and status words) and the slot of
// the routine that delivers its pending exceptions.
#include "fpu/soft/soft_unit.h"

SoftUnit soft_unit = {all_masked_control, 0};

SoftExceptionHandler soft_exception_handler = unhandled_soft_exception;

void unhandled_soft_exception(std::uintptr_t) { __builtin_trap(); }

std::uintptr_t soft_delivery_address() {
  return reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
}
