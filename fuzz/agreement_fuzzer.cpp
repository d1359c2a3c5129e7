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
// values with ties and long digit runs to the formatter. The same bytes are
// read a second time as digits (a byte from 240 up stands for '-', 'e' or
// '.'), so that mantissas of any length up to 255 digits, which raw bytes
// rarely spell, are compared too.
//
// Each form runs from clear x87 flags with the exceptions masked, as in the
// other targets; an exception that would stop the run must be raised by
// both forms or by neither.
#include <string>

#include "decimal/stepwise/stepwise.h"
#include "fuzz/conversion_calls.h"

namespace {

void check_format(Extended value, const FormatCall& call) {
  const Formatted fast =
      format_exactly(format_real, value, call.kind, call.width, call.decimals);
  const Formatted oracle = format_exactly(format_real_stepwise, value,
                                          call.kind, call.width, call.decimals);
  FUZZ_CHECK(fast.text == oracle.text);
  FUZZ_CHECK(fast.flags == oracle.flags);
}

void check_parse(const std::string& text, const FormatCall& call) {
  const Parsed fast = parse_exactly(parse_real, text);
  const Parsed oracle = parse_exactly(parse_real_stepwise, text);
  FUZZ_CHECK(fast.parsed.error_position == oracle.parsed.error_position);
  FUZZ_CHECK(same_bits(fast.parsed.value, oracle.parsed.value));
  FUZZ_CHECK(fast.flags == oracle.flags);
  if (fast.parsed.error_position == 0) check_format(fast.parsed.value, call);
}

std::string as_digits(const std::string& text) {
  std::string token;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    token += b >= 250   ? '.'
             : b >= 245 ? 'e'
             : b >= 240 ? '-'
                        : static_cast<char>('0' + b % 10);
  }
  return token;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const FormatCall call = consume_format_call(provider);
  std::string text = provider.ConsumeRemainingBytesAsString();
  if (text.size() > max_parsed_text) text.resize(max_parsed_text);

  check_format(extended_from_bits(call.bits), call);
  check_parse(text, call);
  check_parse(as_digits(text), call);
  return 0;
}
