// format_real and parse_real against their step-by-step forms on many
// values: random ones over the whole range, and the places where the faster
// paths hand over or take their shortcuts (powers of two and of ten, a last
// quotient just below one, half-way decimals, the longest exact mantissa).
// Also the tables and the integer quotient steps they are built on, against
// the unit's own arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "decimal/emit_fraction_digits.h"
#include "decimal/powers_of_ten.h"
#include "decimal/quotient_chain.h"
#include "decimal/tests/decimal_test_support.h"
#include "fpu/extended.h"

namespace {

constexpr std::uint16_t bias = 16383;

std::mt19937_64& random_bits() {
  static std::mt19937_64 generator(20240611);
  return generator;
}

// A finite, canonical extended value with an exponent field in [low, high].
Extended random_extended(std::uint16_t low, std::uint16_t high) {
  auto& random = random_bits();
  const auto exponent =
      static_cast<std::uint16_t>(low + random() % (high - low + 1u));
  return extended_from_bits(
      {(random() & 1) != 0, exponent, random() | extended_integer_bit});
}

// The multiplications and the division done by the unit at run time.
TEST(PowerTables, EqualTheUnitsOwnArithmetic) {
  const Extended ten = at_run_time(Extended(10));
  Extended power = Extended(1);
  for (std::int32_t n = 0; n <= largest_power_of_ten; ++n) {
    ASSERT_EQ(value_bytes(power), value_bytes(powers_of_ten.value[n])) << n;
    if (n <= largest_half_unit_power) {
      const Extended half = at_run_time(Extended(0.5));
      ASSERT_EQ(value_bytes(half / power), value_bytes(half_units.value[n]))
          << n;
    }
    power = power * ten;
  }
}

Extended chain_value(IntegerExtended q) {
  return extended_from_bits(
      {false, static_cast<std::uint16_t>(q.exponent + bias), q.significand});
}

// Significands at the edges of the range and where the shift changes.
std::vector<std::uint64_t> chain_significands() {
  return significands_near({std::uint64_t{1} << 63, std::uint64_t{5} << 61,
                            ~std::uint64_t{0}},
                           2000, 100000, random_bits());
}

TEST(QuotientChain, StepsAreTheUnitsQuotients) {
  const Extended ten = at_run_time(Extended(10));
  for (const std::uint64_t m : chain_significands()) {
    const IntegerExtended q{m, 200};
    Extended expected = chain_value(q) / ten;
    ASSERT_EQ(value_bytes(chain_value(divide_by_ten(q))),
              value_bytes(expected))
        << std::hex << m;
    for (int i = 1; i < quotients_at_once; ++i) expected = expected / ten;
    ASSERT_EQ(value_bytes(chain_value(divide_by_ten_steps(q))),
              value_bytes(expected))
        << std::hex << m;
  }
}

// The calculator's texts: typed numbers stored as doubles, the operation in
// extended, double with width 6 and 3 decimals. format() compares.
TEST(FormatAgreement, CalculatorResults) {
  auto& random = random_bits();
  std::uniform_int_distribution<int> digits(1, 17);
  std::uniform_int_distribution<int> exponents(-330, 330);
  const int cases = sampled_cases(15000);
  for (int i = 0; i < cases; ++i) {
    double operands[2];
    for (double& operand : operands) {
      std::string token = (random() & 1) ? "-" : "";
      const int count = digits(random);
      for (int k = 0; k < count; ++k) {
        token += static_cast<char>('0' + random() % 10);
      }
      token += "e" + std::to_string(exponents(random) / (1 + random() % 8));
      const Extended value = parse(token).value;
      operand = magnitude(value) < decimal_constant("1.7e308")
                    ? static_cast<double>(value)
                    : 1.0;
    }
    const Extended a = operands[0];
    const Extended b = operands[1];
    const Extended results[] = {a + b, a - b, a * b, b != 0.0 ? a / b : a};
    for (const Extended result : results) {
      format(result, RealKind::double_, 6, 3);
    }
  }
}

// Any finite canonical value with any kind, width and decimals.
TEST(FormatAgreement, EveryKindWidthAndDecimals) {
  auto& random = random_bits();
  const std::int32_t widths[] = {default_real_width, 0, 6, 9, 17, 22, 25, 40};
  const int cases = sampled_cases(30000);
  for (int i = 0; i < cases; ++i) {
    // Mostly magnitudes from 1e-40 to 1e40, some from the whole range.
    const Extended value = i % 8 == 0 ? random_extended(1, 32766)
                                      : random_extended(bias - 133, bias + 133);
    const auto kind = static_cast<RealKind>(random() % 6);
    const std::int32_t width = widths[random() % 8];
    const auto decimals = static_cast<std::int32_t>(random() % 27) - 2;
    format(value, kind, width, decimals);
  }
}

// The usual fixed-form texts, computed from the bits on integers: values
// from 1e-6 to 1e16 of every significand, and short decimals (a few digits
// over a power of ten), which lie on or next to the half-way points the
// rounding decides, with every decimals the integers take and some beyond.
TEST(FormatAgreement, UsualFixedTexts) {
  auto& random = random_bits();
  std::uniform_real_distribution<double> exponent(-6.0, 16.0);
  const std::int32_t widths[] = {0, 6, 12, 300};
  const Extended ten = at_run_time(Extended(10));
  for (int i = 0; i < 60000; ++i) {
    Extended value = std::pow(10.0, exponent(random));
    if (i % 2 == 0) {
      const ExtendedBits bits = extended_bits(value);
      value = extended_from_bits(
          {false, bits.exponent, random() | extended_integer_bit});
    } else if (i % 4 == 1) {
      Extended power = Extended(1);
      for (std::uint64_t k = random() % 8; k > 0; --k) power = power * ten;
      value = static_cast<double>(Extended(random() % 100000000) / power);
    }
    if ((random() & 1) != 0) value = -value;
    const auto kind = static_cast<RealKind>(random() % 6);
    const auto decimals = static_cast<std::int32_t>(random() % 18);
    format(value, kind, widths[random() % 4], decimals);
  }
}

// Values around the places the fast paths are built on.
std::vector<Extended> hand_over_values() {
  std::vector<Extended> values;
  const Extended ten = at_run_time(Extended(10));
  Extended power = Extended(1);
  for (int n = 0; n <= 640; ++n) {
    if (n > 40 && n % 13 != 0) {
      power = power * ten;
      continue;
    }
    // Powers of ten, the extended values on either side, and 0.999...
    // and 0.5 in the last places below them (leading nines, half-way).
    const ExtendedBits bits = extended_bits(power);
    for (std::uint64_t k = 0; k < 4; ++k) {
      values.push_back(extended_from_bits(
          {false, bits.exponent, bits.significand + k}));
      values.push_back(extended_from_bits(
          {false, bits.exponent, bits.significand - k - 1}));
    }
    values.push_back(power * decimal_constant("0.9999999999999995"));
    values.push_back(power * decimal_constant("0.99999999999999995"));
    values.push_back(power * decimal_constant("9.9995"));
    values.push_back(power * decimal_constant("1.2345678901234565"));
    values.push_back(power / Extended(3));
    if (n <= 40) {
      values.push_back(Extended(1) / power);
      values.push_back(Extended(0.5) / power);
      values.push_back(decimal_constant("0.9995") / power);
      values.push_back(Extended(4.5) / power);
    }
    power = power * ten;
  }
  // Integers and halves around 2^63 and 2^64, the largest the integer path
  // and the quotient steps take.
  for (const int exponent : {62, 63, 64}) {
    const Extended two_power =
        extended_from_bits({false, static_cast<std::uint16_t>(16383 + exponent),
                            extended_integer_bit});
    for (int k = -64; k <= 64; ++k) {
      values.push_back(two_power + Extended(k));
      values.push_back(two_power + Extended(k) / Extended(2));
    }
  }
  // Just below one, where the last quotient of a value may still count.
  for (std::uint64_t k = 0; k < 64; ++k) {
    values.push_back(
        extended_from_bits({false, bias - 1, ~std::uint64_t{0} - k * 1000}));
    values.push_back(
        Extended(9) +
        extended_from_bits({false, bias - 1, ~std::uint64_t{0} - k}));
  }
  values.push_back(Extended(0));
  values.push_back(largest_finite());
  values.push_back(smallest_normal());
  values.push_back(smallest_denormal());
  return values;
}

TEST(FormatAgreement, WhereTheFastPathsHandOver) {
  for (const Extended value : hand_over_values()) {
    for (const Extended signed_value : {value, -value}) {
      for (int kind = 0; kind < 6; ++kind) {
        for (const std::int32_t decimals : {-1, 0, 3, 15, 30}) {
          format(signed_value, static_cast<RealKind>(kind), 6, decimals);
        }
      }
      format(signed_value, RealKind::double_, 0, 3);
    }
  }
}

// Encodings the unit does not produce itself take the step-by-step path
// with the same exceptions.
TEST(FormatAgreement, NonCanonicalEncodings) {
  auto& random = random_bits();
  const int cases = sampled_cases(3000);
  for (int i = 0; i < cases; ++i) {
    const std::uint64_t low = random() & ~extended_integer_bit;
    const bool sign = (random() & 1) != 0;
    const auto exponent = static_cast<std::uint16_t>(random() % 32768);
    const Extended values[] = {
        extended_from_bits({sign, exponent, low}),  // unnormal, zero, NaN
        extended_from_bits({sign, 0, low | extended_integer_bit}),
    };
    for (const Extended value : values) {
      for (const std::int32_t decimals : {-1, 3, 20}) {
        format(value, static_cast<RealKind>(random() % 6), 6, decimals);
      }
    }
  }
}

std::string random_digits(std::size_t count) {
  std::string digits;
  for (std::size_t i = 0; i < count; ++i) {
    digits += static_cast<char>('0' + random_bits()() % 10);
  }
  return digits;
}

// parse() compares values, error positions and exceptions.
TEST(ParseAgreement, RandomTokens) {
  auto& random = random_bits();
  const char* signs[] = {"", "+", "-"};
  const char* exponent_signs[] = {"", "+", "-"};
  const int cases = sampled_cases(40000);
  for (int i = 0; i < cases; ++i) {
    std::string token = signs[random() % 3];
    const std::size_t whole = random() % 24;
    token += random_digits(whole);
    if (random() % 2 != 0) token += "." + random_digits(random() % 24);
    if (random() % 2 != 0) {
      token += (random() % 2 != 0) ? "e" : "E";
      token += exponent_signs[random() % 3];
      // Mostly small exponents; some around the largest powers and the
      // two-piece scaling (4930 + 4932).
      const std::uint64_t pick = random() % 8;
      const std::uint64_t exponent =
          pick == 0 ? 4900 + random() % 80
          : pick == 1 ? 9830 + random() % 50
                      : random() % 400;
      token += std::to_string(exponent);
    }
    if (random() % 16 == 0) token += "x";
    parse(token);
  }
}

// Where a token stops being read in one pass: 19 and 20 digits with the
// point anywhere, exponents of 4 and 5 digits (leading zeros, the two-piece
// scaling, overflow), and texts the one pass must hand on untouched.
TEST(ParseAgreement, UsualTokenBoundaries) {
  auto& random = random_bits();
  for (int i = 0; i < 20000; ++i) {
    const std::size_t digits = 18 + random() % 3;
    std::string token = random_digits(digits);
    if (random() % 2 != 0) token.insert(random() % (digits + 1), ".");
    if (random() % 2 != 0) {
      const char* exponents[] = {"e0009", "e-0400", "E+4932", "e-4950",
                                 "e4933", "e00005", "e-9863", "e+", "e"};
      token += exponents[random() % 9];
    }
    if (random() % 3 == 0) token.insert(0, random() % 2 != 0 ? "-" : "+");
    parse(token);
  }
  for (const char* text :
       {"", "+", "-", ".", "-.", "+.5", "5.", "..5", "1..2", "1.2.3", "--5",
        "+-5", " 5", "\t-5", "5 ", "1e5x", "1e5.5", "1e5e5", "1e+-5",
        "e5", "E5", "0e9862", "0e9863", "1e4932", "1.19e4932", "119e4930",
        "1e-9862", "00000000000000000001", "9999999999999999999.",
        ".9999999999999999999", "18446744073709551615"}) {
    parse(text);
  }
}

TEST(ParseAgreement, LongMantissas) {
  auto& random = random_bits();
  for (int i = 0; i < 8000; ++i) {
    const std::size_t digits = 15 + random() % 241;  // 15 to 255
    std::string token = random_digits(digits);
    if (random() % 2 != 0) token.insert(random() % digits, ".");
    if (random() % 4 == 0) token += "e-" + std::to_string(random() % 300);
    parse(token.substr(0, 255));
  }
  // Where the mantissa leaves the 64-bit integer.
  for (const char* text :
       {"9999999999999999999", "99999999999999999999",
        "18446744073709551615", "18446744073709551616",
        "18446744073709551617", "9223372036854775808",
        "0000000000000000000000000001", "1234567890123456789.5",
        "12345678901234567890123e-3"}) {
    parse(text);
  }
}

}  // namespace

