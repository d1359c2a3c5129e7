#include "decimal/emit_fraction_digits.h"

#include "decimal/extended_bits.h"
#include "decimal/integer_part.h"

namespace {

// The steps themselves, on extended values.
void multiply_out(long double d, std::int32_t count, WorkText& work) {
  const long double ten = 10.0L;
  for (std::int32_t i = 0; i < count; ++i) {
    d = frac_part(d) * ten;
    append_digit(work, int_part(d));
  }
}

// ---------------------------------------------------------------- exactly
//
// Each rounded product d(i) differs from the exact product e(i) of the same
// steps without rounding by less than 2^-61 * (1 + 10 + ... + 10^(i-1)),
// as long as every earlier digit was the same: a product below ten is
// rounded by at most 2^-61, and the error of the fraction before it is
// multiplied by ten. So where every exact product lies farther than that
// from a whole number, the rounded products have the same integer parts,
// and the digits are those of the exact products, which a 128-bit fraction
// gives without any rounding.

// Digits the exact form computes; more leave too little margin.
constexpr std::int32_t exact_digit_limit = 15;

// The bound above for each digit, in units of 2^-64 and raised past the
// next unit: for digit i (from 1), 2^67 * (10^i - 1) / 9 units of 2^-128,
// which is 8 * (10^i - 1) / 9 units of 2^-64, plus one.
struct Margins {
  std::uint64_t high[exact_digit_limit + 1];
};

constexpr Margins make_margins() {
  Margins margins{};
  std::uint64_t ones = 0;  // (10^i - 1) / 9
  for (std::int32_t i = 1; i <= exact_digit_limit; ++i) {
    ones = ones * 10 + 1;
    margins.high[i] = ones * 8 + 1;
  }
  return margins;
}

constexpr Margins margins = make_margins();

// A fraction of 128 bits: high * 2^-64 + low * 2^-128.
struct Fraction {
  std::uint64_t high;
  std::uint64_t low;
};

// Multiplies the fraction by ten; returns the integer part that leaves it.
int times_ten(Fraction& f) {
  using integer_extended_detail::multiply_wide;
  const auto low = multiply_wide(f.low, 10);
  const auto high = multiply_wide(f.high, 10);
  f.low = low.low;
  f.high = high.low + low.high;
  return static_cast<int>(high.high + (f.high < low.high ? 1 : 0));
}

// Writes the digits and returns true when every exact product keeps its
// margin; returns false, having written nothing, otherwise.
bool multiply_out_exactly(IntegerExtended d, std::int32_t count,
                          WorkText& work) {
  if (count > exact_digit_limit) return false;
  char digits[exact_digit_limit];
  if (d.significand == 0) {
    // Every product is exactly zero.
    for (std::int32_t i = 0; i < count; ++i) digits[i] = '0';
  } else {
    // d = significand * 2^(e - 63) with -64 <= e <= -1 fits 128 bits.
    if (d.exponent < -64 || d.exponent > -1) return false;
    const int shift = d.exponent + 65;  // 1 to 64
    Fraction f{shift == 64 ? d.significand : d.significand >> (64 - shift),
               shift == 64 ? 0 : d.significand << shift};
    for (std::int32_t i = 0; i < count; ++i) {
      digits[i] = static_cast<char>('0' + times_ten(f));
      const std::uint64_t margin = margins.high[i + 1];
      if (f.high < margin || ~f.high < margin) return false;
    }
  }
  append_digit_chars(work, digits, count);
  return true;
}

}  // namespace

void emit_fraction_digits(long double d, std::int32_t count, WorkText& work) {
  const ExtendedBits bits = extended_bits(d);
  IntegerExtended exact;
  if (!bits.sign && integer_extended_of(bits, exact) &&
      multiply_out_exactly(exact, count, work)) {
    return;
  }
  multiply_out(d, count, work);
}

void emit_fraction_digits(IntegerExtended d, std::int32_t count,
                          WorkText& work) {
  if (multiply_out_exactly(d, count, work)) return;
  multiply_out(extended_value(d), count, work);
}
