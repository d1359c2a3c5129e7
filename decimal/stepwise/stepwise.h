// The conversions in their step-by-step form: every step one operation on
// 80-bit extended values, in the order the algorithms give them, with no
// table and no shortcut. format_real and parse_real compute the same texts
// and values faster; these forms are the oracle their tests compare with.
#pragma once

#include <cstdint>

#include "decimal/format_real.h"
#include "decimal/parse_real.h"

int format_real_stepwise(Extended value, RealKind kind, std::int32_t width,
                         std::int32_t decimals, char (&text)[max_real_text]);

ParsedReal parse_real_stepwise(const char* text, std::int32_t length);
