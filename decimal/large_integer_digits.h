// The integer digits of format_real for large magnitudes, from one product
// instead of the long run of quotients by ten. It takes any q from 2^63 on;
// emit_integer_digits calls it from 2^116 on (every exponent-form result
// of the calculator, 10^36 and more, among them).
#pragma once

#include <cstdint>

#include "decimal/integer_extended.h"
#include "decimal/work_text.h"

// For q at or above 2^63: writes into `work` (just started) what steps 1 to
// 5 of emit_integer_digits write, and returns true, where the estimate of
// the quotients below proves those digits; returns false, having changed
// nothing, where it does not (a quotient near a rounding boundary, first
// digits 99), and the quotients are then divided one by one.
//   q = 1.5 x 10^40 (nearest extended), 15 digits to write
//       -> " 0150000000000000", decimal_exponent 40, digits_left -1
//   q = 10^40: false (its quotient lies next to 10^18, where the count of
//       digits changes)
bool emit_large_integer_digits(IntegerExtended q, WorkText& work);

// The estimate it starts from, apart for the tests: for q from 2^63 on, the
// integer part of the n-th quotient of q by ten lies within `bound` of
// `x`, and x lies in [10^17, 2^62]. False where no such estimate is made.
struct QuotientEstimate {
  std::int32_t n;
  std::uint64_t x;
  std::uint64_t bound;
};
bool estimate_quotient(IntegerExtended q, QuotientEstimate& estimate);
