// The 128-bit unsigned integers the software arithmetic computes exact
// results in. The build chooses the type as it chooses the arithmetic
// (fpu/soft/int128/ or fpu/soft/two_word/ on the include path): the
// compiler's own 128-bit integer where it has one, else two 64-bit words
// with the same results. Both give Wide, high_word, low_word and divide_wide.
#pragma once

#include <cstdint>

#include <wide_integer.h>

namespace soft {

constexpr int leading_zeros(std::uint64_t x) {
  return x == 0 ? 64 : __builtin_clzll(x);
}

constexpr int leading_zeros(Wide x) {
  const std::uint64_t high = high_word(x);
  return high != 0 ? __builtin_clzll(high) : 64 + leading_zeros(low_word(x));
}

// x >> count; `sticky` is set when a bit that is not zero is shifted out.
constexpr Wide shift_right_sticky(Wide x, std::int32_t count, bool& sticky) {
  if (count <= 0) return x;
  if (count >= 128) {
    sticky = sticky || x != 0;
    return 0;
  }
  sticky = sticky || (x & ((Wide{1} << count) - 1)) != 0;
  return x >> count;
}

}  // namespace soft
