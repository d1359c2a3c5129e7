// The fixed and exponent layouts of format_real's digits, and the blanks in
// front (real_layout.h).
#include "decimal/real_layout.h"

namespace {

// The digit at `index`, or '0' past the generated digits.
char digit_at(const RealDigits& value, std::int64_t index) {
  return index >= 0 && index < value.count ? value.digits[index] : '0';
}

// |exponent| in decimal, at least `min_digits` digits.
void put_exponent_digits(std::int32_t exponent, std::int32_t min_digits,
                         TextBuilder& out) {
  std::int64_t magnitude = exponent < 0 ? -std::int64_t{exponent} : exponent;
  char reversed[20];
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  for (std::int32_t fill = count; fill < min_digits; ++fill) out.put('0');
  while (count > 0) out.put(reversed[--count]);
}

}  // namespace

namespace {

// `count` characters from `digits` (`available` of them) starting at
// `index`, '0' where the index lies outside them.
char* copy_digits(const char* digits, std::int64_t available,
                  std::int64_t index, std::int64_t count, char* to) {
  for (std::int64_t i = index; i < index + count; ++i) {
    const bool inside =
        static_cast<std::uint64_t>(i) < static_cast<std::uint64_t>(available);
    *to++ = inside ? digits[i] : '0';
  }
  return to;
}

// The fixed form written straight into the text, when it fits.
bool lay_out_fixed_directly(const RealDigits& value, std::int32_t decimals,
                            TextBuilder& out) {
  const std::int64_t integer_places =
      value.exponent >= 0 ? std::int64_t{value.exponent} + 1 : 1;
  const std::int64_t length = (value.negative ? 1 : 0) + integer_places +
                              (decimals > 0 ? 1 + std::int64_t{decimals} : 0);
  if (decimals < 0 || length > out.capacity - out.length) return false;
  char* to = out.chars + out.length;
  if (value.negative) *to++ = '-';
  // Below one the zeros between the point and the first digit count among
  // the decimals.
  const std::int64_t first_decimal =
      value.exponent >= 0 ? integer_places : std::int64_t{value.exponent} + 1;
  if (value.exponent >= 0) {
    to = copy_digits(value.digits, value.count, 0, integer_places, to);
  } else {
    *to++ = '0';
  }
  if (decimals > 0) {
    *to++ = '.';
    to = copy_digits(value.digits, value.count, first_decimal, decimals, to);
  }
  out.length = static_cast<int>(to - out.chars);
  return true;
}

}  // namespace

void lay_out_fixed(const RealDigits& value, std::int32_t decimals,
                   TextBuilder& out) {
  if (lay_out_fixed_directly(value, decimals, out)) return;
  if (value.negative) out.put('-');
  if (value.exponent >= 0) {
    const std::int64_t units = value.exponent;
    for (std::int64_t i = 0; i <= units; ++i) out.put(digit_at(value, i));
    if (decimals > 0) out.put('.');
    for (std::int64_t i = 1; i <= decimals; ++i) {
      out.put(digit_at(value, units + i));
    }
    return;
  }
  // Below one: the zeros between the point and the first digit count
  // among the decimals.
  out.put('0');
  if (decimals > 0) out.put('.');
  const std::int64_t zeros = -std::int64_t{value.exponent} - 1;
  for (std::int64_t i = 0; i < decimals; ++i) {
    out.put(digit_at(value, i - zeros));
  }
}

void lay_out_exponent(const RealDigits& value, std::int32_t exponent_length,
                      TextBuilder& out) {
  out.put(value.negative ? '-' : ' ');
  out.put(digit_at(value, 0));
  out.put('.');
  for (int i = 1; i < value.count; ++i) out.put(value.digits[i]);
  out.put('E');
  out.put(value.exponent < 0 ? '-' : '+');
  put_exponent_digits(value.exponent, exponent_length - 2, out);
}

int pad_to_width(TextBuilder& out, std::int32_t width) {
  const int target = width < out.capacity ? width : out.capacity;
  if (out.length >= target) return out.length;
  const int shift = target - out.length;
  for (int i = out.length - 1; i >= 0; --i) out.chars[i + shift] = out.chars[i];
  for (int i = 0; i < shift; ++i) out.chars[i] = ' ';
  out.length = target;
  return target;
}
