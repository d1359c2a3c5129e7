// The conversions' constants as the x87 holds them, recorded as integers:
// constants_tests checks that every build forms the same bits, and on x86
// x87_constants_tests that the x87 itself gives the recorded ones.
#pragma once

#include <cstdint>

#include "decimal/integer_part.h"
#include "decimal/long_mantissa.h"
#include "decimal/powers_of_ten.h"
#include "decimal/real_kind.h"
#include "fpu/extended.h"

namespace recorded_constants {

struct Constant {
  const char* name;
  const char* decimal;  // the number it stands for, or is nearest to
  Extended value;       // as this build forms it
  ExtendedBits x87;     // the x87's bits
};

inline const Constant constants[] = {
    {"round correction of single", "1.1920928955e-07",
     real_kind_table[0].epsilon,
     {false, 0x3FE7, 0xFFFFFFFFF8CB535A}},
    {"round correction of double", "2.2204460493e-16",
     real_kind_table[1].epsilon,
     {false, 0x3FCB, 0x800000000C4D485B}},
    {"round correction of extended", "1.0842021725e-19",
     real_kind_table[2].epsilon,
     {false, 0x3FC0, 0x800000000759A1CE}},
    {"round correction of comp", "2.2204460493e-16",
     real_kind_table[3].epsilon,
     {false, 0x3FCB, 0x800000000C4D485B}},
    {"round correction of currency", "1.0842021725e-19",
     real_kind_table[4].epsilon,
     {false, 0x3FC0, 0x800000000759A1CE}},
    {"round correction of quad", "1.0842021725e-19",
     real_kind_table[5].epsilon,
     {false, 0x3FC0, 0x800000000759A1CE}},
    {"one tenth", "0.1", one_tenth, {false, 0x3FFB, 0xCCCCCCCCCCCCCCCD}},
    {"where integers start, 2^63", "9223372036854775808",
     integer_part_detail::two_to_63, {false, 0x403E, 0x8000000000000000}},
    {"where digits stop counting, 2^65", "36893488147419103232",
     digits_only_counted_from, {false, 0x4040, 0x8000000000000000}},
};

// The digests of the tables the compiler forms: powers_of_ten (one
// multiplied by ten, each product rounded) and half_units (one half divided
// by each power, rounded), every entry's bits folded in order.
constexpr std::uint64_t powers_of_ten_digest = 0x731161B354B54037;
constexpr std::uint64_t half_units_digest = 0xD24E7D85398A310F;

inline std::uint64_t folded(std::uint64_t digest, const ExtendedBits& bits) {
  const auto mix = [](std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15u + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDu;
  };
  digest = mix(digest, bits.significand);
  return mix(digest, bits.exponent | (bits.sign ? 0x8000u : 0u));
}

}  // namespace recorded_constants
