#include "fpu/extended.h"
#include "fpu/fpu.h"

void reset_fpu() {
  // 1. The initialisation does not wait: a pending exception is discarded,
  // never delivered, and the flags (and the x87 register stack) are
  // cleared.
  initialise_unit();

  // 2.
  load_control_word(default_x87_control);

  // 3.
  if (has_sse) load_sse_control(default_sse_control);
}
