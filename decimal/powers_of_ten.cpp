#include "decimal/powers_of_ten.h"

namespace {

constexpr PowerOfTenTable make_powers_of_ten() {
  PowerOfTenTable table{};
  long double power = 1.0L;
  for (std::int32_t n = 0; n <= largest_power_of_ten; ++n) {
    table.value[n] = power;
    if (n < largest_power_of_ten) power = power * 10.0L;
  }
  return table;
}

constexpr PowerOfTenTable constant_powers = make_powers_of_ten();

constexpr HalfUnitTable make_half_units() {
  HalfUnitTable table{};
  for (std::int32_t n = 0; n <= largest_half_unit_power; ++n) {
    table.value[n] = 0.5L / constant_powers.value[n];
  }
  return table;
}

}  // namespace

// Both tables are constants of the program image: nothing is computed at
// start-up.
const PowerOfTenTable powers_of_ten = constant_powers;
const HalfUnitTable half_units = make_half_units();
