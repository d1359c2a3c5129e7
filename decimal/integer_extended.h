// Positive extended values held as integers, and the few operations
// format_real does on them, each rounded to nearest with ties to even as
// the unit rounds an extended result. Moving a value between the unit and
// the integer registers costs more than the operations themselves, so the
// common texts are computed here from the value's bits, never leaving the
// integer registers.
#pragma once

#include <cstdint>

#include "fpu/extended.h"
#include "fpu/soft/wide.h"

// significand * 2^(exponent - 63), significand in [2^63, 2^64); zero has
// the significand 0. The exponents stay far from the ends of the extended
// range wherever these are used, so nothing overflows or underflows.
struct IntegerExtended {
  std::uint64_t significand;
  std::int32_t exponent;
};

// A canonical finite extended value's magnitude (a normal value or zero);
// false for any other encoding.
inline bool integer_extended_of(ExtendedBits bits, IntegerExtended& value) {
  if (bits.exponent == 0) {
    value = {0, 0};
    return bits.significand == 0;
  }
  value = {bits.significand,
           std::int32_t{bits.exponent} - extended_exponent_bias};
  return bits.exponent != extended_exponent_all_ones &&
         (bits.significand & extended_integer_bit) != 0;
}

inline IntegerExtended integer_extended(Extended value) {
  IntegerExtended result;
  integer_extended_of(extended_bits(value), result);
  return result;
}

inline Extended extended_value(IntegerExtended value) {
  if (value.significand == 0) return Extended{};
  const auto exponent =
      static_cast<std::uint16_t>(value.exponent + extended_exponent_bias);
  return extended_from_bits({false, exponent, value.significand});
}

inline bool operator<(IntegerExtended a, IntegerExtended b) {
  if (a.significand == 0 || b.significand == 0) {
    return a.significand == 0 && b.significand != 0;
  }
  return a.exponent != b.exponent ? a.exponent < b.exponent
                                  : a.significand < b.significand;
}

namespace integer_extended_detail {

struct Wide {
  std::uint64_t high;
  std::uint64_t low;
};

// a * b in full, in the 128-bit integers of the build (fpu/soft/wide.h).
constexpr Wide multiply_wide(std::uint64_t a, std::uint64_t b) {
  const soft::Wide product = soft::Wide{a} * b;
  return {soft::high_word(product), soft::low_word(product)};
}

constexpr std::uint64_t half = std::uint64_t{1} << 63;

// significand + remainder / 2^64 (+ a little more when `sticky`), with the
// significand's top bit set, rounded to nearest with ties to even.
inline IntegerExtended round_to_nearest(std::uint64_t significand,
                                        std::uint64_t remainder, bool sticky,
                                        std::int32_t exponent) {
  const bool up = remainder > half ||
                  (remainder == half && (sticky || (significand & 1) != 0));
  if (!up) return {significand, exponent};
  if (significand == ~std::uint64_t{0}) return {half, exponent + 1};
  return {significand + 1, exponent};
}

}  // namespace integer_extended_detail

// a * b, both non-zero.
inline IntegerExtended multiply(IntegerExtended a, IntegerExtended b) {
  using namespace integer_extended_detail;
  const Wide p = multiply_wide(a.significand, b.significand);
  const std::int32_t exponent = a.exponent + b.exponent;
  if ((p.high & half) != 0) {
    return round_to_nearest(p.high, p.low, false, exponent + 1);
  }
  return round_to_nearest((p.high << 1) | (p.low >> 63), p.low << 1, false,
                          exponent);
}

// a + b, with a >= b > 0.
inline IntegerExtended add_to_larger(IntegerExtended a, IntegerExtended b) {
  using namespace integer_extended_detail;
  const std::int32_t difference = a.exponent - b.exponent;
  // b below half a last place of a: the sum rounds to a (never a tie).
  if (difference > 64) return a;
  // Both on a 128-bit scale whose upper half is a's significand.
  const std::uint64_t b_high =
      difference == 64 ? 0 : b.significand >> difference;
  const std::uint64_t b_low =
      difference == 0 ? 0 : b.significand << (64 - difference);
  const std::uint64_t high = a.significand + b_high;
  if (high >= a.significand) {
    return round_to_nearest(high, b_low, false, a.exponent);
  }
  // The sum carried into a 129th bit.
  return round_to_nearest(half | (high >> 1), (high << 63) | (b_low >> 1),
                          (b_low & 1) != 0, a.exponent + 1);
}

// a + b, both non-zero.
inline IntegerExtended add(IntegerExtended a, IntegerExtended b) {
  return a < b ? add_to_larger(b, a) : add_to_larger(a, b);
}
