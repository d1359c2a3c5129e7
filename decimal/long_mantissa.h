// The mantissa of parse_real, M := M x ten + digit with the product and the
// sum each rounded, read from digit runs of any length: exact in an integer
// while it fits, step by step for the few digits after that, and from 2^65
// on by the count of the remaining digits alone.
#pragma once

#include <cstdint>

#include "fpu/extended.h"

// 2^65. Once M has reached it, M x ten + digit, each operation rounded, is
// M x ten rounded for every digit: the product is at least 2^68, its last
// place at least 32, and a digit of at most 9 lies nearer the product than
// either neighbour (never half way), so the sum rounds back to the product.
// M only grows, so the same holds for every later digit: k more digits
// multiply M by ten, rounded, k times over.
constexpr Extended digits_only_counted_from = Extended(0x1p65);

struct Mantissa {
  // While M x ten + digit stays below 2^64 every product and sum is exact,
  // and M is this integer.
  std::uint64_t exact = 0;
  // From the first digit past that, M as the steps leave it.
  bool rounded_form = false;
  Extended rounded{};
  // Digits read after M reached digits_only_counted_from: each is one
  // product by ten, done when the value is asked for.
  std::int32_t products = 0;
};

// Takes the run of digits from `next` into `m`; returns the end of the run.
const char* take_mantissa_digits(const char* next, const char* end,
                                 Mantissa& m);

// M as an extended value.
Extended mantissa_value(const Mantissa& m);

// `value` multiplied by ten `count` times, each product rounded to nearest
// with ties to even: the unit's bits, computed on the significand as an
// integer, four products at a time. `value` is positive and normal, and the
// caller keeps the result inside the extended range (a mantissa of at most
// 255 digits stays below 10^255). No flag is raised: a product can only be
// inexact, and the run masks the precision exception.
//   times_ten_rounded(2^65, 1) -> 368934881474191032320
Extended times_ten_rounded(Extended value, std::int32_t count);
