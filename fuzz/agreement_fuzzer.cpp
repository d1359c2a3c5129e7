// format_real and parse_real against their step-by-step forms, byte for
// byte, on any input.
//
// The last bytes are a format_real call laid out as in the format_real
// target: any 80-bit bit pattern, any kind byte, widths from -32767 to 300
// and decimals from -20 to 40. Both forms must write the same text of the
// same length. The bytes in front of them (at most 255) are a text for
// parse_real: both forms must give the same ten value bytes (the sign of
// zero and NaN payloads count) and the same error position. An accepted
// text's value is then formatted with the same call, which brings decimal
// values with ties and long digit runs to the formatter.
//
// Each form runs from clear x87 flags with the exceptions masked, as in the
// other targets; an exception that would stop the run must be raised by
// both forms or by neither.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <vector>

#include "decimal/extended_bits.h"
#include "decimal/format_real.h"
#include "decimal/parse_real.h"
#include "decimal/stepwise/stepwise.h"
#include "fuzz/fuzz_check.h"

namespace {

constexpr std::size_t max_text = 255;
constexpr std::int32_t largest_width = 300;
constexpr std::int32_t fewest_decimals = -20;
constexpr std::int32_t most_decimals = 40;

struct FormatCall {
  RealKind kind;
  std::int32_t width;
  std::int32_t decimals;
};

struct Formatted {
  std::vector<char> text;
  std::uint16_t flags;
};

using Formatter = int (*)(long double, RealKind, std::int32_t, std::int32_t,
                          char (&)[max_real_text]);

// Written into a buffer of exactly max_real_text bytes, so that the address
// sanitizer sees any write past it.
Formatted run_format(Formatter form, long double value, const FormatCall& call) {
  auto* buffer = new char[max_real_text];
  clear_x87_flags();
  const int length =
      form(value, call.kind, call.width, call.decimals,
           *reinterpret_cast<char(*)[max_real_text]>(buffer));
  const std::uint16_t flags = x87_status() & x87_stopping_exceptions;
  FUZZ_CHECK(length >= 0 && length <= max_real_text);
  Formatted result{std::vector<char>(buffer, buffer + length), flags};
  delete[] buffer;
  return result;
}

void check_format(long double value, const FormatCall& call) {
  const Formatted fast = run_format(format_real, value, call);
  const Formatted oracle = run_format(format_real_stepwise, value, call);
  FUZZ_CHECK(fast.text.size() == oracle.text.size());
  FUZZ_CHECK(fast.text == oracle.text);
  FUZZ_CHECK(fast.flags == oracle.flags);
}

struct Parsed {
  ParsedReal parsed;
  std::uint16_t flags;
};

using Parser = ParsedReal (*)(const char*, std::int32_t);

// Read from a buffer of exactly the text's length.
Parsed run_parse(Parser form, const std::vector<char>& text) {
  char* bytes = new char[text.size()];
  if (!text.empty()) std::memcpy(bytes, text.data(), text.size());
  clear_x87_flags();
  const ParsedReal parsed =
      form(bytes, static_cast<std::int32_t>(text.size()));
  const std::uint16_t flags = x87_status() & x87_stopping_exceptions;
  delete[] bytes;
  return {parsed, flags};
}

bool same_bits(long double x, long double y) {
  const ExtendedBits a = extended_bits(x);
  const ExtendedBits b = extended_bits(y);
  return a.sign == b.sign && a.exponent == b.exponent &&
         a.significand == b.significand;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  FuzzedDataProvider provider(data, size);
  ExtendedBits bits;
  bits.significand = provider.ConsumeIntegral<std::uint64_t>();
  const auto top = provider.ConsumeIntegral<std::uint16_t>();
  bits.sign = (top & 0x8000u) != 0;
  bits.exponent = static_cast<std::uint16_t>(top & 0x7FFFu);
  FormatCall call;
  call.kind = static_cast<RealKind>(provider.ConsumeIntegral<std::uint8_t>());
  call.width =
      provider.ConsumeIntegralInRange<std::int32_t>(-32767, largest_width);
  call.decimals = provider.ConsumeIntegralInRange<std::int32_t>(
      fewest_decimals, most_decimals);
  std::vector<char> text = provider.ConsumeRemainingBytes<char>();
  if (text.size() > max_text) text.resize(max_text);

  check_format(extended_from_bits(bits), call);

  const Parsed fast = run_parse(parse_real, text);
  const Parsed oracle = run_parse(parse_real_stepwise, text);
  FUZZ_CHECK(fast.parsed.error_position == oracle.parsed.error_position);
  FUZZ_CHECK(same_bits(fast.parsed.value, oracle.parsed.value));
  FUZZ_CHECK(fast.flags == oracle.flags);

  if (fast.parsed.error_position == 0) check_format(fast.parsed.value, call);
  return 0;
}
