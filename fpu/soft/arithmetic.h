// The four operations and the comparison of the unit on 80-bit values,
// each result rounded once to the 64-bit significand, to nearest with ties
// to even. Every function gives the result and the flags the unit raises;
// the unit state (soft_unit.h) keeps the flags.
//
// Exceptions come in the unit's order of priority: an unsupported or
// signaling operand (invalid), a quiet NaN operand (no exception, the NaN
// is the result), any other invalid operation or a division by zero, a
// denormal operand, then overflow, underflow and precision.
#pragma once

#include <cstdint>

#include "fpu/soft/normal_operands.h"
#include "fpu/soft/operand.h"
#include "fpu/soft/rounding.h"

namespace soft {

constexpr Raw pack(bool sign, const Rounded& r) {
  const auto sign_part = static_cast<std::uint16_t>(sign ? sign_bit : 0);
  if (r.exponent_field == extended_format.all_ones) return infinity(sign);
  return {r.significand,
          static_cast<std::uint16_t>(sign_part | r.exponent_field)};
}

// m * 2^exponent (plus a little when sticky) with the sign, rounded.
constexpr Outcome rounded(bool sign, std::int32_t exponent, Wide m, bool sticky,
                          std::uint16_t flags) {
  const Rounded r = round_to_format(exponent, m, sticky, extended_format);
  return {pack(sign, r), static_cast<std::uint16_t>(flags | r.flags)};
}

// a + b, or a - b when `subtract`. The sign of b is turned for the
// subtraction only where b is a number: a NaN comes out as it went in.
constexpr Outcome add(Raw a, Raw b, bool subtract) {
  Operand x = unpack(a);
  Operand y = unpack(b);
  Outcome special{};
  if (special_operands(a, x, b, y, special)) return special;
  if (subtract) y.sign = !y.sign;

  if (x.kind == Class::infinity && y.kind == Class::infinity) {
    if (x.sign != y.sign) return {indefinite, invalid_flag};
    return {infinity(x.sign), 0};
  }
  const std::uint16_t flags = denormal_flags(x, y);
  if (x.kind == Class::infinity) return {infinity(x.sign), flags};
  if (y.kind == Class::infinity) return {infinity(y.sign), flags};
  // Zeros of opposite signs add to +0 when rounding to nearest.
  if (x.kind == Class::zero && y.kind == Class::zero) {
    return {zero(x.sign && y.sign), flags};
  }
  if (x.kind == Class::zero) {
    return rounded(y.sign, y.exponent, y.significand, false, flags);
  }
  if (y.kind == Class::zero) {
    return rounded(x.sign, x.exponent, x.significand, false, flags);
  }

  // The larger magnitude first, both with 62 bits of room below them; the
  // smaller one's bits that fall out of 128 bits only count as sticky. In a
  // difference those lost bits borrow one unit, and leave the rest sticky.
  x = normalised(x);
  y = normalised(y);
  if (y.exponent > x.exponent ||
      (y.exponent == x.exponent && y.significand > x.significand)) {
    const Operand larger = y;
    y = x;
    x = larger;
  }
  bool sticky = false;
  const Wide big = Wide{x.significand} << 62;
  const Wide small = shift_right_sticky(Wide{y.significand} << 62,
                                        x.exponent - y.exponent, sticky);
  Wide sum = 0;
  if (x.sign == y.sign) {
    sum = big + small;
  } else {
    sum = big - small - (sticky ? 1 : 0);
    if (sum == 0 && !sticky) return {zero(false), flags};
  }
  return rounded(x.sign, x.exponent - 62, sum, sticky, flags);
}

constexpr Outcome multiply(Raw a, Raw b) {
  Outcome normal{};
  if (multiply_normal(a, b, normal)) return normal;
  const Operand x = unpack(a);
  const Operand y = unpack(b);
  Outcome special{};
  if (special_operands(a, x, b, y, special)) return special;
  const bool sign = x.sign != y.sign;
  const bool x_infinite = x.kind == Class::infinity;
  const bool y_infinite = y.kind == Class::infinity;
  if ((x_infinite && y.kind == Class::zero) ||
      (y_infinite && x.kind == Class::zero)) {
    return {indefinite, invalid_flag};
  }
  const std::uint16_t flags = denormal_flags(x, y);
  if (x_infinite || y_infinite) return {infinity(sign), flags};
  if (x.kind == Class::zero || y.kind == Class::zero) {
    return {zero(sign), flags};
  }
  const Wide product = Wide{x.significand} * y.significand;
  return rounded(sign, x.exponent + y.exponent, product, false, flags);
}

// a / b: a is the dividend.
constexpr Outcome divide(Raw a, Raw b) {
  Outcome normal{};
  if (divide_normal(a, b, normal)) return normal;
  Operand x = unpack(a);
  Operand y = unpack(b);
  Outcome special{};
  if (special_operands(a, x, b, y, special)) return special;
  const bool sign = x.sign != y.sign;
  if ((x.kind == Class::infinity && y.kind == Class::infinity) ||
      (x.kind == Class::zero && y.kind == Class::zero)) {
    return {indefinite, invalid_flag};
  }
  if (y.kind == Class::zero) {
    if (x.kind == Class::infinity) return {infinity(sign), 0};
    return {infinity(sign), zero_divide_flag};
  }
  const std::uint16_t flags = denormal_flags(x, y);
  if (x.kind == Class::infinity) return {infinity(sign), flags};
  if (y.kind == Class::infinity || x.kind == Class::zero) {
    return {zero(sign), flags};
  }

  // Significands in [2^63, 2^64): the quotient of x * 2^64 lies in
  // (2^63, 2^65); one more bit from the remainder makes at least 65 bits,
  // the rounding bit included, and the rest of the remainder is sticky.
  x = normalised(x);
  y = normalised(y);
  const WideQuotient q = divide_wide(Wide{x.significand} << 64, y.significand);
  Wide quotient = q.quotient << 1;
  // The remainder r < y, doubled: the next quotient bit is 2r >= y, and
  // what is left (2r - y or 2r) is sticky.
  const std::uint64_t rest = y.significand - q.remainder;
  const bool next_bit = q.remainder >= rest;
  if (next_bit) quotient |= 1;
  const bool sticky = next_bit ? q.remainder != rest : q.remainder != 0;
  return rounded(sign, x.exponent - y.exponent - 65, quotient, sticky, flags);
}

enum class Relation : std::uint8_t { less, equal, greater, unordered };

struct Comparison {
  Relation relation;
  std::uint16_t flags;
};

// a against b. An ordered comparison (the unit's FCOM) takes any NaN as an
// invalid operation; an unordered one (FUCOM) only a signaling NaN. Zeros
// are equal whatever their signs.
constexpr Comparison compare(Raw a, Raw b, bool ordered) {
  Operand x = unpack(a);
  Operand y = unpack(b);
  if (x.kind == Class::unsupported || y.kind == Class::unsupported) {
    return {Relation::unordered, invalid_flag};
  }
  if (is_nan(x) || is_nan(y)) {
    const bool invalid = ordered || x.kind == Class::signaling_nan ||
                         y.kind == Class::signaling_nan;
    return {Relation::unordered,
            static_cast<std::uint16_t>(invalid ? invalid_flag : 0)};
  }
  const std::uint16_t flags = denormal_flags(x, y);
  if (x.kind == Class::zero && y.kind == Class::zero) {
    return {Relation::equal, flags};
  }
  // Magnitudes as (rank, exponent, significand): zero, finite, infinity.
  const auto rank = [](const Operand& o) {
    return o.kind == Class::zero ? 0 : o.kind == Class::finite ? 1 : 2;
  };
  if (x.kind == Class::finite) x = normalised(x);
  if (y.kind == Class::finite) y = normalised(y);
  if (x.sign != y.sign && !(x.kind == Class::zero || y.kind == Class::zero)) {
    return {x.sign ? Relation::less : Relation::greater, flags};
  }
  // Same sign, or one of them zero: compare magnitudes, then apply signs.
  int order = 0;  // -1: |a| < |b|
  if (rank(x) != rank(y)) {
    order = rank(x) < rank(y) ? -1 : 1;
  } else if (x.kind == Class::finite) {
    if (x.exponent != y.exponent) {
      order = x.exponent < y.exponent ? -1 : 1;
    } else if (x.significand != y.significand) {
      order = x.significand < y.significand ? -1 : 1;
    }
  }
  if (order == 0) return {Relation::equal, flags};
  // The larger magnitude decides by its sign.
  const bool larger_negative = order > 0 ? x.sign : y.sign;
  const bool a_larger = order > 0;
  const bool less = a_larger ? larger_negative : !larger_negative;
  return {less ? Relation::less : Relation::greater, flags};
}

}  // namespace soft
