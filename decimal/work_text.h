// The text under construction while format_real generates digits, with the
// digit budget and the power of ten of the first digit.
#pragma once

#include <cstdint>

#include "fpu/extended.h"

// Never reached: the digit budget keeps the text below 50 characters. Every
// write checks it all the same.
constexpr int max_work_text = 255;

// Index 0 is the sign place (a blank, or '-'); index 1 the carry digit, '0'
// until rounding carries out of the leftmost generated digit; generated
// digits follow from index 2.
constexpr int sign_place = 0;
constexpr int carry_digit = 1;
constexpr int first_digit = 2;

struct WorkText {
  char chars[max_work_text];
  int length;
  // Digits still to generate; negative once no fraction digit may follow.
  std::int32_t digits_left;
  // Power of ten of the first generated digit.
  std::int32_t decimal_exponent;
};

// " 0": sign place and carry digit; exponent 0.
inline void start_work_text(WorkText& work, std::int32_t digits_left) {
  work.chars[sign_place] = ' ';
  work.chars[carry_digit] = '0';
  work.length = first_digit;
  work.digits_left = digits_left;
  work.decimal_exponent = 0;
}

// Adds one to the digit at `position`; a digit passing '9' becomes '0' and
// the carry moves left, at most into the carry digit.
void round_up_digits(WorkText& work, int position);

// Appends the digit int(...) computed by the caller. A digit of ten or more
// is written ten lower and carried into the digit before it.
void append_digit(WorkText& work, Extended digit);

// The same for a digit (0 to 19) already held as an integer.
inline void append_digit_value(WorkText& work, int digit) {
  if (work.length >= max_work_text) return;
  work.chars[work.length++] = static_cast<char>('0' + digit % 10);
  if (digit >= 10) round_up_digits(work, work.length - 2);
}
