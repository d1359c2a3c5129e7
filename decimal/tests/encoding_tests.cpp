// Every 80-bit encoding yields a bounded text, for every kind, width and
// number of decimals: the encodings the unit never produces itself
// included, which it takes as invalid operands (a NaN) or as denormals.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "decimal/tests/decimal_test_support.h"
#include "fpu/extended.h"

namespace {

constexpr std::uint64_t integer_bit = extended_integer_bit;
constexpr std::uint64_t low_bits = ~extended_integer_bit;

Extended from_bits(bool sign, std::uint16_t exponent,
                   std::uint64_t significand) {
  return extended_from_bits({sign, exponent, significand});
}

std::vector<Extended> awkward_values() {
  std::vector<Extended> values = {
      Extended(0),
      -Extended(0),
      largest_finite(),
      -largest_finite(),
      smallest_normal(),
      smallest_denormal(),
      -smallest_denormal(),
      decimal_constant("0.9999999999999999999"),
      decimal_constant("9.9999999999999999999e35"),
      decimal_constant("1e36"),
      decimal_constant("0.1"),
      Extended(0.5),
  };
  for (const bool sign : {false, true}) {
    // Unnormals: integer bit clear under a non-zero exponent.
    values.push_back(from_bits(sign, 1, 0));
    values.push_back(from_bits(sign, 16383, low_bits));
    values.push_back(from_bits(sign, 32766, 1));
    // Pseudo-denormals: integer bit set under the zero exponent.
    values.push_back(from_bits(sign, 0, integer_bit));
    values.push_back(from_bits(sign, 0, ~std::uint64_t{0}));
    // Pseudo-infinity and pseudo-NaN: integer bit clear, exponent all ones.
    values.push_back(from_bits(sign, 32767, 0));
    values.push_back(from_bits(sign, 32767, 1));
    // Largest and smallest significands of the largest finite exponent.
    values.push_back(from_bits(sign, 32766, ~std::uint64_t{0}));
    values.push_back(from_bits(sign, 32766, integer_bit));
  }
  return values;
}

const RealKind all_kinds[] = {RealKind::single,   RealKind::double_,
                              RealKind::extended, RealKind::comp,
                              RealKind::currency, RealKind::quad};

bool allowed_character(char c) {
  return std::string(" +-.0123456789EINnaf").find(c) != std::string::npos;
}

TEST(FormatBounds, EveryEncodingKindWidthAndDecimals) {
  const std::int32_t widths[] = {default_real_width, -32766, -1, 0, 1, 6,
                                 9, 16, 22, 25, 254, 255, 256, 300};
  // Under the emulator every value takes one decimals in sampling_stride,
  // a different one from value to value, so that all are met.
  if (sampling_stride > 1) {
    std::printf("Under the emulator: every value, kind and width with one "
                "in %d of the decimals (all of them on the processor "
                "itself).\n", sampling_stride);
  }
  const std::vector<Extended> values = awkward_values();
  for (std::size_t index = 0; index < values.size(); ++index) {
    const Extended value = values[index];
    const auto first = static_cast<std::int32_t>(index % sampling_stride);
    for (const RealKind kind : all_kinds) {
      const std::int32_t max_length = real_kind_constants(kind).max_length;
      for (const std::int32_t width : widths) {
        for (std::int32_t decimals = -20 + first; decimals <= 40;
             decimals += sampling_stride) {
          char text[max_real_text];
          const int length = format_real(value, kind, width, decimals, text);
          const std::int32_t minimum =
              width == default_real_width ? max_length : width;
          ASSERT_LE(length, max_real_text);
          ASSERT_GE(length, minimum < max_real_text ? minimum : max_real_text);
          for (int i = 0; i < length; ++i) {
            ASSERT_TRUE(allowed_character(text[i]))
                << std::string(text, static_cast<std::size_t>(length));
          }
        }
      }
    }
  }
}

// The unit reads a pseudo-denormal as the denormal-exponent value it
// spells, so it prints as the smallest normal with the same significand.
TEST(FormatEncodings, PseudoDenormalPrintsAsItsValue) {
  const Extended pseudo = from_bits(false, 0, integer_bit);
  EXPECT_EQ(
      format(pseudo, RealKind::double_, default_real_width, -1),
      format(smallest_normal(), RealKind::double_, default_real_width, -1));
}

// Exponent all ones: the low 63 bits decide, the integer bit is not read.
TEST(FormatEncodings, PseudoInfinityAndPseudoNan) {
  EXPECT_EQ(format(from_bits(false, 32767, 0), RealKind::double_, 6, 3),
            "  +Inf");
  EXPECT_EQ(format(from_bits(true, 32767, 0), RealKind::double_, 6, 3),
            "  -Inf");
  EXPECT_EQ(format(from_bits(true, 32767, 1), RealKind::double_, 6, 3),
            "   Nan");
}

}  // namespace
