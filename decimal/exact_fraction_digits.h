// The fraction digits of format_real from an exact 128-bit fraction, where
// that gives the digits of the rounded products.
#pragma once

#include <cstdint>

#include "decimal/integer_digits.h"
#include "decimal/integer_extended.h"
#include "decimal/work_text.h"

namespace exact_fraction_detail {

// // Each rounded product d(i) differs from the exact product e(i) of the same
// steps without rounding by less than 2^-61 * (1 + 10 + ... + 10^(i-1)),
// as long as every earlier digit was the same: a product below ten is
// rounded by at most 2^-61, and the error of the fraction before it is
// multiplied by ten. So where every exact product lies farther than that
// from a whole number, the rounded products have the same integer parts,
// and the digits are those of the exact products, which a 128-bit fraction
// gives without any rounding.

// Digits the exact form computes; more leave too little margin.
constexpr std::int32_t exact_digit_limit = 15;

// The bound above for each digit, in units of 2^-64 and raised past the
// next unit: for digit i (from 1), 2^67 * (10^i - 1) / 9 units of 2^-128,
// which is 8 * (10^i - 1) / 9 units of 2^-64, plus one.
struct Margins {
  std::uint64_t high[exact_digit_limit + 1];
};

constexpr Margins make_margins() {
  Margins margins{};
  std::uint64_t ones = 0;  // (10^i - 1) / 9
  for (std::int32_t i = 1; i <= exact_digit_limit; ++i) {
    ones = ones * 10 + 1;
    margins.high[i] = ones * 8 + 1;
  }
  return margins;
}

inline constexpr Margins margins = make_margins();

// For all `count` digits at once: the fraction left after the last digit,
// in units of 2^-64, must keep this margin from 0 and from 1. The fraction
// after digit i is (the last count - i digits + that last fraction) /
// 10^(count - i), so it keeps margin i (and one unit more) whenever the
// last fraction keeps 10^(count - i) times that: the largest of these over
// i is the margin here.
struct JointMargins {
  std::uint64_t high[exact_digit_limit + 1];
};

constexpr JointMargins make_joint_margins() {
  JointMargins joint{};
  for (std::int32_t count = 1; count <= exact_digit_limit; ++count) {
    std::uint64_t scale = 1;  // 10^(count - i)
    for (std::int32_t i = count; i >= 1; --i) {
      const std::uint64_t needed = scale * (margins.high[i] + 1);
      if (needed > joint.high[count]) joint.high[count] = needed;
      scale *= 10;
    }
  }
  return joint;
}

inline constexpr JointMargins joint_margins = make_joint_margins();

// A fraction of 128 bits: high * 2^-64 + low * 2^-128.
struct Fraction {
  std::uint64_t high;
  std::uint64_t low;
};

// Multiplies the fraction by ten; returns the integer part that leaves it.
inline int times_ten(Fraction& f) {
  using integer_extended_detail::multiply_wide;
  const auto low = multiply_wide(f.low, 10);
  const auto high = multiply_wide(f.high, 10);
  f.low = low.low;
  f.high = high.low + low.high;
  return static_cast<int>(high.high + (f.high < low.high ? 1 : 0));
}

// The fraction times 10^count (below 2^64): returns the integer part, the
// `count` digits at once, and leaves the fraction.
inline std::uint64_t times_power_of_ten(Fraction& f, std::uint64_t power) {
  using integer_extended_detail::multiply_wide;
  const auto low = multiply_wide(f.low, power);
  const auto high = multiply_wide(f.high, power);
  f.low = low.low;
  f.high = high.low + low.high;
  return high.high + (f.high < low.high ? 1 : 0);
}

}  // namespace exact_fraction_detail

// The `count` fraction digits of d (canonical, in [0, 1)), as the steps
// d := frac(d) * ten, digit int(d) give them, read as one decimal number
// (leading zeros included) into `digits`. Returns true when every exact
// product keeps its margin; returns false, with `digits` undefined,
// otherwise.
inline bool exact_fraction_digits(IntegerExtended d, std::int32_t count,
                                  std::uint64_t& digits) {
  using namespace exact_fraction_detail;
  using integer_digits_detail::powers_of_ten_u64;
  if (count > exact_digit_limit) return false;
  digits = 0;
  // Every product of zero is exactly zero.
  if (d.significand == 0) return true;
  // d = significand * 2^(e - 63) with -64 <= e <= -1 fits 128 bits.
  if (d.exponent < -64 || d.exponent > -1) return false;
  const int shift = d.exponent + 65;  // 1 to 64
  // Two shifts for the low half, so that 64 places are no special case.
  Fraction f{d.significand >> (64 - shift),
             (d.significand << (shift - 1)) << 1};
  // All digits in one product, when the last fraction keeps the joint
  // margin; otherwise digit by digit, each with its own.
  Fraction joint = f;
  digits = times_power_of_ten(joint, powers_of_ten_u64[count]);
  const std::uint64_t margin = joint_margins.high[count];
  if (joint.high >= margin && ~joint.high >= margin) return true;
  digits = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    digits = digits * 10 + static_cast<std::uint64_t>(times_ten(f));
    const std::uint64_t margin_i = margins.high[i + 1];
    if (f.high < margin_i || ~f.high < margin_i) return false;
  }
  return true;
}

// The same digits written into `work`; false, having written nothing,
// where exact_fraction_digits fails.
inline bool emit_exact_fraction_digits(IntegerExtended d, std::int32_t count,
                                       WorkText& work) {
  std::uint64_t digits;
  if (work.length > max_work_text - count ||
      !exact_fraction_digits(d, count, digits)) {
    return false;
  }
  integer_digits_detail::write_decimal_digits(digits, count,
                                              work.chars + work.length);
  work.length += count;
  return true;
}
