// The floating-point kinds a value can stand for, and the constants each
// gives the formatter: text lengths, exponent digits and rounding tolerance.
#pragma once

#include <cstdint>

#include "fpu/extended.h"

enum class RealKind : std::uint8_t {
  single = 0,
  double_ = 1,
  extended = 2,
  comp = 3,
  currency = 4,
  quad = 5,
};

struct RealKindConstants {
  // Width taken for the width -32767; in the exponent form, the width below
  // which the digit count comes from the width.
  std::int32_t max_length;
  // Smallest width the exponent form honours.
  std::int32_t min_length;
  // Characters of "E", the exponent sign and the exponent digits; the digits
  // are filled with leading zeros to exponent_length - 2 (none for currency).
  std::int32_t exponent_length;
  // About the kind's epsilon, the gap between 1 and the next value of the
  // kind (2^-23, 2^-52, 2^-63): a relative lift before rounding and the
  // tolerance of the digit-counting tests (1 - epsilon, one tenth - epsilon).
  Extended epsilon;
  // Starting digit budget, and the most decimals a fixed-form text can have.
  std::int32_t significant_digits;
};

namespace real_kind_detail {

// The kinds' epsilons: the extended values nearest 1.1920928955e-07,
// 2.2204460493e-16 and 1.0842021725e-19 (about 2^-23, 2^-52 and 2^-63),
// from their bits.
constexpr Extended single_epsilon =
    extended_from_bits({false, 0x3FE7, 0xFFFFFFFFF8CB535A});
constexpr Extended double_epsilon =
    extended_from_bits({false, 0x3FCB, 0x800000000C4D485B});
constexpr Extended extended_epsilon =
    extended_from_bits({false, 0x3FC0, 0x800000000759A1CE});

}  // namespace real_kind_detail

inline constexpr RealKindConstants real_kind_table[] = {
    // single, 32-bit
    {16, 8, 4, real_kind_detail::single_epsilon, 10},
    // double, 64-bit
    {22, 9, 5, real_kind_detail::double_epsilon, 15},
    // extended, 80-bit
    {25, 10, 6, real_kind_detail::extended_epsilon, 17},
    // comp, 64-bit integer
    {23, 10, 6, real_kind_detail::double_epsilon, 15},
    // currency, fixed-point
    {25, 10, 0, real_kind_detail::extended_epsilon, 23},
    // quad, 128-bit
    {25, 10, 6, real_kind_detail::extended_epsilon, 17},
};

// The extended value nearest 0.1, which the leading zeros of a fraction
// are counted against (less a round correction): one tenth rounded once.
constexpr Extended one_tenth = Extended(1) / Extended(10);

constexpr bool significant_digits_fit_lengths() {
  for (const RealKindConstants& k : real_kind_table) {
    if (k.significant_digits != k.max_length - k.exponent_length - 2) {
      return false;
    }
  }
  return true;
}
static_assert(significant_digits_fit_lengths(),
              "significant digits are max_length - exponent_length - 2");

// A value outside the enumeration is taken as double, the kind the
// calculator uses, so that no lookup leaves the table.
constexpr const RealKindConstants& real_kind_constants(RealKind kind) {
  const auto index = static_cast<std::uint8_t>(kind);
  return index < sizeof real_kind_table / sizeof real_kind_table[0]
             ? real_kind_table[index]
             : real_kind_table[static_cast<std::uint8_t>(RealKind::double_)];
}
