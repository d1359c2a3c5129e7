// Powers of ten as the conversions form them: one multiplied by ten, n
// times, each product rounded to the extended format. The same n always
// gives the same value, so they are formed once, by the compiler, with the
// same multiplications (its arithmetic on extended values rounds each
// product to nearest with ties to even, as the unit does); the tests
// compare every entry with the multiplications done by the unit at run
// time.
#pragma once

#include <cstdint>

#include "fpu/extended.h"

// 10^4932 is the largest power inside the extended range (about 1.19e4932);
// the next multiplication overflows.
constexpr std::int32_t largest_power_of_ten = 4932;

struct PowerOfTenTable {
  Extended value[largest_power_of_ten + 1];
};

// value[n] is one multiplied by ten n times.
extern const PowerOfTenTable powers_of_ten;

// 10^22 is the largest power of ten a double holds exactly (5^22 < 2^53);
// up to it the products above are exact and equal these doubles.
constexpr std::int32_t largest_double_power_of_ten = 22;
extern const double double_powers_of_ten[largest_double_power_of_ten + 1];

// The most decimals any kind asks for, and so the largest power the
// fraction digits of format_real divide one half by.
constexpr std::int32_t largest_half_unit_power = 23;

struct HalfUnitTable {
  Extended value[largest_half_unit_power + 1];
};

// value[n] is one half divided by powers_of_ten.value[n], rounded once.
extern const HalfUnitTable half_units;
