#include "fpu/soft/soft_unit.h"

SoftUnit soft_unit = {all_masked_control, 0};

SoftExceptionHandler soft_exception_handler = nullptr;
