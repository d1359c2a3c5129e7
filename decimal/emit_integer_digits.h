// The digits of the integer part of a magnitude, for format_real.
#pragma once

#include <cstdint>

#include "decimal/work_text.h"

// Writes the leading digits of d (d >= 0, left unchanged) into `work`, at
// most work.digits_left of them and at most 17 from a long integer part,
// and sets work.decimal_exponent to the power of ten of the first. Writes
// nothing when d is not above 1 - epsilon. When the integer part
// has more digits than were written, it is rounded by its next digit alone
// and digits_left becomes -1, so that no fraction digits follow.
void emit_integer_digits(Extended d, Extended epsilon, WorkText& work);
