// The dialogue's four operations: which operation bytes compute, and what.
//
//   is_arithmetic('/')        -> true; ',', '.', CR, LF, byte 26 -> false
//   compute('/', 7.0L, 2.0L)  -> 3.5
#pragma once

#include <cstdint>

#include "fpu/extended.h"

// Only the four bytes compute; every other byte writes "operation not".
[[gnu::always_inline]] inline bool is_arithmetic(std::uint8_t byte) {
  return byte == '+' || byte == '-' || byte == '*' || byte == '/';
}

// The operation on the widened operands, first operand first, one rounding
// in extended precision. Only for the bytes is_arithmetic accepts.
// Inlined, so that in the dialogue its arithmetic stands in the dialogue's
// own code, where a fault names an address.
[[gnu::always_inline]] inline Extended compute(std::uint8_t byte, Extended x,
                                               Extended y) {
  switch (byte) {
    case '+': return x + y;
    case '-': return x - y;
    case '*': return x * y;
    default: return x / y;
  }
}
