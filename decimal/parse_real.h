// Decimal text to an 80-bit extended value.
#pragma once

#include <cstdint>

struct ParsedReal {
  long double value;
  // 0 when the whole text is a number; otherwise the 1-based position of the
  // first byte that does not fit (length + 1 when the text ends too early),
  // and the value is 0.
  std::int32_t error_position;
};

//   parse_real("-2.5", 4)  -> {-2.5, 0}
//   parse_real("12abc", 5) -> {0, 3}
//   parse_real("", 0)      -> {0, 1}
ParsedReal parse_real(const char* text, std::int32_t length);
