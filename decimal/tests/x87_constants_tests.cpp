// The recorded bits of the constants are the x87's own (x86 only): the C
// library's conversion of each decimal into the x87's long double, and the
// tables multiplied and divided out on the unit, each operation rounded to
// 64 bits as the run's control word rounds.
#include <gtest/gtest.h>

#include <cstdlib>

#include "decimal/tests/recorded_constants.h"
#include "fpu/fpu.h"
#include "fpu/tests/x87_unit.h"
#include "tests/support/decimal_constants.h"

namespace {

using recorded_constants::folded;

ExtendedBits x87_nearest(const char* decimal) {
  return x87_unit::bits_of(std::strtold(decimal, nullptr));
}

bool same(const ExtendedBits& a, const ExtendedBits& b) {
  return a.sign == b.sign && a.exponent == b.exponent &&
         a.significand == b.significand;
}

TEST(X87Constants, RecordedBitsAreTheNearestToTheirDecimals) {
  for (const recorded_constants::Constant& c : recorded_constants::constants) {
    EXPECT_TRUE(same(x87_nearest(c.decimal), c.x87)) << c.name;
  }
  for (const decimal_constants::DecimalConstant& c : decimal_constants::table) {
    EXPECT_TRUE(same(x87_nearest(c.text), c.bits)) << c.text;
  }
}

TEST(X87Constants, RecordedDigestsAreTheUnitsTables) {
  const long double ten = 10;
  const long double one_half = 0.5;
  long double power = 1;
  std::uint64_t powers = 0;
  std::uint64_t halves = 0;
  for (std::int32_t n = 0; n <= largest_power_of_ten; ++n) {
    powers = folded(powers, x87_unit::bits_of(power));
    if (n <= largest_half_unit_power) {
      halves = folded(halves, x87_unit::bits_of(
                                  x87_unit::divide(one_half, power,
                                                   all_masked_control)
                                      .value));
    }
    power = x87_unit::multiply(power, ten, all_masked_control).value;
  }
  EXPECT_EQ(powers, recorded_constants::powers_of_ten_digest)
      << std::hex << powers;
  EXPECT_EQ(halves, recorded_constants::half_units_digest)
      << std::hex << halves;
}

}  // namespace
