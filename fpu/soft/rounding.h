// One rounding of an exact result to nearest with ties to even, into the
// extended format or into a double, as the unit rounds: the full exponent
// range, gradual underflow to denormals, overflow to infinity.
//
// Underflow as the unit reports it while underflow is masked: a result that
// is tiny (below the smallest normal once rounded as though the exponent
// had no lower limit) and inexact (once denormalised). An overflow is
// flagged with precision_flag only when the significand itself was
// rounded; the masked overflow's infinity is always inexact, which the
// unit state adds (soft_unit.h).
#pragma once

#include <cstdint>

#include "fpu/exception_flags.h"
#include "fpu/soft/wide.h"

namespace soft {

struct Format {
  int precision;  // significand bits, the leading one included
  std::int32_t bias;
  std::int32_t all_ones;  // exponent field of infinities and NaNs
};

constexpr Format extended_format = {64, 16383, 0x7FFF};
constexpr Format double_format = {53, 1023, 0x7FF};

struct Rounded {
  // 0 for a denormal (or a zero); all_ones after an overflow.
  std::int32_t exponent_field;
  // `precision` bits; the top one is set exactly when the value is normal.
  std::uint64_t significand;
  std::uint16_t flags;
};

namespace rounding_detail {

// The top bits of m after shifting it right by `shift`, rounded to nearest
// with ties to even; `inexact` tells whether anything was lost.
constexpr Wide round_shifted(Wide m, std::int32_t shift, bool sticky,
                             bool& inexact) {
  // One bit more than kept: the rounding bit.
  Wide kept = shift_right_sticky(m, shift - 1, sticky);
  const bool half = (kept & 1) != 0;
  kept >>= 1;
  inexact = half || sticky;
  const bool up = half && (sticky || (kept & 1) != 0);
  return kept + (up ? 1 : 0);
}

}  // namespace rounding_detail

// m * 2^exponent, m not zero, plus less than one unit of m's last bit when
// `sticky`: rounded into the format.
constexpr Rounded round_to_format(std::int32_t exponent, Wide m, bool sticky,
                                  const Format& f) {
  using rounding_detail::round_shifted;
  // 1. The leading bit to the top: it stands for 2^(exponent + 127).
  const int zeros = leading_zeros(m);
  m <<= zeros;
  exponent -= zeros;
  const std::int32_t field = exponent + 127 + f.bias;
  const std::int32_t dropped = 128 - f.precision;

  // 2. Rounded to the precision as though the exponent had no lower limit.
  //    A carry out of the top gives exactly the next power of two.
  bool inexact = false;
  Wide normal = round_shifted(m, dropped, sticky, inexact);
  std::int32_t normal_field = field;
  if ((normal >> f.precision) != 0) {
    normal >>= 1;
    ++normal_field;
  }
  const auto precision =
      static_cast<std::uint16_t>(inexact ? precision_flag : 0);

  // 3. Overflow, or a normal result.
  if (normal_field >= f.all_ones) {
    return {f.all_ones, 0,
            static_cast<std::uint16_t>(overflow_flag | precision)};
  }
  if (normal_field >= 1) {
    return {normal_field, static_cast<std::uint64_t>(normal), precision};
  }

  // 4. Tiny: rounded to a multiple of the smallest denormal. A carry into
  //    the integer bit makes it the smallest normal.
  const Wide denormal = round_shifted(m, dropped + 1 - field, sticky, inexact);
  const auto significand = static_cast<std::uint64_t>(denormal);
  const std::int32_t denormal_field =
      (significand >> (f.precision - 1)) != 0 ? 1 : 0;
  const auto flags =
      static_cast<std::uint16_t>(inexact ? precision_flag | underflow_flag : 0);
  return {denormal_field, significand, flags};
}

}  // namespace soft
