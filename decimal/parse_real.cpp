// parse_real: the usual token in one pass (usual_token.h), any other text
// by the numbered steps below, whose mantissa reading is long_mantissa.cpp
// and whose scaling is scale_mantissa.h.
#include "decimal/parse_real.h"

#include "decimal/digit_run.h"
#include "decimal/long_mantissa.h"
#include "decimal/scale_mantissa.h"
#include "decimal/usual_token.h"
#include "fpu/extended.h"

namespace {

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

// Steps 1 to 10 for any text. Out of line, so that the usual token's path
// keeps its own small frame.
[[gnu::noinline]] ParsedReal parse_by_steps(const char* text, const char* end) {
  // 1. Skip tabs and blanks.
  Cursor c{text, end, text};
  while (c.at('\t') || c.at(' ')) ++c.next;

  // 2. The sign.
  bool negative = false;
  if (c.at('+')) {
    ++c.next;
  } else if (c.at('-')) {
    ++c.next;
    negative = true;
  }

  // 3. Mantissa: every digit, before and after the point, into M; F counts
  //    those after it.
  Mantissa mantissa;
  const char* const integer_start = c.next;
  c.next = take_mantissa_digits(c.next, c.end, mantissa);
  bool took_digit = c.next != integer_start;
  std::int64_t fraction_digits = 0;
  if (c.at('.')) {
    ++c.next;
    const char* const fraction_start = c.next;
    c.next = take_mantissa_digits(c.next, c.end, mantissa);
    fraction_digits = c.next - fraction_start;
    took_digit = took_digit || fraction_digits != 0;
  }

  // 4. No digit at all: rejected here.
  if (!took_digit) return rejected(c);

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
      exponent = grown > largest_exponent ? largest_exponent
                                          : static_cast<std::int32_t>(grown);
      ++c.next;
    }
  }

  // 6. to 9. The net power of ten, the sign, and the scaling.
  const Extended value =
      scale_mantissa(mantissa_value(mantissa), negative, negative_exponent,
                     exponent, fraction_digits);

  // 10. Nothing may follow. The scaling came first, so trailing characters
  //     do not keep a token from overflowing.
  if (!c.ended()) return rejected(c);
  return {value, 0};
}

}  // namespace

ParsedReal parse_real(const char* text, std::int32_t length) {
  const char* const end = text + (length > 0 ? length : 0);
  Extended usual{};
  if (length <= longest_usual_token && parse_usual_token(text, end, usual)) {
    return {usual, 0};
  }
  return parse_by_steps(text, end);
}
