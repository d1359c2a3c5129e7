// Operands for comparing the software unit with the x87: every class of
// 80-bit encoding, weighted toward the places where results change
// behaviour (the ends of the range, denormals, ties and carries of the
// rounding), and doubles around the edges of the double range.
#pragma once

#include <cstdint>
#include <random>

#include "fpu/extended_bits.h"

namespace edge_operands {

enum class OperandClass : std::uint8_t {
  zero,
  denormal,
  pseudo_denormal,
  unnormal,
  near_one,
  near_overflow,   // whose sums and products leave the range
  near_underflow,  // whose products and quotients fall below it
  smallest_normal,
  largest_finite,
  infinity,
  quiet_nan,
  signaling_nan,
  pseudo_infinity_or_nan,
  any_bits,
};

constexpr int operand_classes = 14;

class Generator {
 public:
  explicit Generator(std::uint64_t seed) : random_(seed) {}

  std::uint64_t bits() { return random_(); }
  std::uint64_t below(std::uint64_t n) { return random_() % n; }

  // A significand below the integer bit: random, or with few bits set at
  // either end (sums and products of those land on ties and carries), or
  // all ones with a few low bits clear.
  std::uint64_t fraction() {
    constexpr std::uint64_t low_bits = ~extended_integer_bit;
    switch (below(6)) {
      case 0:
        return below(4);
      case 1:
        return low_bits - below(4);
      case 2:
        return std::uint64_t{1} << below(63);
      case 3:
        return (std::uint64_t{1} << below(63)) | below(4);
      case 4:
        return low_bits & (bits() << below(64));
      default:
        return bits() & low_bits;
    }
  }

  ExtendedBits operand(OperandClass c) {
    const bool sign = (bits() & 1) != 0;
    const auto exponent = [&](std::uint32_t low, std::uint32_t count) {
      return static_cast<std::uint16_t>(low + below(count));
    };
    constexpr std::uint64_t one = extended_integer_bit;
    switch (c) {
      case OperandClass::zero:
        return {sign, 0, 0};
      case OperandClass::denormal: {
        const std::uint64_t f = fraction();
        return {sign, 0, f == 0 ? 1 : f};
      }
      case OperandClass::pseudo_denormal:
        return {sign, 0, one | fraction()};
      case OperandClass::unnormal:
        return {sign, exponent(1, 32766), fraction()};
      case OperandClass::near_one:
        return {sign, exponent(16383 - 3, 7), one | fraction()};
      case OperandClass::near_overflow:
        return {sign, exponent(below(2) == 0 ? 32766 - 2 : 24575 - 2, 5),
                one | fraction()};
      case OperandClass::near_underflow:
        return {sign, exponent(below(2) == 0 ? 1 : 8191 - 2, 5),
                one | fraction()};
      case OperandClass::smallest_normal:
        return {sign, 1, one | (below(2) == 0 ? 0 : fraction())};
      case OperandClass::largest_finite:
        return {sign, 32766, ~std::uint64_t{0} - below(3)};
      case OperandClass::infinity:
        return {sign, 32767, one};
      case OperandClass::quiet_nan:
        return {sign, 32767, one | (one >> 1) | (fraction() >> 1)};
      case OperandClass::signaling_nan: {
        const std::uint64_t f = fraction() >> 2;
        return {sign, 32767, one | (f == 0 ? 1 : f)};
      }
      case OperandClass::pseudo_infinity_or_nan:
        return {sign, 32767, below(2) == 0 ? 0 : fraction()};
      case OperandClass::any_bits:
        return {sign, static_cast<std::uint16_t>(bits() & 0x7FFF), bits()};
    }
    return {sign, 0, 0};
  }

  // A second operand near the first: exponents a little apart (sums that
  // carry, cancel or land on a tie), or far apart.
  ExtendedBits partner(const ExtendedBits& a) {
    ExtendedBits b = operand(OperandClass::near_one);
    const auto shift = static_cast<std::int32_t>(below(70)) - 3;
    const std::int32_t exponent = std::int32_t{a.exponent} - shift;
    b.exponent = static_cast<std::uint16_t>(exponent < 1       ? 1
                                            : exponent > 32766 ? 32766
                                                               : exponent);
    if (below(3) == 0) b.significand = a.significand ^ (bits() & 7);
    return b;
  }

  // A double: around the largest finite value, the smallest normal and the
  // denormals, the integers, or any bits (NaNs and infinities included).
  std::uint64_t double_bits() {
    const std::uint64_t sign = (bits() & 1) << 63;
    const std::uint64_t fraction_bits = bits() & ((std::uint64_t{1} << 52) - 1);
    switch (below(5)) {
      case 0:
        return sign | ((2046 - below(3)) << 52) | fraction_bits;
      case 1:
        return sign | (below(3) << 52) | fraction_bits;
      case 2:
        return sign | (below(64) == 0 ? 0 : fraction_bits >> below(52));
      case 3:
        return sign | ((1023 + below(64)) << 52) | (fraction_bits & ~0xFFFu);
      default:
        return bits();
    }
  }

  // An extended value whose double is at an edge: around the largest
  // double, the smallest normal and the smallest denormal, with the bits
  // below the double's last place on and around the half-way point.
  ExtendedBits near_double_edge() {
    const bool sign = (bits() & 1) != 0;
    const std::int32_t edges[] = {16383 + 1023, 16383 + 1024, 16383 - 1022,
                                  16383 - 1023, 16383 - 1074, 16383 - 1075,
                                  16383 - 1060, 16383};
    const std::int32_t edge =
        edges[below(8)] + static_cast<std::int32_t>(below(5)) - 2;
    // Bits from the 53rd down: half (1 << 10) plus or minus a little, or
    // all ones (which round up and carry).
    std::uint64_t low = 0;
    switch (below(4)) {
      case 0:
        low = (std::uint64_t{1} << 10) + below(3) - 1;
        break;
      case 1:
        low = 0x7FF;
        break;
      case 2:
        low = below(2048);
        break;
      default:
        low = 0;
    }
    const std::uint64_t high =
        (extended_integer_bit | (bits() >> 1)) & ~std::uint64_t{0x7FF};
    const std::uint64_t top = below(2) == 0 ? ~std::uint64_t{0x7FF} : high;
    return {sign, static_cast<std::uint16_t>(edge), top | low};
  }

 private:
  std::mt19937_64 random_;
};

}  // namespace edge_operands
