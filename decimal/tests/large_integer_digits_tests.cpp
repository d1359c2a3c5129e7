// Integer digits of magnitudes from 2^63 on, proven from one estimated
// quotient: format_real against its step-by-step form on values whose
// quotient lies a few units from where the last written digit rounds, where
// a bound too small would write the wrong digits, at exponents across the
// whole range and for every digit count.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "decimal/large_integer_digits.h"
#include "decimal/quotient_chain.h"
#include "decimal/tests/decimal_test_support.h"

namespace {

std::mt19937_64& random_bits() {
  static std::mt19937_64 generator(20241217);
  return generator;
}

// X * 10^n for an integer X of 18 or 19 digits a few units from a multiple
// of 10^`boundary_digits` plus half of it: with 15 digits written, 16 when
// the rounding carries, the quotient that gives the digits lies within a
// few tens of X, and the rounding of X's first digits turns near there.
Extended near_rounding_boundary(int length, int boundary_digits,
                                std::int64_t offset, int n) {
  std::uint64_t unit = 1;
  for (int i = 0; i < boundary_digits; ++i) unit *= 10;
  std::uint64_t first = 1;
  for (int i = 1; i < length; ++i) first *= 10;
  const std::uint64_t x =
      (first + random_bits()() % (first / 2)) / unit * unit + unit / 2 +
      static_cast<std::uint64_t>(offset);
  return parse(std::to_string(x) + "e" + std::to_string(n)).value;
}

TEST(LargeIntegerDigits, NearWhereTheLastDigitRounds) {
  const int exponents[] = {17, 18, 30, 100, 307, 600, 1000, 2000, 4000, 4912};
  for (const int n : exponents) {
    for (std::int64_t offset = -64; offset <= 64; offset += 3) {
      for (const int length : {18, 19}) {
        // The 16th digit for 15 digits; the 18th for the 17 of extended.
        const Extended double_case =
            near_rounding_boundary(length, length - 15, offset, n);
        format(double_case, RealKind::double_, 6, 3);
        format(-double_case, RealKind::double_, default_real_width, -1);
        const Extended extended_case =
            near_rounding_boundary(length, length - 17, offset, n);
        format(extended_case, RealKind::extended, 6, 3);
        // Exponent forms of few digits: the width sets the count.
        format(double_case, RealKind::double_, 10, -1);
      }
    }
  }
}

// The first digits 99 (a last quotient just below one may count), the
// quotient next to 10^17 and 10^18 (where the estimate's range ends and the
// digit count changes), 2^116 (where the estimate starts) and the largest
// value.
TEST(LargeIntegerDigits, EdgesOfTheEstimate) {
  const char* tokens[] = {
      "9999999999999999999e40",   "99999999999999995e40",
      "99999999999999994999e40",  "1e35",
      "1.00000000000000005e35",   "100000000000000000e30",
      "99999999999999999e30",     "1000000000000000000e30",
      "999999999999999999e30",    "83076749736557242056487941267521536",
      "1.18973149535723176e4932",
  };
  for (const char* token : tokens) {
    const Extended value = parse(token).value;
    const ExtendedBits bits = extended_bits(value);
    for (std::int64_t k = -3; k <= 3; ++k) {
      const Extended near = extended_from_bits(
          {false, bits.exponent,
           bits.significand + static_cast<std::uint64_t>(k)});
      for (const int kind : {1, 2, 0}) {
        format(near, static_cast<RealKind>(kind), 6, 3);
        format(near, static_cast<RealKind>(kind), 0, -1);
      }
    }
  }
  format(largest_finite(), RealKind::double_, 6, 3);
}

// The quotient the estimate stands for, by the divisions themselves (the
// integer quotient steps, which the agreement tests hold to the unit's),
// lies within the bound, over the whole range of exponents.
TEST(LargeIntegerDigits, QuotientLiesWithinTheBound) {
  for (int i = 0; i < 4000; ++i) {
    const IntegerExtended q{
        random_bits()() | extended_integer_bit,
        63 + static_cast<std::int32_t>(random_bits()() % (16383 - 63))};
    QuotientEstimate e;
    if (!estimate_quotient(q, e)) continue;
    IntegerExtended quotient = q;
    std::int32_t left = e.n;
    for (; left >= quotients_at_once; left -= quotients_at_once) {
      quotient = divide_by_ten_steps(quotient);
    }
    for (; left > 0; --left) quotient = divide_by_ten(quotient);
    ASSERT_LT(quotient.exponent, 63);
    const std::uint64_t integer =
        quotient.significand >> (63 - quotient.exponent);
    const std::uint64_t deviation =
        integer > e.x ? integer - e.x : e.x - integer;
    ASSERT_LE(deviation, e.bound)
        << std::hex << q.significand << std::dec << ' ' << q.exponent;
  }
}

// The estimate decides most values of the calculator's exponent form, so
// that the comparisons above and in the agreement tests reach it.
TEST(LargeIntegerDigits, DecidesMostValues) {
  int proven = 0;
  const int count = 2000;
  for (int i = 0; i < count; ++i) {
    const IntegerExtended q{
        random_bits()() | extended_integer_bit,
        120 + static_cast<std::int32_t>(random_bits()() % 2000)};
    WorkText work;
    start_work_text(work, 15);
    proven += emit_large_integer_digits(q, work) ? 1 : 0;
  }
  EXPECT_GT(proven, count * 9 / 10);
}

}  // namespace
