// The integer digits of format_real where the quotients need no division:
// from a quotient below 2^63 on, they are the decimal digits of its integer
// part.
#pragma once

#include <cstdint>

#include "decimal/work_text.h"

// Only the most significant quotients are kept; one more than the digits
// that can come from them, for the rounding digit.
constexpr std::int32_t quotient_ring_size = 18;

namespace integer_digits_detail {

// "00" to "99".
inline constexpr char digit_pairs[] =
    "0001020304050607080910111213141516171819"
    "2021222324252627282930313233343536373839"
    "4041424344454647484950515253545556575859"
    "6061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// 10^0 to 10^19.
inline constexpr std::uint64_t powers_of_ten_u64[20] = {
    1u,
    10u,
    100u,
    1000u,
    10000u,
    100000u,
    1000000u,
    10000000u,
    100000000u,
    1000000000u,
    10000000000u,
    100000000000u,
    1000000000000u,
    10000000000000u,
    100000000000000u,
    1000000000000000u,
    10000000000000000u,
    100000000000000000u,
    1000000000000000000u,
    10000000000000000000u};

// How many decimal digits n has (1 to 20): estimated from the number of its
// bits (1233 / 4096 is just below log10(2)), then corrected by one
// comparison.
inline int decimal_length(std::uint64_t n) {
  const int bits = 64 - __builtin_clzll(n | 1);
  const int estimate = (bits * 1233) >> 12;  // 0 to 19
  return estimate + 1 - (n < powers_of_ten_u64[estimate] ? 1 : 0) +
         (n == 0 ? 1 : 0);
}

// Writes n as `length` decimal digits to `to`, most significant first,
// with leading zeros where n has fewer digits (n < 10^length).
inline void write_decimal_digits(std::uint64_t n, int length, char* to) {
  char* at = to + length;
  while (at - to >= 2) {
    const std::uint64_t pair = (n % 100) * 2;
    n /= 100;
    at -= 2;
    at[0] = digit_pairs[pair];
    at[1] = digit_pairs[pair + 1];
  }
  if (at != to) at[-1] = static_cast<char>('0' + n);
}

}  // namespace integer_digits_detail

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
// (or int(q) is 9), and then this returns false, having written nothing.
// `quotients_before` quotients came before q; when there are any, int(q)
// has at least 18 digits (a quotient after one at or above 2^63 is at least
// 2^63 / 10), so that every kept quotient is one from q on.
inline bool emit_digits_of_integer(std::uint64_t integer_part,
                                   std::int32_t quotients_before,
                                   WorkText& work) {
  using namespace integer_digits_detail;
  // The digits are written where they belong; those past the walk are only
  // looked at, and stay beyond the text's length.
  const int length = decimal_length(integer_part);
  if (work.length > max_work_text - length) return false;
  char* const digits = work.chars + work.length;
  write_decimal_digits(integer_part, length, digits);
  if (digits[0] == '9' && (length == 1 || digits[1] == '9')) return false;

  // 1. to 3. The count of the quotients, one per digit after those before
  //    q, and the power of ten of the first digit.
  const std::int32_t count = quotients_before + length;
  work.decimal_exponent = count - 1;

  // 4. The walk over the kept quotients, every one of them from q on.
  const std::int32_t kept =
      count < quotient_ring_size ? count : quotient_ring_size;
  const std::int32_t usable =
      count <= quotient_ring_size ? count : quotient_ring_size - 1;
  const std::int32_t walked =
      work.digits_left < usable ? (work.digits_left > 0 ? work.digits_left : 0)
                                : usable;
  work.length += walked;
  work.digits_left -= walked;

  // 5. A kept quotient left over rounds the digits by its digit alone.
  if (walked < kept) {
    work.digits_left = -1;
    if (digits[walked] >= '5') round_up_digits(work, work.length - 1);
  }
  return true;
}
