// format_real on any 80-bit bit pattern (unnormals, pseudo-denormals and
// pseudo-infinities included), any kind byte, widths from -32767 to 300 and
// decimals from -20 to 40.
//
// The text is at most 255 characters, written into a buffer of exactly
// that size, and at least as long as the width (up to 255). After its
// blanks it is "+Inf", "-Inf" or "Nan" for an all-ones exponent and only
// then; otherwise the fixed form with the requested decimals (lowered to
// the kind's digits) or the exponent form, the latter when decimals < 0 or
// the value reaches 10^36. For every encoding the unit itself produces, no
// exception that would stop the run is raised, and the text reads back as
// the value to within half a unit of the last digit generated, the small
// lift before rounding and one extended rounding per step by ten.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "fuzz/conversion_calls.h"
#include "fpu/x87/long_double_bits.h"

namespace {

// Integer digits from 10^18 on come from at most this many kept quotients.
constexpr std::int32_t ring_digits = 17;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Digits from `at` on; returns how many.
std::size_t digits_from(const std::string& text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && is_digit(text[end])) ++end;
  return end - at;
}

// The value as the host's long double, for the read-back checks, which the
// C library computes: the fuzz targets are built for x86-64, where that is
// the same 80-bit format.
long double host_value(const ExtendedBits& bits) {
  return long_double_from_bits(bits);
}

long double power_of_ten(std::int32_t power) {
  return std::pow(10.0L, static_cast<long double>(power));
}

// value / 10^power in two steps, so that no power overflows.
long double scaled_down(long double value, std::int32_t power) {
  const std::int32_t half = power / 2;
  return value * power_of_ten(-half) * power_of_ten(-(power - half));
}

// Encodings x87 arithmetic produces: zeros, denormals and pseudo-denormals
// (exponent field 0), and finite values with the integer bit set. The unit
// rejects unnormals as invalid operands; the calculator never has one.
bool produced_by_the_unit(const ExtendedBits& bits) {
  return bits.exponent == 0 || (bits.significand & extended_integer_bit) != 0;
}

struct Call {
  long double value;
  RealKind kind;
  const RealKindConstants* k;
  std::int32_t width;     // -32767 replaced by max_length
  std::int32_t decimals;  // lowered to the kind's digits
};

// Relative error that is not rounding: one extended rounding per step by
// ten (about |exponent| of them, and the fraction digits), and the lift by
// epsilon that every kind but single gets before rounding.
long double noise(const Call& c, std::int32_t exponent) {
  const long double steps = std::abs(exponent) + 64;
  const long double lift =
      c.kind == RealKind::single ? 0.0L : 101.0L / 100 * c.k->epsilon;
  return steps * 0x1p-62L + lift;
}

// Within the kind's tolerance of a power of ten, a quotient just below one
// may yield a leading '0' digit, which takes one of the digits.
bool near_power_of_ten(long double magnitude, const RealKindConstants& k) {
  if (magnitude == 0.0L) return false;
  const auto nearest = static_cast<std::int32_t>(std::lround(std::log10(magnitude)));
  const long double ratio = scaled_down(magnitude, nearest);
  return std::fabs(ratio - 1.0L) < 16.0L * k.epsilon + 1.0L / 1e15L;
}

void check_fixed(const std::string& body, const Call& c) {
  std::size_t at = body[0] == '-' ? 1 : 0;
  const std::size_t integer_digits = digits_from(body, at);
  FUZZ_CHECK(integer_digits >= 1 && integer_digits <= 36);
  std::string digits = body.substr(at, integer_digits);
  at += integer_digits;
  if (c.decimals > 0) {
    FUZZ_CHECK(at < body.size() && body[at] == '.');
    FUZZ_CHECK(digits_from(body, at + 1) ==
               static_cast<std::size_t>(c.decimals));
    digits += body.substr(at + 1, static_cast<std::size_t>(c.decimals));
    at += 1 + static_cast<std::size_t>(c.decimals);
  }
  FUZZ_CHECK(at == body.size());
  FUZZ_CHECK((body[0] == '-') == std::signbit(c.value));

  // Rounding happened at the last decimal or at the last significant digit
  // generated, whichever is higher; further places are '0'.
  const long double magnitude = std::fabs(c.value);
  long double unit = power_of_ten(-c.decimals);
  std::int32_t first_place = 0;
  const std::size_t first = digits.find_first_not_of('0');
  if (first != std::string::npos) {
    first_place = static_cast<std::int32_t>(integer_digits) - 1 -
                  static_cast<std::int32_t>(first);
    std::int32_t significant = c.k->significant_digits;
    if (first_place >= 18 && significant > ring_digits) {
      significant = ring_digits;
    }
    std::int32_t last_place = first_place - significant + 1;
    if (near_power_of_ten(magnitude, *c.k)) ++last_place;
    if (power_of_ten(last_place) > unit) unit = power_of_ten(last_place);
  }
  const long double read_back = std::fabs(std::strtold(body.c_str(), nullptr));
  const long double tolerance =
      0.5L * unit * (1.0L + 1e-12L) + magnitude * noise(c, first_place);
  FUZZ_CHECK(std::fabs(read_back - magnitude) <= tolerance);
}

