// Runs of decimal digits in a typed number: the digit a byte stands for, a
// run gathered into an integer, and the end of a run.
#pragma once

#include <cstdint>
#include <cstring>

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The digit a byte stands for, or a number above 9.
inline unsigned digit_of(char c) {
  return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
}

// The run of digits from `next` up to `end` gathered into `integer` as
// integer * 10 + digit, which wraps past 2^64: the callers stop the run
// where it still fits. Returns the end of the run.
[[gnu::always_inline]] inline const char* gather_digits(
    const char* next, const char* end, std::uint64_t& integer) {
  std::uint64_t gathered = integer;
  for (; next < end; ++next) {
    const unsigned digit = digit_of(*next);
    if (digit > 9) break;
    gathered = gathered * 10 + digit;
  }
  integer = gathered;
  return next;
}

// Eight digits (the eight bytes from `next`, every one a digit, checked by
// the caller) as one number. With the first digit in the lowest byte of the
// word: each byte less '0' is its digit; times 10 plus the word shifted by
// a byte puts 10a + b of each pair in the pair's first byte; two products
// then place the four pairs at 10^6, 10^4, 10^2 and 1 in the word's upper
// half.
inline std::uint64_t eight_digits_value(const char* next) {
  constexpr std::uint64_t zeros = 0x3030303030303030u;
  constexpr std::uint64_t pair_bytes = 0x000000FF000000FFu;
  constexpr std::uint64_t first_pairs = 100 + (std::uint64_t{1000000} << 32);
  constexpr std::uint64_t second_pairs = 1 + (std::uint64_t{10000} << 32);
  std::uint64_t word;
  std::memcpy(&word, next, sizeof word);
  word -= zeros;
  word = word * 10 + (word >> 8);
  return ((word & pair_bytes) * first_pairs +
          ((word >> 16) & pair_bytes) * second_pairs) >>
         32;
}

// Whether the eight bytes from `next` are all digits (see skip_digits).
inline bool eight_digits_at(const char* next) {
  std::uint64_t word;
  std::memcpy(&word, next, sizeof word);
  return (((word - 0x3030303030303030u) | (word + 0x4646464646464646u)) &
          0x8080808080808080u) == 0;
}

// The end of the run of digits from `next`, eight bytes at a time. In a
// word read in memory order (the targets are little-endian), a byte b below
// '0' borrows in b - '0' and sets its top bit there, one above '9' sets it
// in b + 0x46 or in b - '0', and a digit sets neither and passes no borrow
// or carry to the byte after it: so the lowest top bit set marks the first
// byte that is not a digit.
inline const char* skip_digits(const char* next, const char* end) {
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
                "the first byte is the lowest of the word");
  constexpr std::uint64_t zeros = 0x3030303030303030u;
  constexpr std::uint64_t above_nine = 0x4646464646464646u;
  constexpr std::uint64_t top_bits = 0x8080808080808080u;
  while (end - next >= 8) {
    std::uint64_t word;
    std::memcpy(&word, next, sizeof word);
    const std::uint64_t not_digit =
        ((word - zeros) | (word + above_nine)) & top_bits;
    if (not_digit != 0) return next + __builtin_ctzll(not_digit) / 8;
    next += 8;
  }
  while (next < end && is_digit(*next)) ++next;
  return next;
}
