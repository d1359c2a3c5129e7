// What the conversion fuzz targets share: a format_real call decoded from
// the input, and both conversions run on buffers of exactly their size
// (so that the address sanitizer sees any access past them) from clear x87
// flags, with the flags that would stop the run kept.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "decimal/format_real.h"
#include "decimal/parse_real.h"
#include "fpu/extended.h"
#include "fuzz/fuzz_check.h"

// parse_real takes texts of at most this many bytes.
constexpr std::size_t max_parsed_text = 255;

// Any 80-bit bit pattern, any kind byte, widths from -32767 to 300 and
// decimals from -20 to 40: 14 bytes of input.
struct FormatCall {
  ExtendedBits bits;
  RealKind kind;
  std::int32_t width;
  std::int32_t decimals;
};

constexpr std::int32_t largest_width = 300;
constexpr std::int32_t fewest_decimals = -20;
constexpr std::int32_t most_decimals = 40;

inline FormatCall consume_format_call(FuzzedDataProvider& provider) {
  FormatCall call;
  call.bits.significand = provider.ConsumeIntegral<std::uint64_t>();
  const auto top = provider.ConsumeIntegral<std::uint16_t>();
  call.bits.sign = (top & 0x8000u) != 0;
  call.bits.exponent = static_cast<std::uint16_t>(top & 0x7FFFu);
  call.kind = static_cast<RealKind>(provider.ConsumeIntegral<std::uint8_t>());
  call.width =
      provider.ConsumeIntegralInRange<std::int32_t>(-32767, largest_width);
  call.decimals = provider.ConsumeIntegralInRange<std::int32_t>(
      fewest_decimals, most_decimals);
  return call;
}

struct Formatted {
  std::string text;
  std::uint16_t flags;
};

using Formatter = int (*)(Extended, RealKind, std::int32_t, std::int32_t,
                          char (&)[max_real_text]);

inline Formatted format_exactly(Formatter form, Extended value, RealKind kind,
                                std::int32_t width, std::int32_t decimals) {
  auto* buffer = new char[max_real_text];
  clear_exception_flags();
  const int length = form(value, kind, width, decimals,
                          *reinterpret_cast<char(*)[max_real_text]>(buffer));
  const std::uint16_t flags = exception_flags() & stopping_exception_flags;
  FUZZ_CHECK(length >= 0 && length <= max_real_text);
  Formatted result{std::string(buffer, static_cast<std::size_t>(length)),
                   flags};
  delete[] buffer;
  return result;
}

struct Parsed {
  ParsedReal parsed;
  std::uint16_t flags;
};

using Parser = ParsedReal (*)(const char*, std::int32_t);

inline Parsed parse_exactly(Parser form, const std::string& text) {
  char* bytes = new char[text.size()];
  if (!text.empty()) std::memcpy(bytes, text.data(), text.size());
  clear_exception_flags();
  const ParsedReal parsed =
      form(bytes, static_cast<std::int32_t>(text.size()));
  const std::uint16_t flags = exception_flags() & stopping_exception_flags;
  delete[] bytes;
  return {parsed, flags};
}

// The same ten value bytes: the sign of zero and NaN payloads count.
inline bool same_bits(Extended x, Extended y) {
  const ExtendedBits a = extended_bits(x);
  const ExtendedBits b = extended_bits(y);
  return a.sign == b.sign && a.exponent == b.exponent &&
         a.significand == b.significand;
}
