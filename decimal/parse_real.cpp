#include "decimal/parse_real.h"

#include "decimal/powers_of_ten.h"
#include "fpu/extended.h"

namespace {

constexpr Extended ten = extended_literal(10.0L);

// Exponent digits are accumulated up to this value and no further: a longer
// exponent behaves like the largest nine-digit one, whose power of ten lies
// far beyond the extended range, so the conversion overflows as for any
// too large exponent and the accumulator never leaves the 32-bit range.
constexpr std::int32_t largest_exponent = 999999999;

// A larger scale is applied in two pieces, this power first.
constexpr std::int64_t first_power_step = 4930;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// One multiplied by ten `count` times, one rounding per multiplication:
// the table holds every power inside the extended range. Beyond it the
// multiplication after the largest one overflows in the unit itself (an
// infinity while overflow is masked), as the step-by-step multiplications
// do at that step; further steps cannot change an infinity.
Extended power_of_ten(std::int64_t count) {
  // Up to 10^22 every product is exact and the power is a double, which the
  // unit loads faster than an extended value.
  if (count <= largest_double_power_of_ten) {
    return Extended(double_powers_of_ten[count]);
  }
  if (count <= largest_power_of_ten) return powers_of_ten.value[count];
  // The overflow is delivered here, where the power is formed. Left pending,
  // it would meet the scaling, where a zero mantissa times the infinity is
  // an invalid operation as well: a unit that delivers only at the next wait
  // would then report both, and the run would not stop with the overflow.
  return deliver_pending_exception(powers_of_ten.value[largest_power_of_ten] *
                                   ten);
}

// The mantissa M := M * ten + digit, the product and the sum each rounded.
// While M has at most 19 digits it is an integer below 2^64, which the
// 64-bit significand holds exactly: every product and sum is exact, so the
// digits gather in an integer, converted once. From the 20th digit on each
// product and sum is rounded as it comes.
struct Mantissa {
  static constexpr int exact_digit_limit = 19;
  std::uint64_t exact = 0;
  int digits = 0;
  Extended rounded{};  // from the 20th digit on

  Extended value() const {
    return digits <= exact_digit_limit ? Extended(exact) : rounded;
  }
};

// The digit a character stands for, or a number above 9.
unsigned digit_of(char c) {
  return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
}

// The run of digits from `next` up to `end` into `mantissa`, which wraps
// past 2^64 (the callers stop it at 19 digits or leave the text to the
// steps); returns the end of the run.
[[gnu::always_inline]] inline const char* gather_digits(
    const char* next, const char* end, std::uint64_t& mantissa) {
  std::uint64_t gathered = mantissa;
  for (; next < end; ++next) {
    const unsigned digit = digit_of(*next);
    if (digit > 9) break;
    gathered = gathered * 10 + digit;
  }
  mantissa = gathered;
  return next;
}

// The digits of a run past the 19th, each product and sum rounded.
Extended take_rounded_digits(Extended rounded, const char*& next,
                             const char* end, int& digits) {
  for (; next < end && is_digit(*next); ++next) {
    const Extended shifted = rounded * ten;
    rounded = shifted + Extended(*next - '0');
    ++digits;
  }
  return rounded;
}

// Takes the run of digits from `next` into the mantissa; returns the end of
// the run. The exact part stops at the end of the text or at the 19th
// digit, whichever comes first, so that each digit costs one test.
[[gnu::always_inline]] inline const char* take_digits(const char* next,
                                                      const char* end,
                                                      Mantissa& m) {
  const std::int64_t room = Mantissa::exact_digit_limit - m.digits;
  const char* const exact_end = end - next > room ? next + room : end;
  const char* const start = next;
  next = gather_digits(next, exact_end, m.exact);
  int digits = m.digits + static_cast<int>(next - start);
  if (next < end && is_digit(*next)) {
    if (digits == Mantissa::exact_digit_limit) {
      m.rounded = Extended(m.exact);
    }
    m.rounded = take_rounded_digits(m.rounded, next, end, digits);
  }
  m.digits = digits;
  return next;
}

Extended scale(Extended value, Extended power, bool divide) {
  return divide ? value / power : value * power;
}

// The text as it is read: `next` is the character looked at, at 1-based
// position next - start + 1; from `end` on there is no character.
struct Cursor {
  const char* start;
  const char* end;
  const char* next;

