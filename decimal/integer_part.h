// int(x) and frac(x) of the decimal conversions, on 80-bit extended values.
#pragma once

#include "fpu/extended.h"

namespace integer_part_detail {

// 2^63: from here on every extended value is an integer.
constexpr Extended two_to_63 = Extended(0x1p63);
constexpr Extended zero = Extended(0);
constexpr Extended one = Extended(1);

// For 0 <= x < 2^63, x + 2^63 lies where the extended format holds whole
// numbers only: the sum is x rounded to a neighbouring integer, and taking
// 2^63 off again is exact. One is taken off when that integer lies above x.
// Whichever way the unit rounds, the result is the integer part; the
// control word is never switched (switching it to truncation and back costs
// more than the rest of a digit).
inline Extended int_part_of_magnitude(Extended x) {
  if (!(x < two_to_63) || x == zero) return x;
  Extended whole = (x + two_to_63) - two_to_63;
  if (whole > x) whole = whole - one;
  return whole;
}

}  // namespace integer_part_detail

// x truncated toward zero: an integral extended value, exact, with the sign
// of x (negative zero for -1 < x < 0).
inline Extended int_part(Extended x) {
  using namespace integer_part_detail;
  if (x < zero) return -int_part_of_magnitude(-x);
  return int_part_of_magnitude(x);
}

// x - int(x): exact, the difference holds only bits that x already has.
inline Extended frac_part(Extended x) { return x - int_part(x); }
