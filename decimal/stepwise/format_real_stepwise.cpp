// format_real step by step, as the tests' oracle: every step one operation
// on extended values in the algorithm's order, with a work text and a
// layout of its own (nothing shared with format_real but the kind table),
// so that a fault in format_real's layout shows as a difference.
#include "decimal/stepwise/stepwise.h"

namespace {

constexpr std::int32_t largest_fixed_exponent = 35;
constexpr std::int32_t quotient_ring_size = 18;

constexpr Extended ten = Extended(10);
constexpr Extended five = Extended(5);
constexpr Extended one = Extended(1);
constexpr Extended one_half = Extended(0.5);
constexpr Extended zero = Extended(0);
constexpr Extended twenty = Extended(20);

// Truncation by the library, which switches the unit's rounding control to
// truncation and back.
Extended int_part(Extended x) { return truncated(x); }
Extended frac_part(Extended x) { return x - int_part(x); }

Extended power_of_ten(std::int32_t count) {
  Extended power = one;
  for (std::int32_t i = 0; i < count; ++i) power = power * ten;
  return power;
}

// The text under construction: position 0 the sign place, 1 the carry
// digit, generated digits from 2 on.
struct Work {
  char chars[max_real_text];
  int length = 0;
  std::int32_t digits_left = 0;
  std::int32_t decimal_exponent = 0;
};

// Adds one at `position`; a '9' becomes '0' and the carry moves left, at
// most into the carry digit.
void round_up_digits(Work& work, int position) {
  for (int i = position; i >= 1; --i) {
    if (work.chars[i] != '9') {
      ++work.chars[i];
      return;
    }
    work.chars[i] = '0';
  }
}

// The digit int(...) appended: the truncation of the library, then the
// integer store; a digit of ten or more is written ten lower and carried.
void append_digit(Work& work, Extended digit) {
  if (work.length >= max_real_text) return;
  const int value =
      digit >= zero && digit < twenty ? rounded_int32(truncated(digit)) : 0;
  work.chars[work.length++] = static_cast<char>('0' + value % 10);
  if (value >= 10) round_up_digits(work, work.length - 2);
}

void emit_integer_digits(Extended d, Extended epsilon, Work& work) {
  const Extended threshold = one - epsilon;
  // 1. Quotients by ten while above 1 - epsilon; the ring keeps
  //    the last 18.
  Extended ring[quotient_ring_size];
  std::int32_t count = 0;
  for (Extended q = d; q > threshold; q = q / ten) {
    ring[count % quotient_ring_size] = q;
    ++count;
  }
  // 2. No quotient, no digit.
  if (count == 0) return;
  // 3. The power of ten of the first digit.
  work.decimal_exponent = count - 1;
  Extended carried = zero;
  // 4. The walk from the last quotient recorded toward the first.
  const std::int32_t kept =
      count < quotient_ring_size ? count : quotient_ring_size;
  const std::int32_t usable =
      count <= quotient_ring_size ? count : quotient_ring_size - 1;
  std::int32_t walked = 0;
  while (walked < usable && work.digits_left > 0) {
    const Extended q = ring[(count - 1 - walked) % quotient_ring_size];
    append_digit(work, int_part(q - carried));
    --work.digits_left;
    carried = int_part(q) * ten;
    ++walked;
  }
  // 5. A kept quotient left over rounds by its digit alone.
  if (walked < kept) {
    const Extended q = ring[(count - 1 - walked) % quotient_ring_size];
    work.digits_left = -1;
    if (int_part(q - carried) >= five) round_up_digits(work, work.length - 1);
  }
}

// The text written so far; characters past its room are dropped.
struct Out {
  char* chars;
  int length;
};

void put(char c, Out& out) {
  if (out.length < max_real_text) out.chars[out.length++] = c;
}

void put_text(const char* piece, Out& out) {
  while (*piece != '\0') put(*piece++, out);
}

// The i-th of the digits D (from 0), or '0' past them.
char digit_of(const char* digits, std::int32_t count, std::int64_t i) {
  return i >= 0 && i < count ? digits[i] : '0';
}

}  // namespace

