// A 128-bit unsigned integer made of two 64-bit words, for compilers
// without a 128-bit type (32-bit ARM, i386): the software unit's Wide there
// (two_word/wide_integer.h). Every operation gives the bits the built-in
// type gives, so the unit computes the same results on either; a build
// option puts this one on x86-64 too, where the x87 is its oracle.
//
// The operations are those of the unit: sums, differences, products (of
// two values below 2^64 in full), shifts by 0 to 127 places, bitwise and
// and or, comparisons, and the quotient and remainder by a divisor below
// 2^64.
#pragma once

#include <cstdint>
#include <type_traits>

namespace soft {

class TwoWords {
 public:
  constexpr TwoWords() = default;
  constexpr TwoWords(std::uint64_t low)  // NOLINT: as the built-in type
      : low_(low) {}
  constexpr TwoWords(std::uint64_t high, std::uint64_t low)
      : high_(high), low_(low) {}

  // The low bits, as a conversion of the built-in type keeps them.
  template <typename Integer,
            std::enable_if_t<std::is_integral<Integer>::value, int> = 0>
  constexpr explicit operator Integer() const {
    return static_cast<Integer>(low_);
  }

  constexpr std::uint64_t high() const { return high_; }
  constexpr std::uint64_t low() const { return low_; }

