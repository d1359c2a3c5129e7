// The usual fixed-form texts of format_real from the value's bits
// (short_fixed_text.h): the digits as two integers, written in one pass.
#include "decimal/short_fixed_text.h"

#include "decimal/exact_fraction_digits.h"
#include "decimal/fixed_digits.h"
#include "decimal/integer_digits.h"
#include "decimal/integer_extended.h"

namespace {

using namespace fixed_form_steps;
using integer_digits_detail::decimal_length;
using integer_digits_detail::powers_of_ten_u64;
using integer_digits_detail::write_decimal_digits;

// Values below 2^50 (about 1.1e15): at most 16 integer digits, and the
// integer part with a carry into it stays far below 2^64.
constexpr std::int32_t largest_exponent = 49;

// Where the walk over the quotients could end on a last quotient just
// below 1 that counts as a leading '0' (see emit_digits_of_integer): the
// first two digits are 99, or the integer part is 9. Indexed by the number
// of digits, the smallest such integer part.
struct NinesTable {
  std::uint64_t from[17];
};

constexpr NinesTable make_nines_table() {
  NinesTable table{};
  table.from[1] = 9;
  std::uint64_t nines = 99;
  for (int length = 2; length <= 16; ++length) {
    table.from[length] = nines;
    nines *= 10;
  }
  return table;
}

constexpr NinesTable leading_nines = make_nines_table();

// Steps 11 to 13 for the fixed form: blanks up to `width`, '-' for a set
// sign bit, the integer part (`integer_length` digits), and '.' with
// `decimals` digits of `units` (leading zeros included) when decimals > 0.
bool write_fixed_text(bool negative, std::uint64_t integer,
                      int integer_length, std::uint64_t units,
                      std::int32_t decimals, std::int32_t width,
                      TextBuilder& out) {
  const int length = (negative ? 1 : 0) + integer_length +
                     (decimals > 0 ? decimals + 1 : 0);
  const int target = width < out.capacity ? width : out.capacity;
  const int blanks = target > length ? target - length : 0;
  if (blanks + length > out.capacity - out.length) return false;
  char* to = out.chars + out.length;
  for (int i = 0; i < blanks; ++i) *to++ = ' ';
  if (negative) *to++ = '-';
  write_decimal_digits(integer, integer_length, to);
  to += integer_length;
  if (decimals > 0) {
    *to++ = '.';
    write_decimal_digits(units, decimals, to);
  }
  out.length += blanks + length;
  return true;
}

}  // namespace

// The steps of generate_fixed_digits, with the digits held as two
// integers: the integer part, and the decimals in units of 10^-decimals.
// In those, a carry of the rounding into the digits before it is an
// addition of one unit, and the layout has nothing to add: every integer
// place and every decimal is a generated digit, the leading zeros of a
// fraction below one tenth included.
bool write_short_fixed_text(ExtendedBits bits, RealKind kind,
                            std::int32_t width, std::int32_t decimals,
                            TextBuilder& out) {
  IntegerExtended d;
  if (decimals < 0 || decimals > exact_fraction_detail::exact_digit_limit ||
      !integer_extended_of(bits, d) || d.exponent > largest_exponent) {
    return false;
  }
  const IntegerKindConstants& k = integer_kind_constants(kind);

  // 6. and 7. The walk gives the digits of the integer part when they
  //    leave room for the decimals; then the fraction is left.
  std::uint64_t integer = 0;
  int integer_length = 1;  // a zero integer part is written as '0'
  std::int32_t count = decimals;  // 8. the fraction digits to generate
  if (d.significand != 0 && d.exponent >= 0) {
    const int fraction_shift = d.exponent + 1;  // 1 to 50
    integer = d.significand >> (64 - fraction_shift);
    integer_length = decimal_length(integer);
    if (integer_length + decimals >
            real_kind_constants(kind).significant_digits ||
        integer >= leading_nines.from[integer_length]) {
      return false;
    }
    d = from_fraction(d.significand << fraction_shift);
  } else if (k.one_minus_epsilon < d) {
    return false;
  } else if (d.significand != 0) {
    // 9. Each leading zero uses up one decimal.
    count -= skip_leading_zeros(d, k);
  }

  // 10. A rounding that reaches the units adds 10^count units: it carries
  //     into the integer part when count is all the decimals.
  std::uint64_t units = 0;
  if (count >= 0) {
    const bool carried = round_fraction(d, count, kind, k);
    if (!exact_fraction_digits(d, count, units)) return false;
    if (carried) units += powers_of_ten_u64[count];
    if (units == powers_of_ten_u64[decimals]) {
      ++integer;
      units = 0;
      if (integer == powers_of_ten_u64[integer_length]) ++integer_length;
    }
  }

  // 11. to 13. Sign, integer part, point and decimals, blanks in front.
  return write_fixed_text(bits.sign, integer, integer_length, units, decimals,
                          width, out);
}
