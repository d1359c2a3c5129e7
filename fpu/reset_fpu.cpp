// reset_fpu: the run's floating-point mode, set from scratch.
#include "fpu/extended.h"
#include "fpu/fpu.h"

void reset_fpu() {
  // 1. Reinitialise the unit. The initialisation does not wait: a pending exception is discarded,
  // never delivered, and the flags (and the x87 register stack) are
  // cleared.
  initialise_unit();

  // 2. The run's control word: which exceptions stop the run, the
  // precision and the rounding.
  load_control_word(default_x87_control);

  // 3. The same choices for SSE, where the processor has it.
  if (has_sse) load_sse_control(default_sse_control);
}
