// The bits of an 80-bit extended value, looked at in one place: sign, biased
// exponent, and the 64-bit significand whose top bit is the explicit
// integer bit. Any bit pattern can be described, the encodings the unit
// does not produce itself (unnormals, pseudo-denormals, pseudo-infinities)
// included. The arithmetic of the build (fpu/extended.h) turns an Extended
// into these bits and back.
#pragma once

#include <cstdint>

struct ExtendedBits {
  bool sign;
  std::uint16_t exponent;     // biased by 16383, 0..32767
  std::uint64_t significand;  // bit 63 is the explicit integer bit
};

constexpr std::uint16_t extended_exponent_all_ones = 32767;
constexpr std::int32_t extended_exponent_bias = 16383;
constexpr std::uint64_t extended_integer_bit = std::uint64_t{1} << 63;

// Exponent field all ones: an infinity or a NaN.
constexpr bool is_infinity_or_nan(ExtendedBits bits) {
  return bits.exponent == extended_exponent_all_ones;
}

// Among those, an infinity has the 63 bits below the integer bit clear; the
// integer bit itself is not looked at.
constexpr bool is_infinity(ExtendedBits bits) {
  return is_infinity_or_nan(bits) &&
         (bits.significand & ~extended_integer_bit) == 0;
}
