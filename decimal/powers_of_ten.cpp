// The tables of powers of ten and half units (powers_of_ten.h), formed by
// the compiler with the conversions' own multiplications and divisions.
#include "decimal/powers_of_ten.h"

namespace {

constexpr Extended ten = Extended(10);
constexpr Extended one_half = Extended(0.5);

constexpr PowerOfTenTable make_powers_of_ten() {
  PowerOfTenTable table{};
  Extended power = Extended(1);
  for (std::int32_t n = 0; n <= largest_power_of_ten; ++n) {
    table.value[n] = power;
    if (n < largest_power_of_ten) power = power * ten;
  }
  return table;
}

constexpr PowerOfTenTable constant_powers = make_powers_of_ten();

constexpr HalfUnitTable make_half_units() {
  HalfUnitTable table{};
  for (std::int32_t n = 0; n <= largest_half_unit_power; ++n) {
    table.value[n] = one_half / constant_powers.value[n];
  }
  return table;
}

constexpr bool doubles_are_the_powers(
    const double (&powers)[largest_double_power_of_ten + 1]) {
  for (std::int32_t n = 0; n <= largest_double_power_of_ten; ++n) {
    if (Extended(powers[n]) != constant_powers.value[n]) {
      return false;
    }
  }
  return true;
}

}  // namespace

// The tables are constants of the program image: nothing is computed at
// start-up.
const PowerOfTenTable powers_of_ten = constant_powers;
const HalfUnitTable half_units = make_half_units();
constexpr double double_powers_of_ten[largest_double_power_of_ten + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
static_assert(doubles_are_the_powers(double_powers_of_ten),
              "the doubles up to 10^22 are the extended powers");
