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

#include <cfenv>
#include <cstring>
#include <string>

#include "decimal/format_real.h"
#include "decimal/parse_real.h"
#include "decimal/stepwise/stepwise.h"

// The exceptions that are unmasked during a run.
constexpr int run_stopping_exceptions = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;

// Runs `fast` and then `stepwise` from the same flags; returns the flags
// `fast` raised (and leaves them raised) and reports any difference in the
// run-stopping ones.
template <typename Fast, typename Stepwise>
int run_both(Fast fast, Stepwise stepwise, const std::string& what) {
  std::fexcept_t before;
  std::fegetexceptflag(&before, FE_ALL_EXCEPT);
  std::feclearexcept(FE_ALL_EXCEPT);
  fast();
  const int fast_flags = std::fetestexcept(FE_ALL_EXCEPT);
  std::feclearexcept(FE_ALL_EXCEPT);
  stepwise();
  const int stepwise_flags = std::fetestexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(fast_flags & run_stopping_exceptions,
            stepwise_flags & run_stopping_exceptions)
      << "exceptions differ from the step-by-step form: " << what;
  std::fesetexceptflag(&before, FE_ALL_EXCEPT);
  std::feraiseexcept(fast_flags);
  return fast_flags;
}

inline std::string format(long double value, RealKind kind,
                          std::int32_t width, std::int32_t decimals) {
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

// The value's ten bytes, for comparing values bit for bit (NaNs and the
// sign of zero included).
inline std::string value_bytes(long double value) {
  char bytes[10];
  std::memcpy(bytes, &value, sizeof bytes);
  return std::string(bytes, sizeof bytes);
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
