// Throughput of the decimal conversions beside the C library's, on the same
// inputs. Each benchmark converts one value per iteration, walking a fixed
// set of inputs generated from a fixed seed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "decimal/format_real.h"
#include "decimal/parse_real.h"
#include "fpu/extended.h"
#include "fpu/x87/long_double_bits.h"

namespace {

// The inputs are built once, on the first call of the function that returns them, and later calls
// hand back the same vector. Four runners take such a set: two format numbers and two parse
// tokens, one of each pair calling this project's conversion and the other the C library's.
// Preparation stays outside the timed loops, which hold the conversion, the barriers that keep its
// result alive and the step to the next input. The registrations at the end join a runner to a
// set, and both sides of a group get the same one.
constexpr std::size_t value_count = 1024;

// |value| = 10^u with u uniform in [low, high); the sign is random.
std::vector<long double> values_between(long double low, long double high,
                                        bool both_signs) {
  // The generator restarts from the seed on each call, so the sets draw the same underlying
  // sequence and differ by their range.
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> exponent(static_cast<double>(low),
                                                  static_cast<double>(high));
  std::vector<long double> values;
  for (std::size_t i = 0; i < value_count; ++i) {
    // The exponent is drawn as a double but the power is taken in long double, since 10^600 lies
    // far beyond a double's largest value, about 1.8 * 10^308.
    long double value = std::pow(10.0L, static_cast<long double>(exponent(random)));
    // The sign uses up a draw only when both signs are wanted, so the flag also changes the
    // magnitudes that follow.
    if (both_signs && (random() & 1) != 0) value = -value;
    values.push_back(value);
  }
  return values;
}

// The same values in the build's arithmetic: the benchmarks run on x86,
// where the C library's long double has the same bits.
std::vector<Extended> in_build_arithmetic(const std::vector<long double>& values) {
  std::vector<Extended> converted;
  for (const long double value : values) {
    converted.push_back(extended_from_bits(long_double_bits(value)));
  }
  return converted;
}

const std::vector<long double>& realistic_results() {
  static const auto values = values_between(-4.0L, 6.0L, true);
  return values;
}
const std::vector<long double>& long_fixed_results() {
  static const auto values = values_between(15.0L, 35.0L, true);
  return values;
}
const std::vector<long double>& exponent_results() {
  static const auto values = values_between(36.0L, 600.0L, true);
  return values;
}

void run_format_real(benchmark::State& state,
                     const std::vector<long double>& host_values) {
  // Converted before the loop, so the change of representation is not timed.
  const std::vector<Extended> values = in_build_arithmetic(host_values);
  char text[max_real_text];
  std::size_t i = 0;
  for (auto _ : state) {
    // Width 6 and 3 decimals match the "%6.3Lf" given to snprintf.
    const int length =
        format_real(values[i], RealKind::double_, 6, 3, text);
    benchmark::DoNotOptimize(length);
    // Makes the compiler treat the text as read, so the writes into it cannot be dropped as
    // unused.
    benchmark::ClobberMemory();
    // Wraps by comparison, 1023 going back to 0, which keeps a division out of the timed loop. The
    // set must not be empty, because the first element is read before any check.
    i = i + 1 == values.size() ? 0 : i + 1;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void run_snprintf(benchmark::State& state,
                  const std::vector<long double>& values, const char* format) {
  char text[max_real_text];
  std::size_t i = 0;
  for (auto _ : state) {
    const int length = std::snprintf(text, sizeof text, format, values[i]);
    benchmark::DoNotOptimize(length);
    benchmark::ClobberMemory();
    i = i + 1 == values.size() ? 0 : i + 1;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// The tokens: what a user types, long digit strings, large exponents.
const std::vector<std::string>& typical_tokens() {
  static const std::vector<std::string> tokens{"7", "-2.5", "0.0005",
                                               "1234567.891", "1e5"};
  return tokens;
}

// 20 to 255 digits, a point in half of them.
const std::vector<std::string>& long_tokens() {
  static const std::vector<std::string> tokens = [] {
    std::mt19937_64 random(20240612);
    std::vector<std::string> made;
    for (int i = 0; i < 64; ++i) {
      // The remainder runs from 0 to 235, which gives 20 to 255 digits.
      const std::size_t digits = 20 + random() % 236;
      std::string token;
      // A first digit from 1 to 9 leaves no leading zeros, so the whole length is significant.
      token += static_cast<char>('1' + random() % 9);
      while (token.size() < digits) token += static_cast<char>('0' + random() % 10);
      // The position runs from 1 to digits - 1, so the point has a digit on both sides.
      if (i % 2 == 1) token.insert(1 + random() % (digits - 1), ".");
      made.push_back(token);
    }
    return made;
  }();
  return tokens;
}

const std::vector<std::string>& large_exponent_tokens() {
  // 1e-9000 is below the smallest x87 long double, about 10^-4951, so strtold takes its underflow
  // path there; 1e4000 is still in range.
  static const std::vector<std::string> tokens{"1e-300", "1e4000", "1e-9000"};
  return tokens;
}

void run_parse_real(benchmark::State& state,
                    const std::vector<std::string>& tokens) {
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& token = tokens[i];
    const ParsedReal parsed =
        parse_real(token.data(), static_cast<std::int32_t>(token.size()));
    benchmark::DoNotOptimize(parsed);
    i = i + 1 == tokens.size() ? 0 : i + 1;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void run_strtold(benchmark::State& state,
                 const std::vector<std::string>& tokens) {
  std::size_t i = 0;
  for (auto _ : state) {
    char* end = nullptr;
    // strtold stops at the terminating null, while parse_real is given the length.
    const long double value = std::strtold(tokens[i].c_str(), &end);
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(end);
    i = i + 1 == tokens.size() ? 0 : i + 1;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

}  // namespace

// Names: <group>/<ours or theirs>; the runner pairs them into ratios.
BENCHMARK_CAPTURE(run_format_real, format_mix/format_real, realistic_results());
BENCHMARK_CAPTURE(run_snprintf, format_mix/snprintf_6_3Lf, realistic_results(), "%6.3Lf");
BENCHMARK_CAPTURE(run_format_real, format_fixed_long/format_real, long_fixed_results());
BENCHMARK_CAPTURE(run_snprintf, format_fixed_long/snprintf_6_3Lf, long_fixed_results(), "%6.3Lf");
BENCHMARK_CAPTURE(run_format_real, format_exponent/format_real, exponent_results());
// This group alone compares with an exponent format, as "%6.3Lf" would write out hundreds of
// digits for values up to 10^600.
BENCHMARK_CAPTURE(run_snprintf, format_exponent/snprintf_14Le, exponent_results(), "% .14Le");
BENCHMARK_CAPTURE(run_parse_real, parse_typical/parse_real, typical_tokens());
BENCHMARK_CAPTURE(run_strtold, parse_typical/strtold, typical_tokens());
BENCHMARK_CAPTURE(run_parse_real, parse_long/parse_real, long_tokens());
BENCHMARK_CAPTURE(run_strtold, parse_long/strtold, long_tokens());
BENCHMARK_CAPTURE(run_parse_real, parse_large_exponent/parse_real, large_exponent_tokens());
BENCHMARK_CAPTURE(run_strtold, parse_large_exponent/strtold, large_exponent_tokens());

BENCHMARK_MAIN();
