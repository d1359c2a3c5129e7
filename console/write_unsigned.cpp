// write_unsigned: an unsigned value in decimal, through write_text.
#include "console/text_stream.h"

namespace {

// Digits of the largest value, 4294967295.
constexpr int max_unsigned_digits = 10;

}  // namespace

void write_unsigned(TextStream& stream, std::uint32_t value,
                    std::int32_t width) {
  if (io_result != 0) return;

  // Digits from the least significant one, filled in from the end; 0 still
  // gives one digit.
  char digits[max_unsigned_digits];
  int first = max_unsigned_digits;
  do {
    digits[--first] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);

  write_text(stream, digits + first, max_unsigned_digits - first, width);
}
