#include "decimal/fixed_digits.h"

#include "decimal/emit_fraction_digits.h"
#include "decimal/exact_fraction_digits.h"
#include "decimal/integer_digits.h"
#include "decimal/integer_extended.h"
#include "decimal/powers_of_ten.h"

using namespace fixed_steps;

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

bool generate_fixed_digits(ExtendedBits bits, RealKind kind,
                           std::int32_t decimals, WorkText& work) {
  IntegerExtended d;
  if (decimals < 0 || !integer_extended_of(bits, d) || d.exponent >= 63) {
    return false;
  }
  const IntegerKindConstants& k = integer_kind_constants(kind);

  // 6. and 7. A value of 1 or more: its integer digits, then its fraction.
  //    Below 1 no quotient counts, unless d > 1 - round_correction.
  const bool has_integer_part = d.significand != 0 && d.exponent >= 0;
  if (has_integer_part) {
    const int fraction_shift = d.exponent + 1;  // 1 to 63
    if (!emit_digits_of_integer(d.significand >> (64 - fraction_shift), 0,
                                work)) {
      return false;
    }
    d = from_fraction(d.significand << fraction_shift);
  } else if (k.below_one < d) {
    return false;
  }

  // 8.
  if (work.digits_left > decimals) work.digits_left = decimals;

  // 9. Leading zeros of a fraction below one tenth.
  if (!has_integer_part && d.significand != 0) {
    const std::int32_t zeros = skip_leading_zeros(d, k);
    work.decimal_exponent -= zeros + 1;
    work.digits_left -= zeros;
  }

  // 10. d is below one here.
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