  bool ended() const { return next >= end; }
  bool at(char c) const { return next < end && *next == c; }
  bool at_digit() const { return next < end && is_digit(*next); }
  int digit() const { return *next - '0'; }
  std::int32_t position() const {
    return static_cast<std::int32_t>(next - start) + 1;
  }
};

ParsedReal rejected(const Cursor& cursor) {
  return {Extended{}, cursor.position()};
}

// Steps 6 to 9: the mantissa's value with its sign, times or divided by
// the net power of ten.
[[gnu::always_inline]] inline Extended scaled_value(
    Extended mantissa, bool negative, bool negative_exponent,
    std::int64_t exponent, std::int64_t fraction_digits) {
  // 6. Net power of ten, and whether it multiplies or divides.
  std::int64_t n = 0;
  bool divide = false;
  if (!negative_exponent) {
    n = exponent - fraction_digits;
    if (n < 0) {
      n = -n;
      divide = true;
    }
  } else {
    n = exponent + fraction_digits;
    divide = true;
  }

  // 7.
  Extended value = negative ? -mantissa : mantissa;

  // 8. A large scale in two pieces, so that a result inside the range is
  //    reached although its power of ten is not (1e-4940 is 1 / 10^4930
  //    / 10^10). The first piece overflows for a large mantissa (1000e4931):
  //    the wait delivers that here, not at whichever instruction of the
  //    second piece comes next.
  if (n > first_power_step) {
    value = deliver_pending_exception(
        scale(value, power_of_ten(first_power_step), divide));
    n = n - first_power_step;
  }

  // 9. The power overflows here when n is 4933 or more, and the product
  //    when the value leaves the range. The wait delivers an overflow of the
  //    scaling here, inside the conversion, and not in the caller. (A
  //    finite value times or divided by 10^0 is itself, with no exception.)
  if (n != 0) {
    value = deliver_pending_exception(scale(value, power_of_ten(n), divide));
  }
  return value;
}

// Exponents of the usual token have at most this many digits.
constexpr std::int32_t usual_exponent_digits = 4;

// The longest usual token: a sign, 19 digits, the point, 'E', a sign and
// the exponent digits. A longer text is not looked at twice.
constexpr std::int32_t longest_usual_token =
    1 + Mantissa::exact_digit_limit + 1 + 1 + 1 + usual_exponent_digits;

// The usual token in one pass: an optional sign, 1 to 19 digits with at
// most one point among them, and an optional exponent ('E' or 'e', an
// optional sign, 1 to 4 digits); nothing before or after. Gives its value
// by steps 6 to 9, as the steps give it, and returns true. Returns false,
// having computed nothing, for any other text.
bool parse_usual_token(const char* next, const char* end, Extended& value) {
  // 2.
  bool negative = false;
  if (next < end && (*next == '-' || *next == '+')) {
    negative = *next == '-';
    ++next;
  }

  // 3. Past the 19th digit the integer wraps, and the token is left to
  //    the steps.
  std::uint64_t mantissa = 0;
  const char* const start = next;
  next = gather_digits(next, end, mantissa);
  std::int64_t fraction_digits = 0;
  const bool has_point = next < end && *next == '.';
  if (has_point) {
    const char* const fraction_start = ++next;
    next = gather_digits(next, end, mantissa);
    fraction_digits = next - fraction_start;
  }
  const std::int64_t digits = (next - start) - (has_point ? 1 : 0);

  // 4.
  if (digits == 0 || digits > Mantissa::exact_digit_limit) return false;

  // 6. to 9. without an exponent: the power is 10^F with F at most 19, a
  //    double exactly, and dividing by it cannot leave the range, so no
  //    exception can be pending.
  if (next == end) {
    value = Extended(mantissa);
    if (negative) value = -value;
    if (fraction_digits != 0) {
      value = value / Extended(double_powers_of_ten[fraction_digits]);
    }
    return true;
  }

  // 5. A longer exponent is left to the steps; its digits wrap harmlessly
  //    in the unsigned integer before it is.
  if (*next != 'E' && *next != 'e') return false;
  ++next;
  bool negative_exponent = false;
  if (next < end && (*next == '-' || *next == '+')) {
    negative_exponent = *next == '-';
    ++next;
  }
  const char* const exponent_start = next;
  std::uint64_t exponent = 0;
  for (; next < end && digit_of(*next) <= 9; ++next) {
    exponent = exponent * 10 + digit_of(*next);
  }
  const std::int64_t exponent_digits = next - exponent_start;
  if (exponent_digits == 0 || exponent_digits > usual_exponent_digits) {
    return false;
  }

  // 10. Nothing may follow.
  if (next != end) return false;

  // 6. to 9.
  value = scaled_value(Extended(mantissa), negative, negative_exponent,
                       static_cast<std::int64_t>(exponent), fraction_digits);
  return true;
}

// Steps 1 to 10 for any text. Out of line, so that the usual token's path
// keeps its own small frame.
[[gnu::noinline]] ParsedReal parse_by_steps(const char* text,
                                            const char* end) {
  // 1.
  Cursor c{text, end, text};
  while (c.at('\t') || c.at(' ')) ++c.next;

  // 2.
  bool negative = false;
  if (c.at('+')) {
    ++c.next;
  } else if (c.at('-')) {
    ++c.next;
    negative = true;
  }

  // 3. Mantissa: every digit, before and after the point, into one integer
  //    value.
  Mantissa mantissa;
  c.next = take_digits(c.next, c.end, mantissa);
  std::int64_t fraction_digits = 0;
  if (c.at('.')) {
    ++c.next;
    const char* const fraction_start = c.next;
    c.next = take_digits(c.next, c.end, mantissa);
    fraction_digits = c.next - fraction_start;
  }

  // 4.
  if (mantissa.digits == 0) return rejected(c);

  // 5. Exponent, saturating at largest_exponent.
  bool negative_exponent = false;
  std::int32_t exponent = 0;
  if (c.at('E') || c.at('e')) {
    ++c.next;
    if (c.at('+')) {
      ++c.next;
    } else if (c.at('-')) {
      ++c.next;
      negative_exponent = true;
    }
    if (!c.at_digit()) return rejected(c);
    while (c.at_digit()) {
      const std::int64_t grown = std::int64_t{exponent} * 10 + c.digit();
      exponent = grown > largest_exponent
                     ? largest_exponent
                     : static_cast<std::int32_t>(grown);
      ++c.next;
    }
  }

  // 6. to 9.
  const Extended value = scaled_value(
      mantissa.value(), negative, negative_exponent, exponent, fraction_digits);

  // 10. The scaling came first, so trailing characters do not keep a
  //     token from overflowing.
  if (!c.ended()) return rejected(c);
  return {value, 0};
}

}  // namespace

ParsedReal parse_real(const char* text, std::int32_t length) {
  // The usual token, with nothing in front, in one pass; any other text by
  // the steps.
  const char* const end = text + (length > 0 ? length : 0);
  Extended usual{};
  if (length <= longest_usual_token && parse_usual_token(text, end, usual)) {
    return {usual, 0};
  }
  return parse_by_steps(text, end);
}
