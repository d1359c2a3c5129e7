#include "decimal/emit_integer_digits.h"

#include <cstdint>

#include "decimal/extended_bits.h"
#include "decimal/integer_extended.h"
#include "decimal/integer_part.h"
#include "decimal/quotient_chain.h"

namespace {

// Only the most significant quotients are kept; one more than the digits
// that can come from them, for the rounding digit.
constexpr std::int32_t quotient_ring_size = 18;

// Exponents of an IntegerExtended from which four quotient steps at once
// still end at 2^63 or above (10^4 < 2^14), and from which one step does.
constexpr std::int32_t jump_from_exponent = 63 + 14;
constexpr std::int32_t step_from_exponent = 63;

// The quotients of step 1 and the walk over the kept ones, once the
// quotients from `q` on are known: `count` of them came before `q`.
struct Quotients {
  long double q;
  std::int32_t count;
};

// Steps 1 to 5 on extended values, from quotient `start.q` on.
void walk_quotients(Quotients start, long double round_correction,
                    WorkText& work) {
  const long double ten = 10.0L;
  const long double five = 5.0L;
  const long double threshold = 1.0L - round_correction;

  // 1. Divide by ten while the quotient is above 1 - round_correction; a
  //    quotient just below 1 still counts, as a leading '0' digit that a
  //    rounding carry can run into. The ring keeps the last 18.
  long double ring[quotient_ring_size];
  std::int32_t count = start.count;
  for (long double q = start.q; q > threshold; q = q / ten) {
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

// "00" to "99".
constexpr char digit_pairs[] =
    "0001020304050607080910111213141516171819"
    "2021222324252627282930313233343536373839"
    "4041424344454647484950515253545556575859"
    "6061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of n: writes them to the end of `digits` and returns
// where the first one is.
char* decimal_digits(std::uint64_t n, char (&digits)[20]) {
  char* first = digits + sizeof digits;
  while (n >= 100) {
    const std::uint64_t pair = (n % 100) * 2;
    n /= 100;
    first -= 2;
    first[0] = digit_pairs[pair];
    first[1] = digit_pairs[pair + 1];
  }
  if (n >= 10) {
    first -= 2;
    first[0] = digit_pairs[n * 2];
    first[1] = digit_pairs[n * 2 + 1];
  } else {
    *--first = static_cast<char>('0' + n);
  }
  return first;
}

}  // namespace

// Steps 1 to 5 when every quotient from the one with this integer part on
// lies below 2^63, where the extended format holds every integer and its
// halves. There the integer part of q / ten is that of q divided by ten: the
// division could round up to a whole number only from within half a last
// place of the quotient, while q lies at least one of its own last places
// (more than eight of the quotient's) below the next multiple of ten. Each
// difference q - carried is exact as well. So the integer parts of the
// quotients are int(q), int(q) / 10, ..., and the digits of the walk are
// the decimal digits of int(q). Only whether a last quotient just below 1
// counts needs the divisions: it cannot unless the first two digits are 99
// (or int(q) is 9).
bool emit_digits_of_integer(std::uint64_t integer_part,
                            std::int32_t quotients_before, WorkText& work) {
  char buffer[20];
  const char* digits = decimal_digits(integer_part, buffer);
  const auto length = static_cast<std::int32_t>(buffer + sizeof buffer - digits);
  if (digits[0] == '9' && (length == 1 || digits[1] == '9')) return false;

  // 1. to 3.
  const std::int32_t count = quotients_before + length;
  work.decimal_exponent = count - 1;

  // 4. Every kept quotient is one of these: after quotients at or above
  //    2^63 this one is at least 2^63 / 10, 18 digits.
  const std::int32_t kept =
      count < quotient_ring_size ? count : quotient_ring_size;
  const std::int32_t usable =
      count <= quotient_ring_size ? count : quotient_ring_size - 1;
  const std::int32_t walked =
      work.digits_left < usable ? (work.digits_left > 0 ? work.digits_left : 0)
                                : usable;
  append_digit_chars(work, digits, walked);
  work.digits_left -= walked;

  // 5.
  if (walked < kept) {
    work.digits_left = -1;
    if (digits[walked] >= '5') round_up_digits(work, work.length - 1);
  }
  return true;
}

void emit_integer_digits(long double d, long double round_correction,
                         WorkText& work) {
  // Only the finite values the unit itself produces take the integer path;
  // any other encoding goes through the divisions as it is.
  const ExtendedBits bits = extended_bits(d);
  IntegerExtended q;
  if (bits.sign || !integer_extended_of(bits, q) || q.significand == 0 ||
      q.exponent < 0) {
    walk_quotients({d, 0}, round_correction, work);
    return;
  }

  // 1. Quotients at or above 2^63 are whole numbers: divide their
  //    significands as integers, four steps at a time while that cannot
  //    pass below 2^63, then one at a time.
  std::int32_t count = 0;
  while (q.exponent >= jump_from_exponent) {
    q = divide_by_ten_steps(q);
    count += chain_jump_steps;
  }
  while (q.exponent >= step_from_exponent) {
    q = divide_by_ten(q);
    ++count;
  }

  // 2. to 5. from the first quotient below 2^63 (at least 1).
  const std::uint64_t integer = q.significand >> (63 - q.exponent);
  if (emit_digits_of_integer(integer, count, work)) return;
  walk_quotients({extended_value(q), count}, round_correction, work);
}
