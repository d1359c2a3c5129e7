// The processor's part of the floating-point mode on 32-bit ARM, and how an
// integer division by zero ends there. It has no SSE unit, and its own
// floating-point unit is not used for the extended arithmetic (the software
// unit computes): its default mode, with every exception trap off, stays as
// it is.
#include "fpu/exception_filter.h"
#include "fpu/fpu.h"

bool has_sse = false;
bool sse_probe_active = false;

void detect_sse() { has_sse = false; }

void load_sse_control(std::uint32_t) {}

// A preload (PLD) never faults on this processor.
bool is_prefetch_instruction(std::uintptr_t) { return false; }

// An integer division by zero gives 0 and the run goes on, as on 64-bit ARM
// and as the divide instructions (SDIV, UDIV) of the 32-bit processors that
// have them give it. The baseline processor has none: the compiler divides
// with the run-time library's helpers, which call these two on a zero
// divisor and return what they return. The library's own versions raise
// SIGFPE, which reaches the fault handler as a signal sent by the process
// (no fault address, no frame) and would end the run the system's way
// without a report. These replace them (the run-time ABI provides for it).
extern "C" int __aeabi_idiv0(int) { return 0; }
extern "C" long long __aeabi_ldiv0(long long) { return 0; }
