// The bits of the x87's long double as integers: the ten bytes the unit
// stores, its 64-bit significand, then sign and exponent; the rest of
// sizeof(long double) is padding. Only where long double is the x87's
// format (x86), whose byte order is its own.
#pragma once

#include <cstdint>
#include <limits>

#include "fpu/extended_bits.h"

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "long double is the x87 extended format");

namespace x87_detail {

// Packed: the significand's alignment would otherwise pad the image beyond
// a 12-byte long double (32-bit Windows).
struct [[gnu::packed]] LongDoubleImage {
  std::uint64_t significand;
  std::uint16_t sign_exponent;
  std::uint16_t padding[(sizeof(long double) - 10) / 2];
};
static_assert(sizeof(LongDoubleImage) == sizeof(long double),
              "the image covers the whole long double");

}  // namespace x87_detail

inline ExtendedBits long_double_bits(long double value) {
  const auto image = __builtin_bit_cast(x87_detail::LongDoubleImage, value);
  return {(image.sign_exponent & 0x8000u) != 0,
          static_cast<std::uint16_t>(image.sign_exponent & 0x7FFFu),
          image.significand};
}

// Any encoding, the constants among them: formed by the compiler where the
// bits are constants.
constexpr long double long_double_from_bits(ExtendedBits bits) {
  const x87_detail::LongDoubleImage image = {
      bits.significand,
      static_cast<std::uint16_t>((bits.exponent & 0x7FFFu) |
                                 (bits.sign ? 0x8000u : 0u)),
      {}};
  return __builtin_bit_cast(long double, image);
}
