// The texts the calculator writes: both operands read, stored as doubles,
// the operation done in extended and the result formatted as double with
// width 6 and 3 decimals.
#include <gtest/gtest.h>

#include <string>

#include "calculator/operation.h"
#include "decimal/tests/decimal_test_support.h"

namespace {

struct CalculatorCase {
  const char* a;
  char operation;
  const char* b;
  const char* text;
};

Extended read_operand(const char* token) {
  const ParsedReal parsed = parse(token);
  EXPECT_EQ(parsed.error_position, 0) << token;
  // Stored into a double, loaded back for the arithmetic.
  return Extended(static_cast<double>(parsed.value));
}

class CalculatorTexts : public ::testing::TestWithParam<CalculatorCase> {};

TEST_P(CalculatorTexts, ResultText) {
  const CalculatorCase& c = GetParam();
  const Extended result = compute(static_cast<std::uint8_t>(c.operation),
                                  read_operand(c.a), read_operand(c.b));
  EXPECT_EQ(format(result, RealKind::double_, 6, 3), c.text)
      << c.a << ' ' << c.operation << ' ' << c.b;
}

const CalculatorCase calculator_cases[] = {
    // Plain results, filled to six characters.
    {"5", '+', "0", " 5.000"},
    {"0", '-', "5", "-5.000"},
    {"1", '/', "2", " 0.500"},
    {"2", '/', "3", " 0.667"},
    {"-2", '/', "3", "-0.667"},
    {"1", '/', "7", " 0.143"},
    {"0.1", '+', "0.2", " 0.300"},
    // Zero keeps its sign, also when a negative value rounds to zero.
    {"0", '-', "0", " 0.000"},
    {"-5", '*', "0", "-0.000"},
    {"-0.0004", '+', "0", "-0.000"},
    // Half-way decimals: the relative lift rounds the fraction up, but a
    // value whose double lies further below stays down.
    {"0.0005", '+', "0", " 0.001"},
    {"0.0015", '+', "0", " 0.002"},
    {"0.0095", '+', "0", " 0.010"},
    {"1.0005", '+', "0", " 1.000"},
    {"2.0005", '+', "0", " 2.001"},
    {"9.9995", '+', "0", " 9.999"},
    // The rounding carries into a new leading digit.
    {"0.9995", '+', "0", " 1.000"},
    {"999.9996", '+', "0", "1000.000"},
    // Fifteen significant digits; places past them are written as '0'.
    {"1234567.891", '+', "0", "1234567.891"},
    {"1234567890123.4567", '+', "0", "1234567890123.460"},
    {"1e15", '+', "0.3", "1000000000000000.000"},
    {"123456789012345678", '+', "0", "123456789012346000.000"},
    // The largest fixed-form results, then the exponent form.
    {"1e34", '*', "1", "10000000000000000000000000000000000.000"},
    {"1e35", '*', "1", "100000000000000000000000000000000000.000"},
    {"1e20", '*', "1e20", " 1.00000000000000E+040"},
    {"-1e20", '*', "1e20", "-1.00000000000000E+040"},
    // A quotient just below one takes the carry: 15 digits. Without such a
    // quotient the carry reaches the carry digit: 16 digits.
    {"9.999999999999999e35", '*', "1", " 1.00000000000000E+036"},
    {"9.999999999999997e50", '*', "1", " 1.000000000000000E+051"},
    // Beyond the double range, inside the extended one.
    {"1e300", '*', "1e300", " 1.00000000000000E+600"},
    {"1.7976931348623157e308", '+', "1.7976931348623157e308",
     " 3.59538626972463E+308"},
};

INSTANTIATE_TEST_SUITE_P(Table, CalculatorTexts,
                         ::testing::ValuesIn(calculator_cases));

}  // namespace
