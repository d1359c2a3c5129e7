// Multiplication and division of two normal values whose result is normal:
// the case the conversions and the dialogue meet almost always, computed on
// the significands directly. Anything else (zeros, denormals, infinities,
// NaNs, unsupported encodings, a result that overflows or is tiny) is left
// to the general operations of arithmetic.h, which give the same result for
// these operands too; the fast forms only skip their classification.
#pragma once

#include <cstdint>

#include "fpu/soft/operand.h"

namespace soft {

namespace normal_detail {

constexpr std::uint64_t half = std::uint64_t{1} << 63;

// The biased exponent of a normal value, or 0 for any other encoding.
constexpr std::int32_t normal_field(Raw x) {
  const std::int32_t field = x.sign_exponent & exponent_field;
  const bool normal = field != 0 && field != exponent_field &&
                      (x.significand & integer_bit) != 0;
  return normal ? field : 0;
}

// significand (64 bits, top bit set) plus less than one of its last place
// (`round`, half of a place at 2^63, and `sticky`), rounded to nearest with
// ties to even, with the sign and biased exponent; false where the result
// is not a normal value. A value below the smallest normal is rounded at
// another place (among denormals), so it is refused before any rounding.
constexpr bool pack_rounded(bool sign, std::int32_t field,
                            std::uint64_t significand, std::uint64_t round,
                            bool sticky, Outcome& out) {
  if (field < 1) return false;
  const bool up =
      round > half || (round == half && (sticky || (significand & 1) != 0));
  if (up && ++significand == 0) {
    significand = integer_bit;
    ++field;
  }
  if (field >= exponent_field) return false;
  out = {
      {significand, static_cast<std::uint16_t>((sign ? sign_bit : 0) | field)},
      static_cast<std::uint16_t>(round != 0 || sticky ? precision_flag : 0)};
  return true;
}

}  // namespace normal_detail

// a * b for normal a and b with a normal product; false, with `out`
// untouched, for any other operands.
constexpr bool multiply_normal(Raw a, Raw b, Outcome& out) {
  using namespace normal_detail;
  const std::int32_t ea = normal_field(a);
  const std::int32_t eb = normal_field(b);
  if (ea == 0 || eb == 0) return false;
  // The product of two significands in [2^63, 2^64) lies in [2^126, 2^128).
  const Wide p = Wide{a.significand} * b.significand;
  const bool sign = ((a.sign_exponent ^ b.sign_exponent) & sign_bit) != 0;
  const std::uint64_t high = high_word(p);
  const std::uint64_t low = low_word(p);
  if ((high & integer_bit) != 0) {
    return pack_rounded(sign, ea + eb - bias + 1, high, low, false, out);
  }
  return pack_rounded(sign, ea + eb - bias, (high << 1) | (low >> 63), low << 1,
                      false, out);
}

// a / b for normal a and b with a normal quotient; false, with `out`
// untouched, for any other operands.
constexpr bool divide_normal(Raw a, Raw b, Outcome& out) {
  using namespace normal_detail;
  const std::int32_t ea = normal_field(a);
  const std::int32_t eb = normal_field(b);
  if (ea == 0 || eb == 0) return false;
  const std::uint64_t x = a.significand;
  const std::uint64_t y = b.significand;
  const bool sign = ((a.sign_exponent ^ b.sign_exponent) & sign_bit) != 0;
  // x * 2^64 / y lies in (2^63, 2^65): its top bit is x >= y, and the rest
  // is (x mod y) * 2^64 / y, whose quotient fits 64 bits.
  const bool top = x >= y;
  const WideQuotient q = divide_wide(Wide{top ? x - y : x} << 64, y);
  const std::uint64_t quotient = low_word(q.quotient);
  const std::uint64_t remainder = q.remainder;
  if (top) {
    // Quotient bits 64..1 are kept; bit 0 is the rounding bit.
    return pack_rounded(sign, ea - eb + bias, integer_bit | (quotient >> 1),
                        (quotient & 1) != 0 ? half : 0, remainder != 0, out);
  }
  // All 64 quotient bits are kept; the remainder against y decides.
  const std::uint64_t rest = y - remainder;  // remainder < y
  const std::uint64_t round = remainder > rest    ? half + 1
                              : remainder == rest ? half
                                                  : remainder != 0;
  return pack_rounded(sign, ea - eb + bias - 1, quotient, round, false, out);
}

}  // namespace soft
