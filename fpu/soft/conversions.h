// The unit's conversions between 80-bit values and doubles and integers,
// and the truncation of a value to a whole number.
#pragma once

#include <cstdint>

#include "fpu/soft/arithmetic.h"

namespace soft {

namespace double_bits {
constexpr std::uint64_t sign = std::uint64_t{1} << 63;
constexpr std::int32_t fraction_bits = 52;
constexpr std::uint64_t fraction = (std::uint64_t{1} << fraction_bits) - 1;
constexpr std::uint64_t quiet = std::uint64_t{1} << 51;
constexpr std::uint64_t infinity = std::uint64_t{0x7FF} << fraction_bits;
// The unit's default NaN in the double format.
constexpr std::uint64_t indefinite = 0xFFF8000000000000;
}  // namespace double_bits

// A double loaded into the unit: exact. A signaling NaN is an invalid
// operation and comes in quiet; a denormal is a denormal operand.
constexpr Outcome from_double(std::uint64_t bits) {
  const bool sign = (bits & double_bits::sign) != 0;
  const auto field = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & double_bits::fraction;
  const auto sign_part = static_cast<std::uint16_t>(sign ? sign_bit : 0);
  if (field == 0x7FF) {
    if (fraction == 0) return {infinity(sign), 0};
    const Raw nan = {integer_bit | (fraction << 11),
                     static_cast<std::uint16_t>(sign_part | exponent_field)};
    if ((fraction & double_bits::quiet) != 0) return {nan, 0};
    return {quieted(nan), invalid_flag};
  }
  if (field == 0) {
    if (fraction == 0) return {zero(sign), 0};
    // fraction * 2^-1074, normalised: always a normal extended value.
    return rounded(sign, -1074, fraction, false, denormal_flag);
  }
  return {{integer_bit | (fraction << 11),
           static_cast<std::uint16_t>(sign_part | (field - 1023 + bias))},
          0};
}

// The value stored as a double, rounded once; an unsupported encoding or a
// signaling NaN is an invalid operation, and a NaN keeps the top bits of
// its significand.
constexpr std::uint64_t to_double(Raw a, std::uint16_t& flags) {
  const Operand x = unpack(a);
  const std::uint64_t sign = x.sign ? double_bits::sign : 0;
  flags = 0;
  switch (x.kind) {
    case Class::unsupported:
      flags = invalid_flag;
      return double_bits::indefinite;
    case Class::quiet_nan:
    case Class::signaling_nan:
      flags = signaling_flag(x);
      return sign | double_bits::infinity | double_bits::quiet |
             ((x.significand & ~integer_bit) >> 11);
    case Class::infinity:
      return sign | double_bits::infinity;
    case Class::zero:
      return sign;
    case Class::finite:
      break;
  }
  const Rounded r =
      round_to_format(x.exponent, x.significand, false, double_format);
  // A store that overflows raises the overflow alone: nothing is stored
  // while it is unmasked, and the unit state adds the inexact infinity's
  // flag while it is masked.
  flags = (r.flags & overflow_flag) != 0 ? overflow_flag : r.flags;
  if (r.exponent_field == double_format.all_ones) {
    return sign | double_bits::infinity;
  }
  return sign | (static_cast<std::uint64_t>(r.exponent_field) << 52) |
         (r.significand & double_bits::fraction);
}

// An integer loaded into the unit: exact, no exception. Zero is +0.
constexpr Raw from_integer(bool negative, std::uint64_t magnitude) {
  if (magnitude == 0) return zero(false);
  const int shift = leading_zeros(magnitude);
  return {magnitude << shift,
          static_cast<std::uint16_t>((negative ? sign_bit : 0) |
                                     (63 - shift + bias))};
}

// x truncated toward zero, with the sign of x: the unit's FRNDINT under
// the rounding control "toward zero". An unsupported encoding or a
// signaling NaN is an invalid operation, a denormal a denormal operand,
// and a value with a fraction an inexact result.
constexpr Outcome truncate(Raw a) {
  Operand x = unpack(a);
  switch (x.kind) {
    case Class::unsupported:
      return {indefinite, invalid_flag};
    case Class::signaling_nan:
      return {quieted(a), invalid_flag};
    case Class::quiet_nan:
    case Class::infinity:
      return {a, 0};
    case Class::zero:
      return {zero(x.sign), 0};
    case Class::finite:
      break;
  }
  const auto denormal =
      static_cast<std::uint16_t>(x.denormal ? denormal_flag : 0);
  x = normalised(x);
  std::uint64_t whole = 0;
  if (x.exponent >= 0) {
    whole = x.significand;
  } else if (x.exponent > -64) {
    whole = x.significand & ~((std::uint64_t{1} << -x.exponent) - 1);
  }
  const auto inexact =
      static_cast<std::uint16_t>(whole != x.significand ? precision_flag : 0);
  const auto flags = static_cast<std::uint16_t>(denormal | inexact);
  if (whole == 0) return {zero(x.sign), flags};
  return {
      pack(x.sign, round_to_format(x.exponent, whole, false, extended_format)),
      flags};
}

// The unit's integer store to 32 bits, rounding to nearest: a NaN, an
// infinity, an unsupported encoding or a value outside the range is an
// invalid operation and gives the integer indefinite, the lowest int.
constexpr std::int32_t to_int32(Raw a, std::uint16_t& flags) {
  constexpr std::int32_t integer_indefinite = INT32_MIN;
  Operand x = unpack(a);
  flags = 0;
  if (x.kind == Class::zero) return 0;
  if (x.kind != Class::finite) {
    flags = invalid_flag;
    return integer_indefinite;
  }
  x = normalised(x);
  // |x| at or above 2^32 is out of range whatever the rounding.
  if (x.exponent >= -31) {
    flags = invalid_flag;
    return integer_indefinite;
  }
  bool inexact = false;
  bool sticky = false;
  Wide kept = shift_right_sticky(x.significand, -x.exponent - 1, sticky);
  const bool half = (kept & 1) != 0;
  kept >>= 1;
  inexact = half || sticky;
  if (half && (sticky || (kept & 1) != 0)) ++kept;
  const Wide limit = x.sign ? Wide{0x80000000u} : Wide{0x7FFFFFFFu};
  if (kept > limit) {
    flags = invalid_flag;
    return integer_indefinite;
  }
  flags = inexact ? precision_flag : 0;
  const auto magnitude = static_cast<std::int64_t>(kept);
  return static_cast<std::int32_t>(x.sign ? -magnitude : magnitude);
}

}  // namespace soft
