// An 80-bit extended value to decimal text.
#pragma once

#include <cstdint>

#include "decimal/real_kind.h"

// Longest text format_real writes.
constexpr int max_real_text = 255;

// Width that stands for the kind's own maximum length.
constexpr std::int32_t default_real_width = -32767;

// Writes the text of `value` into `text` and returns its length (at most
// max_real_text). Decimals >= 0 ask for the fixed form with that many
// decimals, lowered to the kind's significant digits; a value whose first
// digit, after rounding, stands at 10^36 or higher, and decimals < 0, give
// the exponent form. The width is a minimum: blanks are put in front up to
// it. A width above max_real_text fills to max_real_text, so the text never
// outgrows the buffer. Any bit pattern is accepted: infinities give "+Inf"
// and "-Inf", NaNs "Nan".
//   format_real(Extended(3.5), RealKind::double_, 6, 3, text)
//       -> " 3.500"
//   format_real(Extended(1e40), RealKind::double_, 6, 3, text)
//       -> " 1.00000000000000E+040"
//   format_real(Extended(123456) / Extended(1000), RealKind::double_,
//               default_real_width, -1, text)
//       -> " 1.23456000000000E+002"
int format_real(Extended value, RealKind kind, std::int32_t width,
                std::int32_t decimals, char (&text)[max_real_text]);
