// How an integer division by zero ends on 32-bit ARM: it gives 0 and the
// run goes on, as on 64-bit ARM and as the divide instructions (SDIV, UDIV)
// of the 32-bit processors that have them give it. The baseline processor
// has none: the compiler divides with the run-time library's helpers, which
// call these two on a zero divisor and return what they return. The
// library's own versions raise SIGFPE, which reaches the fault handler as a
// signal sent by the process (no fault address, no frame) and would end the
// run the system's way without a report. These replace them (the run-time
// ABI provides for it).
extern "C" int __aeabi_idiv0(int) { return 0; }
extern "C" long long __aeabi_ldiv0(long long) { return 0; }
