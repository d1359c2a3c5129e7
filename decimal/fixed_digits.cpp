// Steps 6 to 10 of format_real on integers, for the fixed form of values
// below 2^63 (fixed_digits.h), and the integer forms of the kind constants
// and half units they compare and add.
#include "decimal/fixed_digits.h"

#include "decimal/emit_fraction_digits.h"
#include "decimal/exact_fraction_digits.h"
#include "decimal/integer_digits.h"
#include "decimal/integer_extended.h"
#include "decimal/powers_of_ten.h"

using namespace fixed_form_steps;

const IntegerKindConstants integer_kind_table[6] = {
    // single
    {{0xFFFFFFFFF8CB535A, -24}, {0xFFFFFE000000000E, -1},
     {0xCCCCBCCCCCCCCD40, -4}},
    // double
    {{0x800000000C4D485B, -52}, {0xFFFFFFFFFFFFF000, -1},
     {0xCCCCCCCCCCCC4CCD, -4}},
    // extended
    {{0x800000000759A1CE, -63}, {0xFFFFFFFFFFFFFFFE, -1},
     {0xCCCCCCCCCCCCCCBD, -4}},
    // comp
    {{0x800000000C4D485B, -52}, {0xFFFFFFFFFFFFF000, -1},
     {0xCCCCCCCCCCCC4CCD, -4}},
    // currency
    {{0x800000000759A1CE, -63}, {0xFFFFFFFFFFFFFFFE, -1},
     {0xCCCCCCCCCCCCCCBD, -4}},
    // quad
    {{0x800000000759A1CE, -63}, {0xFFFFFFFFFFFFFFFE, -1},
     {0xCCCCCCCCCCCCCCBD, -4}},
};

namespace {

// One half divided by 10^n is 2^(-1-n) / 5^n. Up to n = 23, 5^n lies below
// 2^54 and is exact; 2^k / 5^n is formed by long division, with k chosen
// so that the quotient has 64 bits, and rounded once. 5^n is odd, so the
// remainder is never half of it: there is no tie.
constexpr IntegerExtended half_unit_of(std::int32_t n) {
  if (n == 0) return {std::uint64_t{1} << 63, -1};
  std::uint64_t five_power = 1;
  for (std::int32_t i = 0; i < n; ++i) five_power *= 5;
  int bits = 0;  // 2^(bits - 1) < 5^n < 2^bits
  while ((five_power >> bits) != 0) ++bits;
  const int k = 63 + bits;
  std::uint64_t quotient = 0;
  std::uint64_t remainder = 0;
  for (int bit = k; bit >= 0; --bit) {
    remainder = remainder * 2 + (bit == k ? 1 : 0);
    quotient = quotient * 2;
    if (remainder >= five_power) {
      remainder -= five_power;
      quotient += 1;
    }
  }
  const std::int32_t exponent = 62 - k - n;
  if (remainder * 2 > five_power) {
    ++quotient;
    if (quotient == 0) return {std::uint64_t{1} << 63, exponent + 1};
  }
  return {quotient, exponent};
}

constexpr IntegerHalfUnitTable make_integer_half_units() {
  IntegerHalfUnitTable table{};
  for (std::int32_t n = 0; n <= largest_half_unit_power; ++n) {
    table.value[n] = half_unit_of(n);
  }
  return table;
}

}  // namespace

const IntegerHalfUnitTable integer_half_units = make_integer_half_units();

bool generate_fixed_digits(ExtendedBits bits, RealKind kind,
                           std::int32_t decimals, WorkText& work) {
  IntegerExtended d;
  if (decimals < 0 || !integer_extended_of(bits, d) || d.exponent >= 63) {
    return false;
  }
  const IntegerKindConstants& k = integer_kind_constants(kind);

  // 6. and 7. A value of 1 or more: its integer digits, then its fraction.
  //    Below 1 no quotient counts, unless d > 1 - epsilon.
  const bool has_integer_part = d.significand != 0 && d.exponent >= 0;
  if (has_integer_part) {
    const int fraction_shift = d.exponent + 1;  // 1 to 63
    if (!emit_digits_of_integer(d.significand >> (64 - fraction_shift), 0,
                                work)) {
      return false;
    }
    d = from_fraction(d.significand << fraction_shift);
  } else if (k.one_minus_epsilon < d) {
    return false;
  }

  // 8. The requested decimals may end the digits sooner.
  if (work.digits_left > decimals) work.digits_left = decimals;

  // 9. Leading zeros of a fraction below one tenth.
  if (!has_integer_part && d.significand != 0) {
    const std::int32_t zeros = skip_leading_zeros(d, k);
    work.decimal_exponent -= zeros + 1;
    work.digits_left -= zeros;
  }

  // 10. Fraction digits, rounded half-up once at the last of them; d is
  //     below one here.
  if (work.digits_left >= 0) {
    const std::int32_t count = work.digits_left;
    if (round_fraction(d, count, kind, k)) {
      round_up_digits(work, work.length - 1);
    }
    if (!emit_exact_fraction_digits(d, count, work)) {
      emit_fraction_digits(d, count, work);
    }
  }
  return true;
}