namespace {

// The fraction digits step by step: d := frac(d) * ten, int(d) appended.
std::string fraction_digits_stepwise(Extended d, int count) {
  WorkText work;
  start_work_text(work, count);
  for (int i = 0; i < count; ++i) {
    d = (d - truncated(d)) * Extended(10);
    append_digit(work, truncated(d));
  }
  return std::string(work.chars, static_cast<std::size_t>(work.length));
}

// Fractions a few last places from a multiple of 10^-count: there the
// rounded products can end on another digit than the exact ones, and the
// exact computation must leave the digits to the products.
TEST(FractionDigits, NearTheLastDigitsBoundary) {
  auto& random = random_bits();
  const Extended scale = at_run_time(Extended(1));
  for (const int count : {3, 6, 10, 13, 15}) {
    std::uint64_t whole_power = 1;
    for (int i = 0; i < count; ++i) whole_power *= 10;
    const Extended power = whole_power;  // exact: 10^15 < 2^64
    for (int i = 0; i < 10000; ++i) {
      const Extended multiple = 1 + random() % (whole_power - 1);
      const Extended boundary = multiple * scale / power;
      const ExtendedBits bits = extended_bits(boundary);
      const auto step = static_cast<std::int64_t>(random() % 64) - 32;
      const Extended d = extended_from_bits(
          {false, bits.exponent,
           bits.significand + static_cast<std::uint64_t>(step)});
      if (!(d < Extended(1))) continue;
      WorkText work;
      start_work_text(work, count);
      emit_fraction_digits(d, count, work);
      const std::string expected = fraction_digits_stepwise(d, count);
      ASSERT_EQ(std::string(work.chars, static_cast<std::size_t>(work.length)),
                expected)
          << count << ' ' << std::hex << bits.significand + step;
    }
  }
}

}  // namespace
