#include "decimal/emit_integer_digits.h"

#include <cstdint>

#include "decimal/integer_part.h"

namespace {

// Only the most significant quotients are kept; one more than the digits
// that can come from them, for the rounding digit.
constexpr std::int32_t quotient_ring_size = 18;

}  // namespace

void emit_integer_digits(long double d, long double round_correction,
                         WorkText& work) {
  const long double ten = 10.0L;
  const long double five = 5.0L;
  const long double threshold = 1.0L - round_correction;

  // 1. Divide by ten while the quotient is above 1 - round_correction; a
  //    quotient just below 1 still counts, as a leading '0' digit that a
  //    rounding carry can run into. The ring keeps the last 18.
  long double ring[quotient_ring_size];
  std::int32_t count = 0;
  for (long double q = d; q > threshold; q = q / ten) {
    ring[count % quotient_ring_size] = q;
    ++count;
  }

  // 2. No integer digit.
  if (count == 0) return;

  // 3.
  work.decimal_exponent = count - 1;
  long double carried = 0.0L;

  // 4. From the most significant quotient down: each digit is the quotient
  //    less ten times the integer part of the one above it. With more than
  //    18 quotients the oldest kept one is not used, since the one below it
  //    is gone.
  const std::int32_t kept =
      count < quotient_ring_size ? count : quotient_ring_size;
  const std::int32_t usable =
      count <= quotient_ring_size ? count : quotient_ring_size - 1;
  std::int32_t walked = 0;
  while (walked < usable && work.digits_left > 0) {
    const long double q = ring[(count - 1 - walked) % quotient_ring_size];
    append_digit(work, int_part(q - carried));
    --work.digits_left;
    carried = int_part(q) * ten;
    ++walked;
  }

  // 5. Digits remain unwritten: round by the next one alone, and let no
  //    fraction digit follow.
  if (walked < kept) {
    const long double q = ring[(count - 1 - walked) % quotient_ring_size];
    work.digits_left = -1;
    if (int_part(q - carried) >= five) round_up_digits(work, work.length - 1);
  }
}
