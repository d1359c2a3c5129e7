// Helpers shared by the decimal conversion tests.
#pragma once

#include <string>

#include "decimal/format_real.h"
#include "decimal/parse_real.h"

inline std::string format(long double value, RealKind kind,
                          std::int32_t width, std::int32_t decimals) {
  char text[max_real_text];
  const int length = format_real(value, kind, width, decimals, text);
  return std::string(text, static_cast<std::size_t>(length));
}

inline ParsedReal parse(const std::string& text) {
  return parse_real(text.data(), static_cast<std::int32_t>(text.size()));
}
