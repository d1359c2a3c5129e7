// Carries of the rounding inside the work text, and digits appended from
// extended values (work_text.h).
#include "decimal/work_text.h"

namespace {

constexpr Extended zero = Extended(0);
constexpr Extended twenty = Extended(20);

// An integral extended value between 0 and 19 as an int. Anything else
// (only a NaN, which an unsupported encoding turns into) counts as 0, so the
// conversion to int is always defined. The unit stores the integral value
// with its own rounding, which leaves it unchanged: the truncating
// conversion of the language would switch the control word twice.
int digit_value(Extended digit) {
  if (!(digit >= zero && digit < twenty)) return 0;
  return rounded_int32(digit);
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

void append_digit(WorkText& work, Extended digit) {
  append_digit_value(work, digit_value(digit));
}
