// The processor's part of the floating-point mode on a processor without
// x86's features: it has no SSE unit to probe or set, and its own
// floating-point unit is not used for arithmetic (the software unit
// computes), so its default mode, with every exception trap off, stays as
// it is.
#include "fpu/exception_filter.h"
#include "fpu/fpu.h"

bool has_sse = false;
bool sse_probe_active = false;

void detect_sse() { has_sse = false; }

void load_sse_control(std::uint32_t) {}

// No prefetch faults (PRFM, PLD, DCBT, PFD and RISC-V's hints never do).
bool is_prefetch_instruction(std::uintptr_t) { return false; }
