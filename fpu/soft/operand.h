// How the unit reads an 80-bit operand: its class, and for a finite value
// the significand and the power of two it is multiplied by. The encodings
// the unit does not support as operands (unnormals, pseudo-infinities and
// pseudo-NaNs) are an invalid operation; a denormal or pseudo-denormal is a
// denormal operand, read with the exponent of the smallest normal.
#pragma once

#include <cstdint>

#include "fpu/exception_flags.h"
#include "fpu/soft/wide.h"

namespace soft {

// The ten bytes of the value: the significand with its explicit integer
// bit, then the sign and the biased exponent.
struct Raw {
  std::uint64_t significand;
  std::uint16_t sign_exponent;
};

constexpr std::uint16_t sign_bit = 0x8000;
constexpr std::uint16_t exponent_field = 0x7FFF;
constexpr std::int32_t bias = 16383;
constexpr std::uint64_t integer_bit = std::uint64_t{1} << 63;
constexpr std::uint64_t quiet_bit = std::uint64_t{1} << 62;

// The unit's default NaN, the result of an invalid operation without a NaN
// operand: negative, quiet, nothing below the quiet bit.
constexpr Raw indefinite = {integer_bit | quiet_bit, 0xFFFF};

constexpr Raw infinity(bool sign) {
  return {integer_bit,
          static_cast<std::uint16_t>(exponent_field | (sign ? sign_bit : 0))};
}

constexpr Raw zero(bool sign) {
  return {0, static_cast<std::uint16_t>(sign ? sign_bit : 0)};
}

// A result and the exception flags its operation raised.
struct Outcome {
  Raw value;
  std::uint16_t flags;
};

enum class Class : std::uint8_t {
  zero,
  finite,
  infinity,
  quiet_nan,
  signaling_nan,
  unsupported,
};

struct Operand {
  Class kind;
  bool sign;
  bool denormal;          // exponent field 0 with a significand that is not
  std::int32_t exponent;  // finite: the value is significand * 2^exponent
  std::uint64_t significand;
};

constexpr bool is_nan(const Operand& x) {
  return x.kind == Class::quiet_nan || x.kind == Class::signaling_nan;
}

constexpr Operand unpack(Raw x) {
  const bool sign = (x.sign_exponent & sign_bit) != 0;
  const std::int32_t field = x.sign_exponent & exponent_field;
  const std::uint64_t m = x.significand;
  const bool integer = (m & integer_bit) != 0;
  if (field == exponent_field) {
    if (!integer) return {Class::unsupported, sign, false, 0, m};
    if ((m & ~integer_bit) == 0) return {Class::infinity, sign, false, 0, m};
    const Class nan =
        (m & quiet_bit) != 0 ? Class::quiet_nan : Class::signaling_nan;
    return {nan, sign, false, 0, m};
  }
  if (field == 0) {
    if (m == 0) return {Class::zero, sign, false, 0, 0};
    return {Class::finite, sign, true, 1 - bias - 63, m};
  }
  if (!integer) return {Class::unsupported, sign, false, 0, m};
  return {Class::finite, sign, false, field - bias - 63, m};
}

// A finite operand with the top bit of its significand set.
constexpr Operand normalised(Operand x) {
  const int shift = leading_zeros(x.significand);
  x.significand <<= shift;
  x.exponent -= shift;
  return x;
}

constexpr Raw quieted(Raw x) {
  return {x.significand | quiet_bit, x.sign_exponent};
}

constexpr std::uint16_t signaling_flag(const Operand& x) {
  return x.kind == Class::signaling_nan ? invalid_flag : 0;
}

// The result when at least one operand is a NaN and neither is
// unsupported: a signaling NaN is an invalid operation; of two NaNs a quiet
// one wins over a signaling one, then the larger significand, then the
// positive sign; the NaN that wins comes out quiet.
constexpr Outcome nan_result(Raw a, const Operand& x, Raw b, const Operand& y) {
  const auto flags =
      static_cast<std::uint16_t>(signaling_flag(x) | signaling_flag(y));
  if (!is_nan(y)) return {quieted(a), flags};
  if (!is_nan(x)) return {quieted(b), flags};
  if (x.kind != y.kind) {
    return {quieted(x.kind == Class::quiet_nan ? a : b), flags};
  }
  if (a.significand != b.significand) {
    return {quieted(a.significand > b.significand ? a : b), flags};
  }
  return {quieted(x.sign ? b : a), flags};
}

// Unsupported encodings and NaNs, the operands every operation of two
// values looks at first. True when `out` holds the result.
constexpr bool special_operands(Raw a, const Operand& x, Raw b,
                                const Operand& y, Outcome& out) {
  if (x.kind == Class::unsupported || y.kind == Class::unsupported) {
    out = {indefinite, invalid_flag};
    return true;
  }
  if (is_nan(x) || is_nan(y)) {
    out = nan_result(a, x, b, y);
    return true;
  }
  return false;
}

constexpr std::uint16_t denormal_flags(const Operand& x, const Operand& y) {
  return x.denormal || y.denormal ? denormal_flag : 0;
}

}  // namespace soft
