// format_real as its numbered steps. The usual fixed-form texts are written
// by short_fixed_text.cpp; any other text comes from the steps below, where
// the fixed form's digits below 2^63 come from fixed_digits.cpp, the
// integer digits from emit_integer_digits.cpp and the fraction digits from
// emit_fraction_digits.cpp; real_layout.cpp lays them out.
#include "decimal/format_real.h"

#include "decimal/emit_fraction_digits.h"
#include "decimal/emit_integer_digits.h"
#include "decimal/fixed_digits.h"
#include "decimal/integer_part.h"
#include "decimal/powers_of_ten.h"
#include "decimal/real_layout.h"
#include "decimal/short_fixed_text.h"
#include "decimal/work_text.h"
#include "fpu/extended.h"

namespace {

constexpr std::int32_t largest_fixed_exponent = 35;

constexpr Extended ten = Extended(10);
constexpr Extended one = Extended(1);
constexpr Extended one_half = Extended(0.5);
constexpr Extended zero = Extended(0);

void put_text(const char* piece, TextBuilder& out) {
  while (*piece != '\0') out.put(*piece++);
}

// "+Inf", "-Inf" or "Nan" (a NaN whatever its sign).
void put_special(ExtendedBits bits, TextBuilder& out) {
  if (!is_infinity(bits)) {
    put_text("Nan", out);
  } else {
    put_text(bits.sign ? "-Inf" : "+Inf", out);
  }
}

// One half divided by one multiplied by ten `count` times (each product
// rounded), the quotient rounded: the same value for the same count, taken
// from the tables. No kind asks for more digits than the half units cover.
Extended half_unit(std::int32_t count) {
  if (count <= largest_half_unit_power) return half_units.value[count];
  return one_half / powers_of_ten.value[count];
}

// Steps 6 to 10 on extended values: the digits of d (the magnitude) into
// `work`, with `decimals` as step 4 left it.
void generate_digits(Extended d, RealKind kind, std::int32_t decimals,
                     WorkText& work) {
  const RealKindConstants& k = real_kind_constants(kind);

  // 6. The integer digits.
  emit_integer_digits(d, k.epsilon, work);
  const bool wrote_integer_digits = work.length > first_digit;

  // 7. Only the fraction is left to generate.
  if (d > one - k.epsilon) d = frac_part(d);

  // 8. The requested decimals may end the digits sooner.
  if (decimals >= 0 && work.digits_left > decimals) {
    work.digits_left = decimals;
  }

  // 9. Leading zeros of a fraction below one tenth; in the fixed form each
  //    uses up one decimal, so the budget can become negative.
  if (!wrote_integer_digits && d != zero) {
    const Extended threshold = one_tenth - k.epsilon;
    while (d < threshold) {
      d = d * ten;
      --work.decimal_exponent;
      if (decimals >= 0) --work.digits_left;
    }
    --work.decimal_exponent;
  }

  // 10. Fraction digits, rounded half-up once at the last of them.
  if (work.digits_left >= 0) {
    // 10.1 Half a unit of the last digit.
    const Extended half = half_unit(work.digits_left);
    // 10.2 Lift a fraction that lies just below a half-way point only
    //      because a short decimal has no exact binary form (0.0045).
    if (kind != RealKind::single) {
      const Extended lift = d * k.epsilon;
      d = d + lift;
    }
    // 10.3 The rounding, half up.
    if (d >= half) d = d + half;
    // 10.4 The rounding reached the units: carry into the digits so far.
    //      d was below one before the lift and the half unit, so it is now
    //      below two, and int(d) is one exactly when d is one or more.
    if (d >= one) {
      round_up_digits(work, work.length - 1);
      d = d - one;
    }
    // 10.5 The digits, d := frac(d) * ten each.
    emit_fraction_digits(d, work.digits_left, work);
  }
}

// Steps 5 to 13 on the work text, for every text the integers leave:
// apart, so that the common path does not set up the work text.
[[gnu::noinline]] int format_by_steps(Extended value, ExtendedBits bits,
                                      RealKind kind, std::int32_t width,
                                      std::int32_t decimals,
                                      std::int32_t digits_left,
                                      TextBuilder& out) {
  const RealKindConstants& k = real_kind_constants(kind);

  // 5. The work text: sign place and carry digit.
  WorkText work;
  start_work_text(work, digits_left);

  // 6. to 10. The digits: of the fixed form below 2^63 on integers
  //    (fixed_digits.cpp), of any other value by the steps on extended
  //    values.
  if (!generate_fixed_digits(bits, kind, decimals, work)) {
    generate_digits(magnitude(value), kind, decimals, work);
  }

  // 11. The carry digit stays only when rounding reached it.
  const int carried = work.chars[carry_digit] != '0' ? 1 : 0;
  const RealDigits digits{bits.sign, work.chars + first_digit - carried,
                          work.length - first_digit + carried,
                          work.decimal_exponent + carried};

  // 12. The exponent form, or the fixed form.
  if (decimals < 0 || digits.exponent > largest_fixed_exponent) {
    lay_out_exponent(digits, k.exponent_length, out);
  } else {
    lay_out_fixed(digits, decimals, out);
  }

  // 13. Blanks in front up to the width; a width above max_real_text fills
  //     to max_real_text only.
  return pad_to_width(out, width);
}

}  // namespace

// The numbered steps below are in the order the digits depend on: each
// arithmetic step is one extended rounding.
int format_real(Extended value, RealKind kind, std::int32_t width,
                std::int32_t decimals, char (&text)[max_real_text]) {
  TextBuilder out{text, max_real_text, 0};

  // 1. The kind's constants, and its maximum length for the width -32767.
  const RealKindConstants& k = real_kind_constants(kind);
  if (width == default_real_width) width = k.max_length;

  // 2. Infinities and NaNs, told apart by their bits alone.
  const ExtendedBits bits = extended_bits(value);
  if (is_infinity_or_nan(bits)) {
    put_special(bits, out);
    return pad_to_width(out, width);
  }

  // 3. The sign is bits.sign; the magnitude is taken in step 6.

  // 4. The digit budget: the kind's significant digits, or for the exponent
  //    form what a width below max_length leaves room for.
  std::int32_t digits_left = k.significant_digits;
  if (decimals > digits_left) decimals = digits_left;
  if (decimals < 0) {
    if (width >= 0 && width < k.min_length) width = k.min_length;
    if (width > 0 && width < k.max_length) {
      digits_left = width - k.exponent_length - 2;
    }
  }

  // 5. to 13. The usual fixed-form text straight from the bits; any
  //    other text by the steps.
  if (write_short_fixed_text(bits, kind, width, decimals, out)) {
    return out.length;
  }
  return format_by_steps(value, bits, kind, width, decimals, digits_left,
                         out);
}
