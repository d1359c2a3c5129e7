// The software unit's state (its control and status words) and the slot of
// the routine that delivers its pending exceptions.
#include "fpu/soft/soft_unit.h"

SoftUnit soft_unit = {all_masked_control, 0};

SoftExceptionHandler soft_exception_handler = nullptr;
