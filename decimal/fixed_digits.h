// Steps 6 to 10 of format_real for the common fixed form, on integers.
#pragma once

#include <cstdint>

#include "decimal/integer_extended.h"
#include "decimal/powers_of_ten.h"
#include "decimal/real_kind.h"
#include "decimal/work_text.h"
#include "fpu/extended.h"

// The constants of a kind that steps 6 to 10 compare and multiply with, as
// the unit computes them: epsilon, 1 - epsilon and one tenth - epsilon,
// each difference rounded once.
struct IntegerKindConstants {
  IntegerExtended epsilon;
  IntegerExtended one_minus_epsilon;
  IntegerExtended one_tenth_minus_epsilon;
};

// Indexed like real_kind_table; the tests compare every entry with the
// unit's own arithmetic on that table.
extern const IntegerKindConstants integer_kind_table[6];

// half_units as integers: value[n] is one half divided by 10^n, rounded
// once. The tests compare every entry with half_units.
struct IntegerHalfUnitTable {
  IntegerExtended value[largest_half_unit_power + 1];
};
extern const IntegerHalfUnitTable integer_half_units;

// The same entry real_kind_constants takes.
inline const IntegerKindConstants& integer_kind_constants(RealKind kind) {
  const auto index = static_cast<std::uint8_t>(kind);
  return integer_kind_table[index < 6 ? index
                                      : static_cast<std::uint8_t>(
                                            RealKind::double_)];
}

// For a canonical finite value below 2^63 with decimals >= 0: generates the
// digits into `work` (just started) exactly as steps 6 to 10 do and returns
// true. Returns false, having changed nothing, for any other value, and
// where only the quotient divisions can tell how many integer digits there
// are (a last quotient just below 1).
bool generate_fixed_digits(ExtendedBits bits, RealKind kind,
                           std::int32_t decimals, WorkText& work);

namespace fixed_form_steps {

constexpr IntegerExtended one{std::uint64_t{1} << 63, 0};
constexpr IntegerExtended ten{std::uint64_t{0xA} << 60, 3};

// fraction * 2^-64 as a normalised value (zero for 0).
inline IntegerExtended from_fraction(std::uint64_t fraction) {
  if (fraction == 0) return {0, 0};
  const int zeros = __builtin_clzll(fraction);
  return {fraction << zeros, -1 - zeros};
}

// Step 9 for a fraction d (non-zero, below one) that stands before any
// digit: d := d * ten while d < one tenth - epsilon. Returns the
// number of multiplications, the leading zeros of the fraction.
inline std::int32_t skip_leading_zeros(IntegerExtended& d,
                                       const IntegerKindConstants& k) {
  std::int32_t zeros = 0;
  while (d < k.one_tenth_minus_epsilon) {
    d = multiply(d, ten);
    ++zeros;
  }
  return zeros;
}

// Steps 10.1 to 10.4 for d below one and `count` fraction digits: d lifted
// by epsilon (unless the kind is single) and rounded half-up at
// the last of those digits. Returns true when the rounding reached the
// units, and leaves d - 1 in d then.
inline bool round_fraction(IntegerExtended& d, std::int32_t count,
                           RealKind kind, const IntegerKindConstants& k) {
  constexpr Extended one_half = Extended(0.5);
  const IntegerExtended half =
      count <= largest_half_unit_power
          ? integer_half_units.value[count]
          : integer_extended(one_half / powers_of_ten.value[count]);
  // The lift is far below d, and d is at least half when it is added.
  if (kind != RealKind::single && d.significand != 0) {
    d = add_to_larger(d, multiply(d, k.epsilon));
  }
  if (!(d < half)) d = add_to_larger(d, half);
  if (d < one) return false;
  d = from_fraction(d.significand << 1);  // d - 1, exact
  return true;
}

}  // namespace fixed_form_steps
