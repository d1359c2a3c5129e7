// parse_real: the syntax, the error positions, the value formed from all
// mantissa digits and one power of ten, and overflow of that power.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "decimal/tests/decimal_test_support.h"

namespace {

struct ParseCase {
  const char* text;
  Extended value;
  std::int32_t error_position;
};

class ParseTexts : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTexts, ValueAndPosition) {
  const ParseCase& c = GetParam();
  const ParsedReal parsed = parse(c.text);
  EXPECT_EQ(parsed.error_position, c.error_position) << '"' << c.text << '"';
  EXPECT_EQ(parsed.value, c.value) << '"' << c.text << '"';
  EXPECT_EQ(sign_of(parsed.value), sign_of(c.value)) << '"' << c.text << '"';
}

const ParseCase accepted[] = {
    {"5", Extended(5), 0},
    {"+5", Extended(5), 0},
    {"5.", Extended(5), 0},
    {"00005", Extended(5), 0},
    {"-5", -Extended(5), 0},
    {".5", Extended(0.5), 0},
    {"-0", -Extended(0), 0},
    {" 5", Extended(5), 0},
    {"\t 5", Extended(5), 0},
    {"1e5", Extended(100000), 0},
    {"1E+05", Extended(100000), 0},
    // All digits form one integer, divided by a power of ten once.
    {"1.5e-3", Extended(15) / Extended(10000), 0},
    {"0.1", Extended(1) / Extended(10), 0},
    {"2.5e1", Extended(25), 0},
    // Divided down to zero without overflow on the way.
    {"1e-9862", {}, 0},
    {"0e9862", {}, 0},
    // Leading zeros of a long exponent are no large exponent.
    {"1e0000000000000000000005", Extended(100000), 0},
};
INSTANTIATE_TEST_SUITE_P(Accepted, ParseTexts, ::testing::ValuesIn(accepted));

const ParseCase rejected[] = {
    {"", {}, 1},    {"x", {}, 1},     {"e5", {}, 1},    {"$10", {}, 1},
    {"Inf", {}, 1}, {"NaN", {}, 1},   {"\n5", {}, 1},   {".", {}, 2},
    {"-.", {}, 3},  {"+", {}, 2},     {"-", {}, 2},     {"--5", {}, 2},
    {"+-5", {}, 2}, {"1x", {}, 2},    {"1,5", {}, 2},   {"0x10", {}, 2},
    {"5 ", {}, 2},  {"12abc", {}, 3}, {"1e", {}, 3},    {"1e+", {}, 4},
    {"1e-", {}, 4}, {"1e5.5", {}, 4}, {"1.2.3", {}, 4}, {"1e5e5", {}, 4},
};
INSTANTIATE_TEST_SUITE_P(Rejected, ParseTexts, ::testing::ValuesIn(rejected));

// Runs parse_real with the exception flags cleared; true when it raised
// the overflow flag (exceptions are masked here, so it only sets the flag).
bool overflows(const char* text, ParsedReal& parsed) {
  parsed = parse(text);
  return (exception_flags() & overflow_flag) != 0;
}

TEST(ParseRange, LargestPowerStaysFinite) {
  for (const char* text : {"1e4932", "1e-9862", "0e9862", "1e-4940"}) {
    ParsedReal parsed;
    EXPECT_FALSE(overflows(text, parsed)) << text;
    EXPECT_TRUE(is_finite(parsed.value)) << text;
    EXPECT_EQ(parsed.error_position, 0) << text;
  }
  ParsedReal parsed;
  overflows("1e4932", parsed);
  EXPECT_GT(parsed.value, decimal_constant("1e4931"));
}

// The multiplication that leaves the range overflows, whether it forms the
// power or scales the value, and for either sign of the exponent.
TEST(ParseRange, PowerOrProductOverflows) {
  for (const char* text :
       {"1e4933", "1.19e4932", "119e4930", "-1e4933", "1e-9863", "0e9863",
        "1e9999999999", "1e-99999999999999999999", "5e999999999"}) {
    ParsedReal parsed;
    EXPECT_TRUE(overflows(text, parsed)) << text;
    EXPECT_EQ(parsed.error_position, 0) << text;
  }
  ParsedReal parsed;
  overflows("1.19e4932", parsed);
  EXPECT_TRUE(is_infinity(extended_bits(parsed.value)));
  overflows("1e-9863", parsed);
  EXPECT_EQ(parsed.value, Extended(0));
}

// The scaling comes before the check for trailing characters.
TEST(ParseRange, TrailingCharactersStillOverflow) {
  ParsedReal parsed;
  EXPECT_TRUE(overflows("1e99999999999x", parsed));
  EXPECT_EQ(parsed.error_position, 14);
  EXPECT_EQ(parsed.value, Extended(0));
}

// An exponent past nine digits counts as 999999999, far beyond the range:
// the same outcome as the largest nine-digit exponent.
TEST(ParseRange, LongExponentActsAsLargestNineDigitOne) {
  EXPECT_EQ(parse("2e12345678901234567890").value, parse("2e999999999").value);
  EXPECT_EQ(parse("2e-12345678901234567890").value,
            parse("2e-999999999").value);
  EXPECT_TRUE(
      is_infinity(extended_bits(parse("2e12345678901234567890").value)));
}

// The caller narrows to double; the largest double is reached exactly, the
// next text beyond it does not fit.
TEST(ParseRange, NarrowingAtTheDoubleLimit) {
  EXPECT_EQ(static_cast<double>(parse("1.7976931348623158e308").value),
            DBL_MAX);
  const Extended beyond = parse("1.7976931348623159e308").value;
  EXPECT_TRUE(is_finite(beyond));
  EXPECT_TRUE(std::isinf(static_cast<double>(beyond)));
}

}  // namespace
