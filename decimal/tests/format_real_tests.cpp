// format_real beyond the calculator's one call: special values, other widths
// and decimals, the exponent form and the layout constants of every kind.
#include <gtest/gtest.h>

#include <string>

#include "decimal/tests/decimal_test_support.h"

namespace {

// A typed number as the calculator holds it: read, then stored as double.
Extended stored(const char* token) {
  return static_cast<double>(parse(token).value);
}

struct FormatCase {
  Extended value;
  RealKind kind;
  std::int32_t width;
  std::int32_t decimals;
  const char* text;
};

class FormatTexts : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTexts, Text) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(format(c.value, c.kind, c.width, c.decimals), c.text)
      << "width " << c.width << " decimals " << c.decimals;
}

const Extended infinity = ::infinity();
const Extended nan = quiet_nan();

const FormatCase special_cases[] = {
    {infinity, RealKind::double_, 6, 3, "  +Inf"},
    {-infinity, RealKind::double_, 6, 3, "  -Inf"},
    {nan, RealKind::double_, 6, 3, "   Nan"},
    {-nan, RealKind::double_, 6, 3, "   Nan"},
    // No decimals and no raised width for the exponent form apply.
    {infinity, RealKind::double_, 0, -1, "+Inf"},
    {nan, RealKind::extended, default_real_width, 3,
     "                      Nan"},
};
INSTANTIATE_TEST_SUITE_P(Special, FormatTexts,
                         ::testing::ValuesIn(special_cases));

const FormatCase fixed_cases[] = {
    // No decimals: the point goes too, and the rounding reaches the units.
    {stored("0.3"), RealKind::double_, 0, 0, "0"},
    {stored("0.5"), RealKind::double_, 0, 0, "1"},
    {stored("2.5"), RealKind::double_, 0, 0, "3"},
    {stored("-0.4"), RealKind::double_, 0, 0, "-0"},
    // Decimals are lowered to the kind's significant digits.
    {Extended(1) / Extended(3), RealKind::double_, 0, 20,
     "0.333333333333333"},
    {stored("0.5"), RealKind::double_, 0, 40, "0.500000000000000"},
    {Extended(1) / Extended(3), RealKind::extended, 0, 40,
     "0.33333333333333333"},
    // The lift before rounding, and its absence for single.
    {stored("0.0045"), RealKind::double_, 0, 3, "0.005"},
    {stored("0.0045"), RealKind::single, 0, 3, "0.004"},
    // A fraction whose leading zeros use up every decimal.
    {stored("0.00001"), RealKind::double_, 0, 3, "0.000"},
    {-decimal_constant("1e-4000"), RealKind::double_, 0, 3, "-0.000"},
    // Long integer parts: up to 18 quotients give a digit each; beyond that
    // 17 digits come from the ring and the next one rounds them.
    {Extended(123456789012345678), RealKind::currency, 0, 0,
     "123456789012345678"},
    {decimal_constant("12345678901234567890123"), RealKind::currency, 0, 0,
     "12345678901234568000000"},
    {Extended(123456789012345678), RealKind::extended, 0, 1,
     "123456789012345680.0"},
    // A last quotient just below one (above 1 - epsilon, which
    // for single lies 1.2e-7 below one) counts as a leading '0' digit; a
    // rounding may carry into it.
    {Extended(9999999.5), RealKind::single, 0, 3, "09999999.500"},
    {Extended(999999999.5), RealKind::single, 0, 1, "1000000000.0"},
    // The width is a minimum, and -32767 stands for max_length.
    {stored("5"), RealKind::double_, -5, 3, "5.000"},
    {stored("5"), RealKind::double_, 3, 3, "5.000"},
    {stored("5"), RealKind::double_, default_real_width, 3,
     "                 5.000"},
};
INSTANTIATE_TEST_SUITE_P(Fixed, FormatTexts, ::testing::ValuesIn(fixed_cases));

const FormatCase exponent_cases[] = {
    {stored("123.456"), RealKind::double_, default_real_width, -1,
     " 1.23456000000000E+002"},
    // Width 0 is raised to min_length 9, which leaves room for 2 digits.
    {stored("123.456"), RealKind::double_, 0, -1, " 1.2E+002"},
    {stored("123.456"), RealKind::double_, 12, -20, " 1.2346E+002"},
    {Extended(0), RealKind::double_, default_real_width, -1,
     " 0.00000000000000E+000"},
    {stored("-0.05"), RealKind::double_, default_real_width, -1,
     "-5.00000000000000E-002"},
    // Far outside the double range.
    {decimal_constant("1e-4000"), RealKind::double_, default_real_width, -1,
     " 1.00000000000000E-4000"},
    // The layout constants of each kind: digits, exponent fill, length.
    {Extended(1), RealKind::single, default_real_width, -1,
     " 1.000000000E+00"},
    {Extended(1), RealKind::double_, default_real_width, -1,
     " 1.00000000000000E+000"},
    {Extended(1), RealKind::extended, default_real_width, -1,
     " 1.0000000000000000E+0000"},
    {Extended(1), RealKind::comp, default_real_width, -1,
     " 1.00000000000000E+0000"},
    {Extended(1), RealKind::currency, default_real_width, -1,
     " 1.0000000000000000000000E+0"},
    {Extended(1), RealKind::quad, default_real_width, -1,
     " 1.0000000000000000E+0000"},
};
INSTANTIATE_TEST_SUITE_P(Exponent, FormatTexts,
                         ::testing::ValuesIn(exponent_cases));

// Widths past the longest text fill to 255 characters and no further.
TEST(FormatWidth, CappedAtLongestText) {
  for (const std::int32_t width : {254, 255, 256, 300}) {
    const std::string text =
        format(Extended(5), RealKind::double_, width, 3);
    const std::size_t expected = width < max_real_text ? width : max_real_text;
    ASSERT_EQ(text.size(), expected) << width;
    EXPECT_EQ(text.substr(text.size() - 5), "5.000");
    EXPECT_EQ(text.find_first_not_of(' '), text.size() - 5);
  }
}

}  // namespace
