// The software unit's 128-bit unsigned integer where the compiler has one
// (GCC and clang on 64-bit targets): the built-in type itself, with the
// same functions as its two-word stand-in (two_word_integer.h).
#pragma once

#include <cstdint>

#if !defined(__SIZEOF_INT128__)
#error "this compiler has no 128-bit integer: the build takes two_word/"
#endif

namespace soft {

__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t high_word(Wide x) {
  return static_cast<std::uint64_t>(x >> 64);
}

constexpr std::uint64_t low_word(Wide x) {
  return static_cast<std::uint64_t>(x);
}

struct WideQuotient {
  Wide quotient;
  std::uint64_t remainder;
};

// numerator / divisor and its remainder, divisor not zero. The remainder
// comes from the quotient by one product instead of a second division.
constexpr WideQuotient divide_wide(Wide numerator, std::uint64_t divisor) {
  const Wide quotient = numerator / divisor;
  return {quotient,
          static_cast<std::uint64_t>(numerator - quotient * divisor)};
}

}  // namespace soft
