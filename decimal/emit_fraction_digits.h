// The fraction digits of format_real: count times d := frac(d) * ten (the
// product rounded), appending int(d) each time.
#pragma once

#include <cstdint>

#include "decimal/integer_extended.h"
#include "decimal/work_text.h"

// d in [0, 1). A digit of ten (a product rounded up to ten) is written as
// '0' and carried into the digit before it.
void emit_fraction_digits(Extended d, std::int32_t count, WorkText& work);

// The same for a canonical d held as integers.
void emit_fraction_digits(IntegerExtended d, std::int32_t count,
                          WorkText& work);