int format_real_stepwise(Extended value, RealKind kind, std::int32_t width,
                         std::int32_t decimals, char (&text)[max_real_text]) {
  Out out{text, 0};
  // 1. The kind's constants, and its maximum length for the width -32767.
  const RealKindConstants& k = real_kind_constants(kind);
  if (width == default_real_width) width = k.max_length;
  // 2. Special values, by the exponent field alone.
  const ExtendedBits bits = extended_bits(value);
  if (bits.exponent == 32767) {
    const bool infinity = (bits.significand << 1) == 0;
    put_text(!infinity ? "Nan" : bits.sign ? "-Inf" : "+Inf", out);
  } else {
    // 3. The sign bit, and the magnitude.
    const bool negative = bits.sign;
    Extended d = magnitude(value);
    // 4. The digit budget.
    std::int32_t digits_left = k.significant_digits;
    if (decimals > digits_left) decimals = digits_left;
    if (decimals < 0) {
      if (width >= 0 && width < k.min_length) width = k.min_length;
      if (width > 0 && width < k.max_length) {
        digits_left = width - k.exponent_length - 2;
      }
    }
    // 5. The work text: sign place and carry digit.
    Work work;
    work.chars[0] = ' ';
    work.chars[1] = '0';
    work.length = 2;
    work.digits_left = digits_left;
    // 6. The integer digits.
    emit_integer_digits(d, k.epsilon, work);
    const bool wrote_integer_digits = work.length > 2;
    // 7. The fraction alone.
    if (d > one - k.epsilon) d = frac_part(d);
    // 8. The requested decimals may end the digits sooner.
    if (decimals >= 0 && work.digits_left > decimals) {
      work.digits_left = decimals;
    }
    // 9. Leading zeros of a fraction.
    if (!wrote_integer_digits && d != zero) {
      const Extended threshold = one_tenth - k.epsilon;
      while (d < threshold) {
        d = d * ten;
        --work.decimal_exponent;
        if (decimals >= 0) --work.digits_left;
      }
      --work.decimal_exponent;
    }
    // 10. Fraction digits: half a unit of the last, the lift, the rounding,
    //     a carry into the units, then the digits.
    if (work.digits_left >= 0) {
      const Extended half_unit = one_half / power_of_ten(work.digits_left);
      if (kind != RealKind::single) {
        const Extended lift = d * k.epsilon;
        d = d + lift;
      }
      if (d >= half_unit) d = d + half_unit;
      if (int_part(d) == one) {
        round_up_digits(work, work.length - 1);
        d = frac_part(d);
      }
      for (std::int32_t i = 0; i < work.digits_left; ++i) {
        d = frac_part(d) * ten;
        append_digit(work, int_part(d));
      }
    }
    // 11. The carry digit stays only when the rounding reached it.
    const char* digits = work.chars + 2;
    std::int32_t count = work.length - 2;
    std::int32_t e = work.decimal_exponent;
    if (work.chars[1] != '0') {
      --digits;
      ++count;
      ++e;
    }
    // 12. The exponent form, or the fixed form.
    if (decimals < 0 || e > largest_fixed_exponent) {
      put(negative ? '-' : ' ', out);
      put(digit_of(digits, count, 0), out);
      put('.', out);
      for (std::int32_t i = 1; i < count; ++i) put(digits[i], out);
      put('E', out);
      put(e < 0 ? '-' : '+', out);
      char reversed[12];
      int length = 0;
      for (std::int64_t m = e < 0 ? -std::int64_t{e} : e; m != 0 || length == 0;
           m /= 10) {
        reversed[length++] = static_cast<char>('0' + m % 10);
      }
      for (int i = length; i < k.exponent_length - 2; ++i) put('0', out);
      while (length > 0) put(reversed[--length], out);
    } else {
      if (negative) put('-', out);
      if (e >= 0) {
        for (std::int64_t i = 0; i <= e; ++i) {
          put(digit_of(digits, count, i), out);
        }
        if (decimals > 0) put('.', out);
        for (std::int64_t i = 1; i <= decimals; ++i) {
          put(digit_of(digits, count, e + i), out);
        }
      } else {
        put('0', out);
        if (decimals > 0) put('.', out);
        for (std::int64_t i = 0; i < decimals; ++i) {
          put(digit_of(digits, count, i + e + 1), out);
        }
      }
    }
  }
  // 13. Blanks in front up to the width; a width past the text's room
  //     fills to the room.
  const int target = width < max_real_text ? width : max_real_text;
  if (out.length < target) {
    const int shift = target - out.length;
    for (int i = out.length - 1; i >= 0; --i) text[i + shift] = text[i];
    for (int i = 0; i < shift; ++i) text[i] = ' ';
    out.length = target;
  }
  return out.length;
}
