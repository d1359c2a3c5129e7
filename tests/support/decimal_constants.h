// Decimal numbers the tests use that no double holds exactly, each as the
// extended value nearest it: the value the x87 gives the decimal constant,
// written as its bits. A long double constant would round to another value
// where long double is not the x87's format (a double on 32-bit ARM, a
// pair of doubles without the exponent range on 64-bit PowerPC).
// decimal/tests/constants_tests.cpp checks every entry against the x87
// where there is one.
#pragma once

#include "fpu/extended.h"

namespace decimal_constants {

struct DecimalConstant {
  const char* text;
  ExtendedBits bits;
};

inline constexpr DecimalConstant table[] = {
    {"1e40", {false, 0x4083, 0xEB194F8E1AE525FD}},
    {"1e36", {false, 0x4076, 0xC097CE7BC90715B3}},
    {"9.9999999999999999999e35", {false, 0x4076, 0xC097CE7BC90715B3}},
    {"1e4931", {false, 0x7FFB, 0xAC23C22116CBF8A4}},
    {"1e-4000", {false, 0x0C17, 0x9C3D73864F3805C0}},
    {"1.7e308", {false, 0x43FE, 0xF2168983B9DBB274}},
    {"12345678901234567890123", {false, 0x4048, 0xA750AD939D9C5091}},
    {"0.1", {false, 0x3FFB, 0xCCCCCCCCCCCCCCCD}},
    {"0.9995", {false, 0x3FFE, 0xFFDF3B645A1CAC08}},
    {"0.9999999999999995", {false, 0x3FFE, 0xFFFFFFFFFFFFDBF9}},
    {"0.99999999999999995", {false, 0x3FFE, 0xFFFFFFFFFFFFFC66}},
    {"0.9999999999999999999", {false, 0x3FFE, 0xFFFFFFFFFFFFFFFE}},
    {"1.2345678901234565", {false, 0x3FFF, 0x9E06521462CFD124}},
    {"9.9995", {false, 0x4002, 0x9FFDF3B645A1CAC1}},
};

constexpr bool same_text(const char* a, const char* b) {
  for (; *a != '\0' && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

}  // namespace decimal_constants

// The extended value nearest the decimal number `text`, one of the table's;
// another text is an error (at compile time in a constant expression).
constexpr Extended decimal_constant(const char* text) {
  for (const decimal_constants::DecimalConstant& c : decimal_constants::table) {
    if (decimal_constants::same_text(c.text, text)) {
      return extended_from_bits(c.bits);
    }
  }
  throw "a decimal constant the table does not hold";
}
