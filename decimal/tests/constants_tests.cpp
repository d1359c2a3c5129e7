// Every constant of the conversions and of the tests has the x87's bits in
// every build, whatever long double is on the processor: the constants are
// built from bits or as exact quotients, and the tables are formed by the
// compiler with the build's own arithmetic.
#include <gtest/gtest.h>

#include <cstdio>

#include "decimal/tests/decimal_test_support.h"
#include "decimal/tests/recorded_constants.h"
#include "tests/support/decimal_constants.h"

namespace {

using recorded_constants::folded;

::testing::AssertionResult same_bits(const ExtendedBits& found,
                                     const ExtendedBits& x87) {
  if (found.sign == x87.sign && found.exponent == x87.exponent &&
      found.significand == x87.significand) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << std::hex << "bits " << found.sign << ' ' << found.exponent << ' '
         << found.significand << ", the x87's " << x87.sign << ' '
         << x87.exponent << ' ' << x87.significand;
}

TEST(Constants, TheConversionsConstantsAreTheX87s) {
  std::printf(
      "Each constant against the x87's bits, recorded as integers (checked "
      "against the x87 itself by X87Constants on x86).\n");
  for (const recorded_constants::Constant& c : recorded_constants::constants) {
    EXPECT_TRUE(same_bits(extended_bits(c.value), c.x87)) << c.name;
  }
}

TEST(Constants, TheTablesAreTheX87s) {
  std::uint64_t powers = 0;
  for (const Extended& power : powers_of_ten.value) {
    powers = folded(powers, extended_bits(power));
  }
  EXPECT_EQ(powers, recorded_constants::powers_of_ten_digest)
      << std::hex << powers;
  std::uint64_t halves = 0;
  for (const Extended& half : half_units.value) {
    halves = folded(halves, extended_bits(half));
  }
  EXPECT_EQ(halves, recorded_constants::half_units_digest)
      << std::hex << halves;
}

// The tests' decimal constants are their bits by construction; a constant
// expression finds each one.
TEST(Constants, TheTestsDecimalsAreTheirBits) {
  constexpr Extended tenth = decimal_constant("0.1");
  EXPECT_TRUE(same_bits(extended_bits(tenth), extended_bits(one_tenth)));
  for (const decimal_constants::DecimalConstant& c : decimal_constants::table) {
    EXPECT_TRUE(same_bits(extended_bits(decimal_constant(c.text)), c.bits))
        << c.text;
  }
}

}  // namespace
