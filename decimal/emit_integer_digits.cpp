// Step 6 of format_real, the integer digits: from 2^116 on estimated
// (large_integer_digits.cpp), below that divided by ten on integers
// (quotient_chain.cpp) down to the first quotient below 2^63, whose integer
// part gives the digits (integer_digits.h); any encoding the unit does not
// produce itself by the divisions on extended values.
#include "decimal/emit_integer_digits.h"

#include <cstdint>

#include "decimal/integer_digits.h"
#include "decimal/integer_extended.h"
#include "decimal/integer_part.h"
#include "decimal/large_integer_digits.h"
#include "decimal/quotient_chain.h"
#include "fpu/extended.h"

namespace {

// Exponents of an IntegerExtended from which four quotient steps at once
// still end at 2^63 or above (10^4 < 2^14), and from which one step does.
constexpr std::int32_t four_at_once_from_exponent = 63 + 14;
constexpr std::int32_t step_from_exponent = 63;

// From 2^116 (about 10^35) on, more than 16 quotients lie at or above 2^63:
// there the estimate of emit_large_integer_digits costs less than they do.
constexpr std::int32_t estimate_from_exponent = 116;

// The quotients of step 1 and the walk over the kept ones, once the
// quotients from `q` on are known: `count` of them came before `q`.
struct Quotients {
  Extended q;
  std::int32_t count;
};

// Steps 1 to 5 on extended values, from quotient `start.q` on.
void walk_quotients(Quotients start, Extended epsilon, WorkText& work) {
  constexpr Extended ten = Extended(10);
  constexpr Extended five = Extended(5);
  constexpr Extended one = Extended(1);
  const Extended threshold = one - epsilon;

  // 1. Divide by ten while the quotient is above 1 - epsilon; a
  //    quotient just below 1 still counts, as a leading '0' digit that a
  //    rounding carry can run into. The ring keeps the last 18.
  Extended ring[quotient_ring_size];
  std::int32_t count = start.count;
  for (Extended q = start.q; q > threshold; q = q / ten) {
    ring[count % quotient_ring_size] = q;
    ++count;
  }

  // 2. No integer digit.
  if (count == 0) return;

  // 3. The power of ten of the first digit.
  work.decimal_exponent = count - 1;
  Extended carried{};

  // 4. From the most significant quotient down: each digit is the quotient
  //    less ten times the integer part of the one above it. With more than
  //    18 quotients the oldest kept one is not used, since the one below it
  //    is gone.
  const std::int32_t kept =
      count < quotient_ring_size ? count : quotient_ring_size;
  const std::int32_t usable =
      count <= quotient_ring_size ? count : quotient_ring_size - 1;
  std::int32_t walked = 0;
  while (walked < usable && work.digits_left > 0) {
    const Extended q = ring[(count - 1 - walked) % quotient_ring_size];
    append_digit(work, int_part(q - carried));
    --work.digits_left;
    carried = int_part(q) * ten;
    ++walked;
  }

  // 5. Digits remain unwritten: round by the next one alone, and let no
  //    fraction digit follow.
  if (walked < kept) {
    const Extended q = ring[(count - 1 - walked) % quotient_ring_size];
    work.digits_left = -1;
    if (int_part(q - carried) >= five) round_up_digits(work, work.length - 1);
  }
}

}  // namespace

void emit_integer_digits(Extended d, Extended epsilon, WorkText& work) {
  // Only the finite values the unit itself produces take the integer path;
  // any other encoding goes through the divisions as it is.
  const ExtendedBits bits = extended_bits(d);
  IntegerExtended q;
  if (bits.sign || !integer_extended_of(bits, q) || q.significand == 0 ||
      q.exponent < 0) {
    walk_quotients({d, 0}, epsilon, work);
    return;
  }

  // 1. From 2^116 on, the digits from one estimated quotient where its
  //    bound proves them. Otherwise: quotients at or above 2^63 are whole
  //    numbers, so their significands are divided as integers, four steps
  //    at a time while that cannot pass below 2^63, then one at a time.
  if (q.exponent >= estimate_from_exponent &&
      emit_large_integer_digits(q, work)) {
    return;
  }
  std::int32_t count = 0;
  while (q.exponent >= four_at_once_from_exponent) {
    q = divide_by_ten_steps(q);
    count += quotients_at_once;
  }
  while (q.exponent >= step_from_exponent) {
    q = divide_by_ten(q);
    ++count;
  }

  // 2. to 5. from the first quotient below 2^63 (at least 1).
  const std::uint64_t integer = q.significand >> (63 - q.exponent);
  if (emit_digits_of_integer(integer, count, work)) return;
  walk_quotients({extended_value(q), count}, epsilon, work);
}
