// The floating-point kinds a value can stand for, and the constants each
// gives the formatter: text lengths, exponent digits and rounding tolerance.
#pragma once

#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the 80-bit extended format (64-bit significand) is required");

enum class RealKind : std::uint8_t {
  single = 0,
  double_ = 1,
  extended = 2,
  comp = 3,
  currency = 4,
  quad = 5,
};
