// The bits of an 80-bit extended value, looked at in one place: sign, biased
// exponent, and the 64-bit significand whose top bit is the explicit
// integer bit. Any bit pattern can be read or built, the encodings the unit
// does not produce itself (unnormals, pseudo-denormals, pseudo-infinities)
// included.
#pragma once

#include <cstdint>
#include <cstring>

struct ExtendedBits {
  bool sign;
  std::uint16_t exponent;     // biased by 16383, 0..32767
  std::uint64_t significand;  // bit 63 is the explicit integer bit
};

constexpr std::uint16_t extended_exponent_all_ones = 32767;
constexpr std::uint64_t extended_integer_bit = std::uint64_t{1} << 63;

// The value sits in the first ten bytes, little-endian: the significand,
// then sign and exponent; the rest of sizeof(long double) is padding.
inline ExtendedBits extended_bits(long double value) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &value, sizeof bytes);
  std::uint64_t significand = 0;
  std::memcpy(&significand, bytes, sizeof significand);
  const std::uint16_t top =
      static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8));
  return {(top & 0x8000u) != 0, static_cast<std::uint16_t>(top & 0x7FFFu),
          significand};
}

inline long double extended_from_bits(ExtendedBits bits) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &bits.significand, sizeof bits.significand);
  const unsigned top = (bits.exponent & 0x7FFFu) | (bits.sign ? 0x8000u : 0u);
  bytes[8] = static_cast<unsigned char>(top & 0xFFu);
  bytes[9] = static_cast<unsigned char>(top >> 8);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// Exponent field all ones: an infinity or a NaN.
inline bool is_infinity_or_nan(ExtendedBits bits) {
  return bits.exponent == extended_exponent_all_ones;
}

// Among those, an infinity has the 63 bits below the integer bit clear; the
// integer bit itself is not looked at.
inline bool is_infinity(ExtendedBits bits) {
  return is_infinity_or_nan(bits) &&
         (bits.significand & ~extended_integer_bit) == 0;
}
