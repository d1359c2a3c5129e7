// The usual typed number read in one pass, what parse_real takes first: its
// mantissa gathers in an integer, and its value is that integer scaled once.
// Inline, as the whole of the common path, so that its value stays in the
// unit's registers.
#pragma once

#include <cstdint>

#include "decimal/digit_run.h"
#include "decimal/powers_of_ten.h"
#include "decimal/scale_mantissa.h"
#include "fpu/extended.h"

// Exponents of the usual token have at most this many digits, and its
// mantissa at most this many (below 10^19 < 2^64, so that every product
// and sum of the mantissa's steps is exact).
constexpr std::int32_t usual_exponent_digits = 4;
constexpr std::int32_t usual_mantissa_digits = 19;

// The longest usual token: a sign, 19 digits, the point, 'E', a sign and
// the exponent digits. A longer text is not looked at twice.
constexpr std::int32_t longest_usual_token =
    1 + usual_mantissa_digits + 1 + 1 + 1 + usual_exponent_digits;

// For an optional sign, 1 to 19 digits with at most one point among them,
// and an optional exponent ('E' or 'e', an optional sign, 1 to 4 digits),
// with nothing before or after: gives the value parse_real's steps give
// and returns true. Returns false, with `value` untouched, for any other
// text, which the steps take.
//   "-2.5" -> true, -25 / 10
//   " 5"   -> false (the steps skip the blank)
[[gnu::always_inline]] inline bool parse_usual_token(const char* next,
                                                     const char* end,
                                                     Extended& value) {
  // 1. The sign.
  bool negative = false;
  if (next < end && (*next == '-' || *next == '+')) {
    negative = *next == '-';
    ++next;
  }

  // 2. Digits with at most one point: exact in the integer up to 19 of
  //    them; past the 19th it wraps, and the token is left to the steps.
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
  if (digits == 0 || digits > usual_mantissa_digits) return false;

  // 3. Without an exponent the power is 10^F with F at most 19, a double
  //    exactly, and dividing by it cannot leave the range, so no exception
  //    can be pending.
  if (next == end) {
    value = Extended(mantissa);
    if (negative) value = -value;
    if (fraction_digits != 0) {
      value = value / Extended(double_powers_of_ten[fraction_digits]);
    }
    return true;
  }

  // 4. The exponent. A longer one is left to the steps; its digits wrap
  //    harmlessly in the unsigned integer before it is.
  if (*next != 'E' && *next != 'e') return false;
  ++next;
  bool negative_exponent = false;
  if (next < end && (*next == '-' || *next == '+')) {
    negative_exponent = *next == '-';
    ++next;
  }
  const char* const exponent_start = next;
  std::uint64_t exponent = 0;
  next = gather_digits(next, end, exponent);
  const std::int64_t exponent_digits = next - exponent_start;
  if (exponent_digits == 0 || exponent_digits > usual_exponent_digits) {
    return false;
  }

  // 5. Nothing may follow.
  if (next != end) return false;

  // 6. The value scaled by its net power of ten.
  value = scale_mantissa(Extended(mantissa), negative, negative_exponent,
                         static_cast<std::int64_t>(exponent), fraction_digits);
  return true;
}
