#include "decimal/work_text.h"

namespace {

// An integral extended value between 0 and 19 as an int. Anything else
// (only a NaN, which an unsupported encoding turns into) counts as 0, so the
// conversion to int is always defined.
int digit_value(long double digit) {
  if (digit >= 0.0L && digit < 20.0L) return static_cast<int>(digit);
  return 0;
}

}  // namespace

void start_work_text(WorkText& work, std::int32_t digits_left) {
  work.chars[sign_place] = ' ';
  work.chars[carry_digit] = '0';
  work.length = first_digit;
  work.digits_left = digits_left;
  work.decimal_exponent = 0;
}

void round_up_digits(WorkText& work, int position) {
  if (position >= work.length) return;
  for (int i = position; i >= carry_digit; --i) {
    if (work.chars[i] != '9') {
      ++work.chars[i];
      return;
    }
    work.chars[i] = '0';
  }
}

void append_digit(WorkText& work, long double digit) {
  if (work.length >= max_work_text) return;
  const int value = digit_value(digit);
  work.chars[work.length++] = static_cast<char>('0' + value % 10);
  if (value >= 10) round_up_digits(work, work.length - 2);
}
