// The floating-point mode for runs that feed the dialogue arbitrary input
// over the scripted platform. The run's own mode unmasks the invalid,
// zero-divide and overflow exceptions and relies on the processor-exception
// handler to turn them into run-time errors; the fake platform diverts no
// fault, so there such an exception would end the test process. Linked into
// a test, this definition takes the place of the run's reset_fpu: every x87
// exception stays masked, an exception leaves its flag in the status word
// (the test reads it) and the value goes on as an infinity or a NaN.
// Precision and rounding are the run's: 64-bit significand, to nearest.
#include "fpu/extended.h"
#include "fpu/fpu.h"

void reset_fpu() {
  initialise_unit();
  load_control_word(all_masked_control);
}