void check_exponent(const std::string& text_after_padding, const Call& c) {
  // Sign place, one digit, point, digits, 'E', sign, exponent digits.
  const std::string body = text_after_padding[0] == '-'
                               ? text_after_padding
                               : " " + text_after_padding;
  FUZZ_CHECK((body[0] == '-') == std::signbit(c.value));
  FUZZ_CHECK(body.size() >= 5 && is_digit(body[1]) && body[2] == '.');
  const std::size_t more_digits = digits_from(body, 3);
  const std::size_t e = 3 + more_digits;
  FUZZ_CHECK(e + 2 < body.size() && body[e] == 'E');
  FUZZ_CHECK(body[e + 1] == '+' || body[e + 1] == '-');
  const std::size_t exponent_digits = digits_from(body, e + 2);
  FUZZ_CHECK(e + 2 + exponent_digits == body.size());
  FUZZ_CHECK(exponent_digits >= 1 && exponent_digits <= 4);
  FUZZ_CHECK(static_cast<std::int32_t>(exponent_digits) >=
             c.k->exponent_length - 2);

  // The digits the budget allows (the kind's, or what a narrow width
  // leaves), one more when the rounding carried into a new digit; integer
  // digits from 10^18 on come from the kept quotients alone.
  std::int32_t budget = c.k->significant_digits;
  if (c.decimals < 0) {
    std::int32_t w = c.width;
    if (w >= 0 && w < c.k->min_length) w = c.k->min_length;
    if (w > 0 && w < c.k->max_length) budget = w - c.k->exponent_length - 2;
  }
  const auto count = static_cast<std::int32_t>(1 + more_digits);
  const long double magnitude = std::fabs(c.value);
  if (magnitude < 9e17L) {
    FUZZ_CHECK(count == budget || count == budget + 1);
  } else if (magnitude > 2e18L) {
    const std::int32_t kept = budget < ring_digits ? budget : ring_digits;
    FUZZ_CHECK(count == kept || count == kept + 1);
  }

  // The digits read back as the value scaled by the exponent, rounded at
  // the last of them.
  const std::int32_t exponent = std::atoi(body.c_str() + e + 1);
  const long double read_back =
      std::strtold(body.substr(1, e - 1).c_str(), nullptr);
  const long double expected = scaled_down(magnitude, exponent);
  const long double tolerance = 0.5L * power_of_ten(1 - count) * (1.0L + 1e-12L) +
                                expected * noise(c, exponent) + 0x1p-16300L;
  FUZZ_CHECK(std::fabs(read_back - expected) <= tolerance);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const FormatCall input = consume_format_call(provider);
  const ExtendedBits bits = input.bits;
  const RealKind kind = input.kind;
  const std::int32_t width = input.width;
  const std::int32_t decimals = input.decimals;
  const Extended value = extended_from_bits(bits);

  const Formatted formatted =
      format_exactly(format_real, value, kind, width, decimals);
  const std::string& text = formatted.text;
  const std::uint16_t flags = formatted.flags;
  const auto length = static_cast<std::int32_t>(text.size());

  const RealKindConstants& k = real_kind_constants(kind);
  const std::int32_t asked = width == default_real_width ? k.max_length : width;
  FUZZ_CHECK(length >= (asked < max_real_text ? asked : max_real_text));
  for (const char c : text) {
    FUZZ_CHECK(is_digit(c) || (c != '\0' && std::strchr(" .+-EINafn", c)));
  }

  // The text after the blanks put in front; the sign place of the exponent
  // form is one of them.
  const std::size_t first = text.find_first_not_of(' ');
  FUZZ_CHECK(first != std::string::npos);
  const std::string body = text.substr(first);

  if (is_infinity_or_nan(bits)) {
    FUZZ_CHECK(flags == 0);
    if (is_infinity(bits)) {
      FUZZ_CHECK(body == (bits.sign ? "-Inf" : "+Inf"));
    } else {
      FUZZ_CHECK(body == "Nan");
    }
    return 0;
  }
  FUZZ_CHECK(body != "+Inf" && body != "-Inf" && body != "Nan");
  // Unnormals: any text of the shapes above will do.
  if (!produced_by_the_unit(bits)) return 0;
  FUZZ_CHECK(flags == 0);

  const Call call{
      host_value(bits), kind, &k, asked,
      decimals > k.significant_digits ? k.significant_digits : decimals};
  if (body.find('E') == std::string::npos) {
    FUZZ_CHECK(decimals >= 0);
    check_fixed(body, call);
  } else {
    // Asked for, or the value reaches 10^36 with the rounding.
    FUZZ_CHECK(decimals < 0 || std::fabs(call.value) >= 9.9e35L);
    check_exponent(body, call);
  }
  return 0;
}
