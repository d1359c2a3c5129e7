// The usual fixed-form texts of format_real, computed on integers from the
// value's bits and written in one pass.
#pragma once

#include <cstdint>

#include "decimal/real_kind.h"
#include "decimal/text_builder.h"
#include "fpu/extended.h"

// For a canonical finite value below 2^50 whose integer digits and
// `decimals` (0 to 15, already lowered to the kind's significant digits)
// fit the kind's significant digits: writes the text of steps 5 to 13 of
// format_real into `out` (empty) and returns true. Returns false, having
// written nothing, for any other value, and wherever the integers do not
// prove the digits of the steps.
//   3.25, double, width 6, decimals 3       -> " 3.250"
//   -0.0004, double, width 6, decimals 3    -> "-0.000"
bool write_short_fixed_text(ExtendedBits bits, RealKind kind,
                            std::int32_t width, std::int32_t decimals,
                            TextBuilder& out);
