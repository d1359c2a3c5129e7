// Where the shifts of a chain of rounded steps on a significand change,
// for the tables that take four steps at once (quotient_chain.cpp,
// long_mantissa.cpp). As the significand grows through [2^63, 2^64), the
// value after i steps grows through less than a factor of two (doubling
// the significand doubles every step's value, and rounding is monotone),
// so it passes at most one power of two: the sum of the first i shifts
// changes at most once, at a threshold of its own.
#pragma once

#include <cstdint>

// The smallest significand whose first `steps` shifts add up to their sum
// at the top of the range; shift_sum(m, steps) gives that sum for m, and
// it changes once over the range, so a bisection finds the place.
template <typename ShiftSum>
constexpr std::uint64_t shift_threshold(ShiftSum shift_sum, int steps) {
  const int top_sum = shift_sum(~std::uint64_t{0}, steps);
  std::uint64_t low = std::uint64_t{1} << 63;  // the sum not yet reached
  std::uint64_t high = ~std::uint64_t{0};      // the sum reached
  if (shift_sum(low, steps) == top_sum) return low;
  while (high - low > 1) {
    const std::uint64_t middle = low + (high - low) / 2;
    if (shift_sum(middle, steps) == top_sum) {
      high = middle;
    } else {
      low = middle;
    }
  }
  return high;
}

// The thresholds of the first 1 to `count` steps, ascending: a significand
// that has reached k of them has the same shifts as every other that has.
template <typename ShiftSum, int count>
constexpr void shift_thresholds(ShiftSum shift_sum,
                                std::uint64_t (&thresholds)[count]) {
  for (int i = 0; i < count; ++i) {
    thresholds[i] = shift_threshold(shift_sum, i + 1);
  }
  for (int i = 1; i < count; ++i) {  // insertion sort
    for (int j = i; j > 0 && thresholds[j - 1] > thresholds[j]; --j) {
      const std::uint64_t t = thresholds[j];
      thresholds[j] = thresholds[j - 1];
      thresholds[j - 1] = t;
    }
  }
}
