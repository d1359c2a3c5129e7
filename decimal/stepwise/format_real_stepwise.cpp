#include "decimal/real_layout.h"
#include "decimal/stepwise/stepwise.h"
#include "decimal/work_text.h"

namespace {

constexpr std::int32_t largest_fixed_exponent = 35;
constexpr std::int32_t quotient_ring_size = 18;

constexpr Extended ten = extended_literal(10.0L);
constexpr Extended five = extended_literal(5.0L);
constexpr Extended one = extended_literal(1.0L);
constexpr Extended one_half = extended_literal(0.5L);
constexpr Extended one_tenth = extended_literal(0.1L);
constexpr Extended zero = extended_literal(0.0L);
constexpr Extended twenty = extended_literal(20.0L);

// Truncation by the library, which switches the unit's rounding control to
// truncation and back.
Extended int_part(Extended x) { return truncated(x); }
Extended frac_part(Extended x) { return x - int_part(x); }

Extended power_of_ten(std::int32_t count) {
  Extended power = one;
  for (std::int32_t i = 0; i < count; ++i) power = power * ten;
  return power;
}

// The truncation of the library, then the integer store.
void append_stepwise_digit(WorkText& work, Extended digit) {
  if (work.length >= max_work_text) return;
  const int value =
      digit >= zero && digit < twenty ? rounded_int32(truncated(digit)) : 0;
  work.chars[work.length++] = static_cast<char>('0' + value % 10);
  if (value >= 10) round_up_digits(work, work.length - 2);
}

void put_text(const char* piece, TextBuilder& out) {
  while (*piece != '\0') out.put(*piece++);
}

void emit_integer_digits(Extended d, Extended round_correction,
                         WorkText& work) {
  const Extended threshold = one - round_correction;
  // 1.
  Extended ring[quotient_ring_size];
  std::int32_t count = 0;
  for (Extended q = d; q > threshold; q = q / ten) {
    ring[count % quotient_ring_size] = q;
    ++count;
  }
  // 2.
  if (count == 0) return;
  // 3.
  work.decimal_exponent = count - 1;
  Extended carried = zero;
  // 4.
  const std::int32_t kept =
      count < quotient_ring_size ? count : quotient_ring_size;
  const std::int32_t usable =
      count <= quotient_ring_size ? count : quotient_ring_size - 1;
  std::int32_t walked = 0;
  while (walked < usable && work.digits_left > 0) {
    const Extended q = ring[(count - 1 - walked) % quotient_ring_size];
    append_stepwise_digit(work, int_part(q - carried));
    --work.digits_left;
    carried = int_part(q) * ten;
    ++walked;
  }
  // 5.
  if (walked < kept) {
    const Extended q = ring[(count - 1 - walked) % quotient_ring_size];
    work.digits_left = -1;
    if (int_part(q - carried) >= five) round_up_digits(work, work.length - 1);
  }
}

}  // namespace

int format_real_stepwise(Extended value, RealKind kind, std::int32_t width,
                         std::int32_t decimals, char (&text)[max_real_text]) {
  TextBuilder out{text, max_real_text, 0};
  // 1.
  const RealKindConstants& k = real_kind_constants(kind);
  if (width == default_real_width) width = k.max_length;
  // 2.
  const ExtendedBits bits = extended_bits(value);
  if (is_infinity_or_nan(bits)) {
    if (!is_infinity(bits)) {
      put_text("Nan", out);
    } else {
      put_text(bits.sign ? "-Inf" : "+Inf", out);
    }
    return pad_to_width(out, width);
  }
  // 3.
  const bool negative = bits.sign;
  Extended d = magnitude(value);
  // 4.
  std::int32_t digits_left = k.significant_digits;
  if (decimals > digits_left) decimals = digits_left;
  if (decimals < 0) {
    if (width >= 0 && width < k.min_length) width = k.min_length;
    if (width > 0 && width < k.max_length) {
      digits_left = width - k.exponent_length - 2;
    }
  }
  // 5.
  WorkText work;
  start_work_text(work, digits_left);
  // 6.
  emit_integer_digits(d, k.round_correction, work);
  const bool wrote_integer_digits = work.length > first_digit;
  // 7.
  if (d > one - k.round_correction) d = frac_part(d);
  // 8.
  if (decimals >= 0 && work.digits_left > decimals) {
    work.digits_left = decimals;
  }
  // 9.
  if (!wrote_integer_digits && d != zero) {
    const Extended threshold = one_tenth - k.round_correction;
    while (d < threshold) {
      d = d * ten;
      --work.decimal_exponent;
      if (decimals >= 0) --work.digits_left;
    }
    --work.decimal_exponent;
  }
  // 10.
  if (work.digits_left >= 0) {
    const Extended half_unit = one_half / power_of_ten(work.digits_left);
    if (kind != RealKind::single) {
      const Extended lift = d * k.round_correction;
      d = d + lift;
    }
    if (d >= half_unit) d = d + half_unit;
    if (int_part(d) == one) {
      round_up_digits(work, work.length - 1);
      d = frac_part(d);
    }
    for (std::int32_t i = 0; i < work.digits_left; ++i) {
      d = frac_part(d) * ten;
      append_stepwise_digit(work, int_part(d));
    }
  }
  // 11.
  RealDigits digits{negative, work.chars + first_digit,
                    work.length - first_digit, work.decimal_exponent};
  if (work.chars[carry_digit] != '0') {
    digits.digits = work.chars + carry_digit;
    ++digits.count;
    ++digits.exponent;
  }
  // 12.
  if (decimals < 0 || digits.exponent > largest_fixed_exponent) {
    lay_out_exponent(digits, k.exponent_length, out);
  } else {
    lay_out_fixed(digits, decimals, out);
  }
  // 13.
  return pad_to_width(out, width);
}
