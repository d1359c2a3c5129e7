// Long mantissas: the products by ten on integers against the unit's own,
// and parse_real against its step-by-step form where the reading hands over
// from the exact integer to the steps, and from the steps to the count of
// the digits that no longer change the mantissa.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "decimal/long_mantissa.h"
#include "decimal/powers_of_ten.h"
#include "decimal/tests/decimal_test_support.h"

namespace {

std::mt19937_64& random_bits() {
  static std::mt19937_64 generator(20241216);
  return generator;
}

// Significands where the shift of a product or of four changes (at 1.024,
// 1.28, 1.6 and 1.6384 times 2^63), at both ends, and random ones.
std::vector<std::uint64_t> product_significands() {
  const auto at = [](double times) {
    return static_cast<std::uint64_t>(times * 9223372036854775808.0);
  };
  return significands_near({at(1.0), at(1.024), at(1.28), at(1.6),
                            at(1.6384), ~std::uint64_t{0}},
                           3000, 30000, random_bits());
}

TEST(TimesTenRounded, AreTheUnitsProducts) {
  const Extended ten = at_run_time(Extended(10));
  for (const std::uint64_t m : product_significands()) {
    const Extended start = extended_from_bits({false, 16383 + 65, m});
    Extended expected = start;
    for (std::int32_t count = 0; count <= 9; ++count) {
      ASSERT_EQ(value_bytes(times_ten_rounded(start, count)),
                value_bytes(expected))
          << std::hex << m << std::dec << " count " << count;
      expected = expected * ten;
    }
  }
}

// One multiplied by ten n times is the table's power, for every power in
// the range: long chains of products, the table checked against the unit.
TEST(TimesTenRounded, FromOneArePowersOfTen) {
  const Extended one = Extended(1);
  for (std::int32_t n = 0; n <= largest_power_of_ten; ++n) {
    ASSERT_EQ(value_bytes(times_ten_rounded(one, n)),
              value_bytes(powers_of_ten.value[n]))
        << n;
  }
}

std::string random_digits(std::size_t count) {
  std::string digits;
  for (std::size_t i = 0; i < count; ++i) {
    digits += static_cast<char>('0' + random_bits()() % 10);
  }
  return digits;
}

// Integers of 20 or 21 digits after which the reading hands over: around
// 2^64 (the exact integer ends), and where the mantissa is near 2^65 (the
// steps end) or its product near 2^67 and 2^68 (last places of 8 and 16,
// where a digit of 4 or 8 makes a tie).
std::vector<std::string> hand_over_prefixes() {
  std::vector<std::string> prefixes;
  const std::uint64_t near[] = {
      18446744073709551615u,  // 2^64 - 1
      14757395258967641292u,  // 2^67 / 10
      2951479051793528258u,   // 2^68 / 100
      3689348814741910323u,   // 2^65 / 10
  };
  for (const std::uint64_t base : near) {
    for (std::uint64_t k = 0; k < 40; ++k) {
      prefixes.push_back(std::to_string(base - k));
      prefixes.push_back(std::to_string(base - k) + std::to_string(k % 10));
    }
  }
  prefixes.push_back("36893488147419103231");  // 2^65 - 1
  prefixes.push_back("36893488147419103232");  // 2^65
  prefixes.push_back("36893488147419103233");
  for (int i = 0; i < 200; ++i) {
    // Random integers from 2^67 / 10 to 2^64, whose products lie in
    // [2^67, 2^68) with a last place of 16, some with one more digit.
    const std::uint64_t top = 14757395258967641292u;
    const std::uint64_t value =
        top + random_bits()() % (~std::uint64_t{0} - top);
    prefixes.push_back(std::to_string(value) +
                       (i % 2 == 0 ? "" : std::to_string(i % 10)));
  }
  return prefixes;
}

// Each prefix with every next digit, tails of several lengths (the digits
// that only count), and the point before, inside and after the tail.
TEST(LongMantissa, WhereTheReadingHandsOver) {
  for (const std::string& prefix : hand_over_prefixes()) {
    for (char digit = '0'; digit <= '9'; ++digit) {
      for (const std::size_t tail : {0u, 1u, 3u, 4u, 5u, 40u}) {
        const std::string digits = prefix + digit + random_digits(tail);
        parse(digits);
        parse(digits.substr(0, 3) + "." + digits.substr(3));
        parse(digits + ".5");
        parse(digits + "e-30");
      }
    }
  }
}

// The longest tokens, with the largest and smallest exponents that keep
// them finite and not zero, and one past each.
TEST(LongMantissa, LongestTokens) {
  const std::string nines(255, '9');
  const std::string one = "1" + std::string(254, '0');
  const std::string mixed = random_digits(255);
  for (const std::string& digits : {nines, one, mixed}) {
    parse(digits);
    parse(digits.substr(0, 1) + "." + digits.substr(1, 253));
    parse(digits.substr(0, 200) + "." + digits.substr(200, 54));
    parse(digits.substr(0, 254) + ".");
    parse("." + digits.substr(0, 254));
    parse("-" + digits.substr(0, 254));
    for (const char* exponent :
         {"e4677", "e4678", "e-4931", "e-5205", "e-5206", "e-5300"}) {
      parse(digits.substr(0, 255 - std::string(exponent).size()) + exponent);
    }
  }
  // Leading zeros keep the integer exact however many there are.
  parse(std::string(230, '0') + "123456789012345678901234");
  parse("0." + std::string(230, '0') + "12345678901234567890123");
}

}  // namespace
