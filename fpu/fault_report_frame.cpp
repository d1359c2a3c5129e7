// The frame from which a fault of code without a frame record is reported.
// Apart from the handler, so that the routines that set it (the number
// reader) do not bring the handler with them.
#include "fpu/exception_filter.h"

Frame fault_report_frame = 0;
