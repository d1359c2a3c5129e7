// Runs of decimal digits in a typed number: the digit a byte stands for, a
// run gathered into an integer, and the end of a run.
#pragma once

#include <cstdint>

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

// The byte at next[i] in its place of a word whose lowest byte is next[0].
inline std::uint64_t byte_in_word(const char* next, int i) {
  return std::uint64_t{static_cast<unsigned char>(next[i])} << (8 * i);
}

// The eight bytes from `next` as one word, the first byte lowest, whatever
// the processor's byte order: the digit tests below are written for this
// order. Compilers make it one load where the processor's order is the
// same, and one load that reverses the bytes where it is not (s390x).
inline std::uint64_t eight_bytes(const char* next) {
  return byte_in_word(next, 0) | byte_in_word(next, 1) |
         byte_in_word(next, 2) | byte_in_word(next, 3) |
         byte_in_word(next, 4) | byte_in_word(next, 5) |
         byte_in_word(next, 6) | byte_in_word(next, 7);
}

// The top bit of the first byte of `word` that is not a digit is set, and
// no bit below it: a byte b below '0' borrows in b - '0' and sets its top
// bit there, one above '9' sets it in b + 0x46 or in b - '0', and a digit
// sets neither and passes no borrow or carry to the byte after it (bits
// above the first set one mean nothing). Zero when all eight are digits.
inline std::uint64_t not_digit_bits(std::uint64_t word) {
  return ((word - 0x3030303030303030u) | (word + 0x4646464646464646u)) &
         0x8080808080808080u;
}

// Eight digits (the eight bytes from `next`, every one a digit) as one
// number: each byte less '0' is its digit; times 10 plus the word shifted
// by a byte puts 10a + b of each pair in the pair's first byte; two
// products then place the four pairs at 10^6, 10^4, 10^2 and 1 in the
// word's upper half.
inline std::uint64_t eight_digits_value(const char* next) {
  constexpr std::uint64_t zeros = 0x3030303030303030u;
  constexpr std::uint64_t pair_bytes = 0x000000FF000000FFu;
  constexpr std::uint64_t first_pairs = 100 + (std::uint64_t{1000000} << 32);
  constexpr std::uint64_t second_pairs = 1 + (std::uint64_t{10000} << 32);
  std::uint64_t word = eight_bytes(next) - zeros;
  word = word * 10 + (word >> 8);
  return ((word & pair_bytes) * first_pairs +
          ((word >> 16) & pair_bytes) * second_pairs) >>
         32;
}

// Whether the eight bytes from `next` are all digits.
inline bool eight_digits_at(const char* next) {
  return not_digit_bits(eight_bytes(next)) == 0;
}

// The end of the run of digits from `next`, eight bytes at a time.
inline const char* skip_digits(const char* next, const char* end) {
  while (end - next >= 8) {
    const std::uint64_t not_digit = not_digit_bits(eight_bytes(next));
    if (not_digit != 0) return next + __builtin_ctzll(not_digit) / 8;
    next += 8;
  }
  while (next < end && is_digit(*next)) ++next;
  return next;
}
