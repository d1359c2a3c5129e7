// Decimal text to an 80-bit extended value.
#pragma once

#include <cstdint>

#include "fpu/extended.h"

struct ParsedReal {
  Extended value;
  // 0 when the whole text is a number; otherwise the 1-based position of the
  // first byte that does not fit (length + 1 when the text ends too early),
  // and the value is 0.
  std::int32_t error_position;
};

// Accepts optional tabs and blanks, an optional sign, digits with at most
// one point (at least one digit), and an optional exponent: 'E' or 'e', an
// optional sign and digits. The value is the integer of all mantissa digits
// times or divided by a power of ten formed by repeated multiplication. A
// power or product beyond the extended range overflows in the unit itself
// (an infinity while overflow is masked); an exponent above 999999999
// counts as 999999999.
//   parse_real("-2.5", 4)  -> {-2.5, 0}
//   parse_real("12abc", 5) -> {0, 3}
//   parse_real("", 0)      -> {0, 1}
ParsedReal parse_real(const char* text, std::int32_t length);
