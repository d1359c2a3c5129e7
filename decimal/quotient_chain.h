// The quotients of emit_integer_digits, q := q / ten with one rounding to
// the extended format each, computed on the significand as an integer.
//
// With q = m * 2^(e - 63) and m in [2^63, 2^64):
//   q / 10 = (m * 2^s / 5) * 2^(e - 1 - s - 63),
// where s is 2 or 3, whichever brings m * 2^s / 5 into [2^63, 2^64). Five
// is odd, so m * 2^s / 5 never lies half-way between two integers and the
// rounding to nearest is floor((m * 2^s + 2) / 5). That stays below 2^64
// (m * 2^s is a multiple of four below 5 * 2^64), so a quotient never rounds
// up into the next power of two: the result is the unit's quotient, bit for
// bit.
#pragma once

#include <cstdint>

#include "decimal/integer_extended.h"

// q / ten, one rounding.
IntegerExtended divide_by_ten(IntegerExtended q);

// Quotient steps done at once by divide_by_ten_steps.
constexpr std::int32_t quotients_at_once = 4;

// ((q / ten) / ten) / ten) / ten, each quotient rounded: the same as four
// divide_by_ten, in about the time of one.
IntegerExtended divide_by_ten_steps(IntegerExtended q);
