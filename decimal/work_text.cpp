#include "decimal/work_text.h"

namespace {

// An integral extended value between 0 and 19 as an int. Anything else
// (only a NaN, which an unsupported encoding turns into) counts as 0, so the
// conversion to int is always defined. The unit stores the integral value
// with its own rounding, which leaves it unchanged: the truncating
// conversion of the language would switch the control word twice.
int digit_value(long double digit) {
  if (!(digit >= 0.0L && digit < 20.0L)) return 0;
  int value;
  asm("fistpl %0" : "=m"(value) : "t"(digit) : "st");
  return value;
}

}  // namespace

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
  append_digit_value(work, digit_value(digit));
}
