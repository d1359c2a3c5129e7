// The integer form of extended values against the unit: the products and
// sums format_real computes on integers, the kind constants it keeps as
// integers, and the 128-bit product of the targets without a 128-bit type.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "decimal/fixed_digits.h"
#include "decimal/integer_extended.h"
#include "decimal/tests/decimal_test_support.h"

namespace {

std::mt19937_64& random_bits() {
  static std::mt19937_64 generator(20240613);
  return generator;
}

// A significand: random, or one with few bits set (sums and products of
// those land exactly on ties and carries).
std::uint64_t random_significand() {
  auto& random = random_bits();
  switch (random() % 4) {
    case 0: return extended_integer_bit | (random() % 4);
    case 1: return ~std::uint64_t{0} - random() % 4;
    case 2: return extended_integer_bit | (std::uint64_t{1} << (random() % 63));
    default: return random() | extended_integer_bit;
  }
}

TEST(IntegerExtended, ProductsAndSumsRoundAsTheUnit) {
  auto& random = random_bits();
  for (int i = 0; i < 150000; ++i) {
    const IntegerExtended a{random_significand(),
                            static_cast<std::int32_t>(random() % 40) - 20};
    const IntegerExtended b{
        random_significand(),
        a.exponent - static_cast<std::int32_t>(random() % 72) +
            static_cast<std::int32_t>(random() % 3)};
    const Extended unit_a = at_run_time(extended_value(a));
    const Extended unit_b = at_run_time(extended_value(b));
    const Extended product = unit_a * unit_b;
    const Extended sum = unit_a + unit_b;
    ASSERT_EQ(value_bytes(extended_value(multiply(a, b))), value_bytes(product))
        << std::hex << a.significand << ' ' << b.significand << std::dec
        << ' ' << a.exponent << ' ' << b.exponent;
    ASSERT_EQ(value_bytes(extended_value(add(a, b))), value_bytes(sum))
        << std::hex << a.significand << ' ' << b.significand << std::dec
        << ' ' << a.exponent << ' ' << b.exponent;
    ASSERT_EQ(a < b, unit_a < unit_b);
  }
}

TEST(IntegerExtended, KindConstantsAreTheUnitsDifferences) {
  for (int kind = 0; kind < 6; ++kind) {
    const Extended correction =
        at_run_time(real_kind_table[kind].epsilon);
    const Extended one = at_run_time(Extended(1));
    const Extended tenth = at_run_time(one_tenth);
    const IntegerKindConstants& k = integer_kind_table[kind];
    EXPECT_EQ(value_bytes(extended_value(k.epsilon)),
              value_bytes(correction))
        << kind;
    EXPECT_EQ(value_bytes(extended_value(k.one_minus_epsilon)),
              value_bytes(one - correction))
        << kind;
    EXPECT_EQ(value_bytes(extended_value(k.one_tenth_minus_epsilon)),
              value_bytes(tenth - correction))
        << kind;
  }
}

TEST(IntegerExtended, HalfUnitsAreTheTablesHalves) {
  for (std::int32_t n = 0; n <= largest_half_unit_power; ++n) {
    EXPECT_EQ(value_bytes(extended_value(integer_half_units.value[n])),
              value_bytes(half_units.value[n]))
        << n;
  }
}

}  // namespace
