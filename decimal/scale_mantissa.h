// Steps 6 to 9 of parse_real: the mantissa with the number's sign, times or
// divided by its net power of ten, the power taken from the tables. Inline
// in both callers, so that the values stay in the unit's registers.
#pragma once

#include <cstdint>

#include "decimal/powers_of_ten.h"
#include "fpu/extended.h"

namespace scale_mantissa_detail {

// A larger scale is applied in two pieces, this power first.
constexpr std::int64_t first_power_step = 4930;

// One multiplied by ten `count` times, one rounding per multiplication:
// the table holds every power inside the extended range. Beyond it the
// multiplication after the largest one overflows in the unit itself (an
// infinity while overflow is masked), as the step-by-step multiplications
// do at that step; further steps cannot change an infinity.
inline Extended power_of_ten(std::int64_t count) {
  // Up to 10^22 every product is exact and the power is a double, which the
  // unit loads faster than an extended value.
  if (count <= largest_double_power_of_ten) {
    return Extended(double_powers_of_ten[count]);
  }
  if (count <= largest_power_of_ten) return powers_of_ten.value[count];
  // The overflow is delivered here, where the power is formed. Left pending,
  // it would meet the scaling, where a zero mantissa times the infinity is
  // an invalid operation as well: a unit that delivers only at the next wait
  // would then report both, and the run would not stop with the overflow.
  constexpr Extended ten = Extended(10);
  return deliver_pending_exception(powers_of_ten.value[largest_power_of_ten] *
                                   ten);
}

inline Extended scale(Extended value, Extended power, bool divide) {
  return divide ? value / power : value * power;
}

}  // namespace scale_mantissa_detail

// Exponent digits are accumulated up to this value and no further: a longer
// exponent behaves like the largest nine-digit one, whose power of ten lies
// far beyond the extended range, so the conversion overflows as for any
// too large exponent and the accumulator never leaves the 32-bit range.
constexpr std::int32_t largest_exponent = 999999999;

// The net power is exponent - fraction_digits, or -(exponent +
// fraction_digits) for a negative exponent; a negative power divides. A
// power or product beyond the extended range overflows in the unit itself
// (an infinity while overflow is masked), and the overflow is delivered
// here, inside the conversion.
//   scale_mantissa(15, false, true, 3, 1) -> 15 / 10^4
[[gnu::always_inline]] inline Extended scale_mantissa(
    Extended mantissa, bool negative, bool negative_exponent,
    std::int64_t exponent, std::int64_t fraction_digits) {
  using namespace scale_mantissa_detail;
  // 6. Net power of ten, and whether it multiplies or divides.
  std::int64_t n = 0;
  bool divide = false;
  if (!negative_exponent) {
    n = exponent - fraction_digits;
    if (n < 0) {
      n = -n;
      divide = true;
    }
  } else {
    n = exponent + fraction_digits;
    divide = true;
  }

  // 7. The sign: "-0" gives negative zero.
  Extended value = negative ? -mantissa : mantissa;

  // 8. A large scale in two pieces, so that a result inside the range is
  //    reached although its power of ten is not (1e-4940 is 1 / 10^4930
  //    / 10^10). The first piece overflows for a large mantissa (1000e4931):
  //    the wait delivers that here, not at whichever instruction of the
  //    second piece comes next.
  if (n > first_power_step) {
    value = deliver_pending_exception(
        scale(value, power_of_ten(first_power_step), divide));
    n = n - first_power_step;
  }

  // 9. The rest of the scale. The power overflows here when n is 4933 or
  //    more, and the product when the value leaves the range; the wait
  //    delivers an overflow of the scaling here, inside the conversion, and
  //    not in the caller. (A finite value times or divided by 10^0 is
  //    itself, with no exception.)
  if (n != 0) {
    value = deliver_pending_exception(scale(value, power_of_ten(n), divide));
  }
  return value;
}
