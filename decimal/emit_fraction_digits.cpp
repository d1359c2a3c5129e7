// The fraction digits of format_real (emit_fraction_digits.h): from an
// exact 128-bit fraction where that proves the digits of the rounded
// products, by the products themselves otherwise.
#include "decimal/emit_fraction_digits.h"

#include "decimal/exact_fraction_digits.h"
#include "decimal/integer_part.h"
#include "fpu/extended.h"

namespace {

// The steps themselves, on extended values.
void multiply_out(Extended d, std::int32_t count, WorkText& work) {
  constexpr Extended ten = Extended(10);
  for (std::int32_t i = 0; i < count; ++i) {
    d = frac_part(d) * ten;
    append_digit(work, int_part(d));
  }
}

}  // namespace

void emit_fraction_digits(Extended d, std::int32_t count, WorkText& work) {
  const ExtendedBits bits = extended_bits(d);
  IntegerExtended exact;
  if (!bits.sign && integer_extended_of(bits, exact) &&
      emit_exact_fraction_digits(exact, count, work)) {
    return;
  }
  multiply_out(d, count, work);
}

void emit_fraction_digits(IntegerExtended d, std::int32_t count,
                          WorkText& work) {
  if (emit_exact_fraction_digits(d, count, work)) return;
  multiply_out(extended_value(d), count, work);
}
