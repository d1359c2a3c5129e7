// Layout of the digits format_real generated: sign, point, exponent and the
// blanks in front. Digit generation knows nothing of these.
#pragma once

#include <cstdint>

#include "decimal/text_builder.h"

// The rounded digits and where they stand.
struct RealDigits {
  bool negative;               // sign bit set, negative zero included
  const char* digits;          // the first is the most significant
  int count;
  std::int32_t exponent;       // power of ten of the first digit
};

// "-" for a set sign bit, the integer part (digits, then '0' to the units
// place), '.' and exactly `decimals` decimals; no point when decimals is 0.
//   {false, "35", 2, 0}, 3       -> "3.500"
//   {true, "", 0, -4}, 3         -> "-0.000"
void lay_out_fixed(const RealDigits& value, std::int32_t decimals,
                   TextBuilder& out);

// Sign place ('-' or blank), first digit, '.', the other digits, 'E', the
// exponent sign and the exponent filled to exponent_length - 2 digits.
//   {false, "12", 2, 2}, 5       -> " 1.2E+002"
void lay_out_exponent(const RealDigits& value, std::int32_t exponent_length,
                      TextBuilder& out);

// Puts blanks in front of the text until it is `width` long; a text that
// long or longer is left as it is. Returns the new length.
int pad_to_width(TextBuilder& out, std::int32_t width);