 private:
  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

constexpr std::uint64_t high_word(TwoWords x) { return x.high(); }
constexpr std::uint64_t low_word(TwoWords x) { return x.low(); }

constexpr TwoWords operator+(TwoWords a, TwoWords b) {
  const std::uint64_t low = a.low() + b.low();
  return {a.high() + b.high() + (low < a.low() ? 1 : 0), low};
}

constexpr TwoWords operator-(TwoWords a, TwoWords b) {
  return {a.high() - b.high() - (a.low() < b.low() ? 1 : 0),
          a.low() - b.low()};
}

namespace two_words_detail {

// a * b in full: four products of 32-bit halves.
constexpr TwoWords product(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a_low = a & 0xFFFFFFFFu;
  const std::uint64_t a_high = a >> 32;
  const std::uint64_t b_low = b & 0xFFFFFFFFu;
  const std::uint64_t b_high = b >> 32;
  const std::uint64_t low_low = a_low * b_low;
  const std::uint64_t high_low = a_high * b_low;
  const std::uint64_t low_high = a_low * b_high;
  const std::uint64_t high_high = a_high * b_high;
  const std::uint64_t middle =
      (low_low >> 32) + (high_low & 0xFFFFFFFFu) + (low_high & 0xFFFFFFFFu);
  return {high_high + (high_low >> 32) + (low_high >> 32) + (middle >> 32),
          (middle << 32) | (low_low & 0xFFFFFFFFu)};
}

}  // namespace two_words_detail

// The product modulo 2^128, as the built-in type wraps.
constexpr TwoWords operator*(TwoWords a, TwoWords b) {
  const TwoWords low = two_words_detail::product(a.low(), b.low());
  return {low.high() + a.high() * b.low() + a.low() * b.high(), low.low()};
}

constexpr TwoWords operator<<(TwoWords x, int count) {
  if (count == 0) return x;
  if (count >= 64) return {x.low() << (count - 64), 0};
  return {(x.high() << count) | (x.low() >> (64 - count)), x.low() << count};
}

constexpr TwoWords operator>>(TwoWords x, int count) {
  if (count == 0) return x;
  if (count >= 64) return {0, x.high() >> (count - 64)};
  return {x.high() >> count, (x.low() >> count) | (x.high() << (64 - count))};
}

constexpr TwoWords operator&(TwoWords a, TwoWords b) {
  return {a.high() & b.high(), a.low() & b.low()};
}

constexpr TwoWords operator|(TwoWords a, TwoWords b) {
  return {a.high() | b.high(), a.low() | b.low()};
}

constexpr bool operator==(TwoWords a, TwoWords b) {
  return a.high() == b.high() && a.low() == b.low();
}
constexpr bool operator!=(TwoWords a, TwoWords b) { return !(a == b); }
constexpr bool operator<(TwoWords a, TwoWords b) {
  return a.high() != b.high() ? a.high() < b.high() : a.low() < b.low();
}
constexpr bool operator>(TwoWords a, TwoWords b) { return b < a; }
constexpr bool operator<=(TwoWords a, TwoWords b) { return !(b < a); }
constexpr bool operator>=(TwoWords a, TwoWords b) { return !(a < b); }

constexpr TwoWords& operator+=(TwoWords& a, TwoWords b) { return a = a + b; }
constexpr TwoWords& operator-=(TwoWords& a, TwoWords b) { return a = a - b; }
constexpr TwoWords& operator|=(TwoWords& a, TwoWords b) { return a = a | b; }
constexpr TwoWords& operator<<=(TwoWords& a, int count) {
  return a = a << count;
}
constexpr TwoWords& operator>>=(TwoWords& a, int count) {
  return a = a >> count;
}
constexpr TwoWords& operator++(TwoWords& a) { return a = a + 1; }

struct TwoWordsQuotient {
  TwoWords quotient;
  std::uint64_t remainder;
};

namespace two_words_detail {

// (high * 2^64 + low) / divisor for high < divisor, so that the quotient
// fits 64 bits: long division in 32-bit digits, each estimated from the
// top digits of what is left and the top digit of the divisor (normalised
// first), then lowered at most twice.
constexpr TwoWordsQuotient divide_below(std::uint64_t high, std::uint64_t low,
                                        std::uint64_t divisor) {
  constexpr std::uint64_t base = std::uint64_t{1} << 32;
  constexpr std::uint64_t digit_mask = base - 1;
  // 1. The divisor's top bit set, the dividend shifted with it.
  const int shift = __builtin_clzll(divisor);
  divisor <<= shift;
  const std::uint64_t divisor_high = divisor >> 32;
  const std::uint64_t divisor_low = divisor & digit_mask;
  const std::uint64_t top =
      shift == 0 ? high : (high << shift) | (low >> (64 - shift));
  low <<= shift;

  // 2. One quotient digit of (rest * 2^32 + next) / divisor, rest below the
  //    divisor: the estimate from rest's top digits is at most two too
  //    large. What is left, below the divisor, goes to `left`.
  const auto quotient_digit = [divisor, divisor_high, divisor_low](
                                  std::uint64_t rest, std::uint64_t next,
                                  std::uint64_t& left) {
    std::uint64_t q = rest / divisor_high;
    std::uint64_t r = rest - q * divisor_high;
    while (q >= base || q * divisor_low > ((r << 32) | next)) {
      --q;
      r += divisor_high;
      if (r >= base) break;
    }
    // Modulo 2^64: the true difference is below the divisor.
    left = ((rest << 32) | next) - q * divisor;
    return q;
  };
  std::uint64_t rest = 0;
  const std::uint64_t upper = quotient_digit(top, low >> 32, rest);
  std::uint64_t left = 0;
  const std::uint64_t lower = quotient_digit(rest, low & digit_mask, left);

  // 3. The remainder shifted back.
  return {(upper << 32) | lower, left >> shift};
}

}  // namespace two_words_detail

// numerator / divisor and its remainder, divisor not zero. The unit's
// quotients mostly fit 64 bits, and then the upper word's division is
// skipped.
constexpr TwoWordsQuotient divide_wide(TwoWords numerator,
                                       std::uint64_t divisor) {
  const bool short_quotient = numerator.high() < divisor;
  const std::uint64_t upper = short_quotient ? 0 : numerator.high() / divisor;
  const std::uint64_t rest =
      short_quotient ? numerator.high() : numerator.high() % divisor;
  const TwoWordsQuotient lower =
      two_words_detail::divide_below(rest, numerator.low(), divisor);
  return {TwoWords{upper, lower.quotient.low()}, lower.remainder};
}

}  // namespace soft
