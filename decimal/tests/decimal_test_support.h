// Helpers shared by the decimal conversion tests.
//
// Every text and value the tables check is computed twice: by format_real
// and parse_real, and by their step-by-step forms (decimal/stepwise). The
// two must agree on the text or the value's bits, and on the exceptions
// the run would stop at (overflow, division by zero, invalid operation;
// exceptions are masked here, so they only set flags). Each table thus
// tests both forms, and the flags stay as format_real or parse_real left
// them.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "decimal/format_real.h"
#include "decimal/parse_real.h"
#include "decimal/stepwise/stepwise.h"
#include "fpu/extended.h"
#include "tests/support/decimal_constants.h"

// The random and sweeping cases a test runs: all of them on the processor
// itself; one in CALCULATOR_EMULATED_SAMPLING under a user-mode emulator of
// another processor (qemu-<processor>-static; the build sets it there),
// where every case costs 10 to 50 times more. What such a build checks
// that no other does is the same code compiled for its processor, and a
// fault of word size, byte order or code generation shows alike in all the
// cases; every case runs on x86-64, natively, on the x87, on the software
// unit and on its two-word integers. Chosen cases (the tables, boundaries
// and hand-overs) run whole everywhere. A sampling test says what it ran.
#ifndef CALCULATOR_EMULATED_SAMPLING
#define CALCULATOR_EMULATED_SAMPLING 1
#endif
constexpr int sampling_stride = CALCULATOR_EMULATED_SAMPLING;

// How many of `all` random cases to run: all, or one in sampling_stride.
inline int sampled_cases(int all) {
  if (sampling_stride == 1) return all;
  const int taken = all / sampling_stride;
  std::printf("Under the emulator: %d of the %d random cases (all of them on "
              "the processor itself).\n", taken, all);
  return taken;
}

// Runs `stepwise` and then `fast`, each from clear flags; returns the flags
// `fast` raised (and leaves them raised) and reports any difference in the
// ones that stop a run.
template <typename Fast, typename Stepwise>
std::uint16_t run_both(Fast fast, Stepwise stepwise, const std::string& what) {
  clear_exception_flags();
  stepwise();
  const std::uint16_t stepwise_flags = exception_flags();
  clear_exception_flags();
  fast();
  const std::uint16_t fast_flags = exception_flags();
  EXPECT_EQ(fast_flags & stopping_exception_flags,
            stepwise_flags & stopping_exception_flags)
      << "exceptions differ from the step-by-step form: " << what;
  return fast_flags;
}

// Values the tests name by their bits.
inline Extended largest_finite() {
  return extended_from_bits({false, 32766, ~std::uint64_t{0}});
}
inline Extended smallest_normal() {
  return extended_from_bits({false, 1, extended_integer_bit});
}
inline Extended smallest_denormal() {
  return extended_from_bits({false, 0, 1});
}
inline Extended infinity() {
  return extended_from_bits({false, 32767, extended_integer_bit});
}
inline Extended quiet_nan() {
  return extended_from_bits(
      {false, 32767, extended_integer_bit | extended_integer_bit >> 1});
}

inline bool is_finite(Extended x) {
  return !is_infinity_or_nan(extended_bits(x));
}
inline bool sign_of(Extended x) { return extended_bits(x).sign; }

// Significands of normal values (integer bit set) for the tables of integer
// steps: every one within `spread` of each edge, on both sides, then
// `randoms` drawn from `random`.
inline std::vector<std::uint64_t> significands_near(
    std::initializer_list<std::uint64_t> edges, std::uint64_t spread,
    int randoms, std::mt19937_64& random) {
  std::vector<std::uint64_t> values;
  for (const std::uint64_t edge : edges) {
    for (std::uint64_t k = 0; k < spread; ++k) {
      if (edge - k >= extended_integer_bit) values.push_back(edge - k);
      if (edge + k >= edge) values.push_back(edge + k);
    }
  }
  for (int i = 0; i < randoms; ++i) {
    values.push_back(random() | extended_integer_bit);
  }
  return values;
}

// The value, hidden from the compiler: what is computed from it is
// computed at run time, by the build's arithmetic.
inline Extended at_run_time(Extended x) {
  asm volatile("" : "+m"(x));
  return x;
}

inline std::string format(Extended value, RealKind kind, std::int32_t width,
                          std::int32_t decimals) {
  char text[max_real_text];
  char oracle[max_real_text];
  int length = 0;
  int oracle_length = 0;
  run_both(
      [&] { length = format_real(value, kind, width, decimals, text); },
      [&] {
        oracle_length =
            format_real_stepwise(value, kind, width, decimals, oracle);
      },
      "format_real");
  const std::string result(text, static_cast<std::size_t>(length));
  EXPECT_EQ(result,
            std::string(oracle, static_cast<std::size_t>(oracle_length)))
      << "format_real differs from the step-by-step form";
  return result;
}

// The value's ten bytes, the significand's lowest first, for comparing
// values bit for bit (NaNs and the sign of zero included).
inline std::string value_bytes(Extended value) {
  const ExtendedBits bits = extended_bits(value);
  const unsigned top = bits.exponent | (bits.sign ? 0x8000u : 0u);
  std::string bytes;
  for (int i = 0; i < 8; ++i) {
    bytes += static_cast<char>(bits.significand >> (8 * i));
  }
  bytes += static_cast<char>(top);
  bytes += static_cast<char>(top >> 8);
  return bytes;
}

inline ParsedReal parse(const std::string& text) {
  const auto length = static_cast<std::int32_t>(text.size());
  ParsedReal parsed{};
  ParsedReal oracle{};
  run_both([&] { parsed = parse_real(text.data(), length); },
           [&] { oracle = parse_real_stepwise(text.data(), length); },
           "parse_real \"" + text + "\"");
  EXPECT_EQ(parsed.error_position, oracle.error_position) << text;
  EXPECT_EQ(value_bytes(parsed.value), value_bytes(oracle.value))
      << "parse_real differs from the step-by-step form: \"" << text << '"';
  return parsed;
}
