// parse_real step by step, as the tests' oracle: the mantissa formed one
// rounded product and sum per digit, the power of ten one multiplication at
// a time, nothing shared with parse_real.
#include "decimal/stepwise/stepwise.h"
#include "fpu/extended.h"

namespace {

constexpr Extended ten = Extended(10);
constexpr Extended one = Extended(1);
constexpr std::int32_t largest_exponent = 999999999;
constexpr std::int64_t first_power_step = 4930;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// One multiplied by ten `count` times; once the power has overflowed to
// infinity, further steps cannot change it. An overflow is delivered once
// the power is formed, before the scaling meets it.
Extended power_of_ten(std::int64_t count) {
  Extended power = one;
  for (std::int64_t i = 0; i < count && !is_infinity(extended_bits(power));
       ++i) {
    power = power * ten;
  }
  return deliver_pending_exception(power);
}

Extended scale(Extended value, Extended power, bool divide) {
  return divide ? value / power : value * power;
}

struct Cursor {
  const char* text;
  std::int32_t length;
  std::int32_t p;

  bool ended() const { return p > length; }
  bool at(char c) const { return !ended() && text[p - 1] == c; }
  bool at_digit() const { return !ended() && is_digit(text[p - 1]); }
  int digit() const { return text[p - 1] - '0'; }
};

ParsedReal rejected(const Cursor& cursor) { return {Extended{}, cursor.p}; }

}  // namespace

ParsedReal parse_real_stepwise(const char* text, std::int32_t length) {
  // 1. Skip tabs and blanks.
  Cursor c{text, length, 1};
  while (c.at('\t') || c.at(' ')) ++c.p;
  // 2. The sign.
  bool negative = false;
  if (c.at('+')) {
    ++c.p;
  } else if (c.at('-')) {
    ++c.p;
    negative = true;
  }
  // 3. Mantissa: M := M * ten + digit for every digit, before and after
  //    the point; F counts those after it.
  Extended mantissa{};
  bool took_digit = false;
  std::int64_t fraction_digits = 0;
  while (c.at_digit()) {
    const Extended shifted = mantissa * ten;
    mantissa = shifted + Extended(c.digit());
    took_digit = true;
    ++c.p;
  }
  if (c.at('.')) {
    ++c.p;
    while (c.at_digit()) {
      const Extended shifted = mantissa * ten;
      mantissa = shifted + Extended(c.digit());
      took_digit = true;
      ++fraction_digits;
      ++c.p;
    }
  }
  // 4. No digit at all: rejected here.
  if (!took_digit) return rejected(c);
  // 5. Exponent, saturating at 999999999.
  bool negative_exponent = false;
  std::int32_t exponent = 0;
  if (c.at('E') || c.at('e')) {
    ++c.p;
    if (c.at('+')) {
      ++c.p;
    } else if (c.at('-')) {
      ++c.p;
      negative_exponent = true;
    }
    if (!c.at_digit()) return rejected(c);
    while (c.at_digit()) {
      const int digit = c.digit();
      exponent = exponent > (largest_exponent - digit) / 10
                     ? largest_exponent
                     : exponent * 10 + digit;
      ++c.p;
    }
  }
  // 6. Net power of ten, and whether it multiplies or divides.
  std::int64_t n = 0;
  bool divide = false;
  if (!negative_exponent) {
    n = std::int64_t{exponent} - fraction_digits;
    if (n < 0) {
      n = -n;
      divide = true;
    }
  } else {
    n = std::int64_t{exponent} + fraction_digits;
    divide = true;
  }
  // 7. The sign.
  Extended value = negative ? -mantissa : mantissa;
  // 8. A power past 4930 in two pieces, 10^4930 first; an overflow of the
  //    first piece is delivered at once, as the fast form delivers it.
  if (n > first_power_step) {
    value = deliver_pending_exception(
        scale(value, power_of_ten(first_power_step), divide));
    n = n - first_power_step;
  }
  // 9. The rest of the power.
  value = deliver_pending_exception(scale(value, power_of_ten(n), divide));
  // 10. Nothing may follow.
  if (!c.ended()) return rejected(c);
  return {value, 0};
}
