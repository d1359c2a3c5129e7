// The 128-bit integers the software arithmetic computes exact results in.
#pragma once

#include <cstdint>

#if !defined(__SIZEOF_INT128__)
#error "the software unit needs the 128-bit integers of a 64-bit target"
#endif

namespace soft {

__extension__ typedef unsigned __int128 Wide;

constexpr int leading_zeros(std::uint64_t x) {
  return x == 0 ? 64 : __builtin_clzll(x);
}

constexpr int leading_zeros(Wide x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  return high != 0 ? __builtin_clzll(high)
                   : 64 + leading_zeros(static_cast<std::uint64_t>(x));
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
