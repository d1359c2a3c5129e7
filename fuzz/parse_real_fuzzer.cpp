// parse_real on any text of 0 to 255 bytes.
//
// The text is accepted exactly when it has the number syntax (optional tabs
// and blanks, an optional sign, digits with at most one point and at least
// one digit, an optional exponent of 'E' or 'e', an optional sign and
// digits). A rejected text gives the value 0 and names the first byte that
// cannot continue a number: the bytes before it are the start of some
// number, those up to and with it are not (length + 1 when the text ends
// too early). An accepted text whose conversion raised no exception is a
// finite value with the text's sign. An exponent beyond 999999999 converts
// as 999999999.
#include <cmath>
#include <cstring>
#include <regex>
#include <string>

#include "fuzz/conversion_calls.h"

namespace {

bool is_number(const std::string& text) {
  static const std::regex syntax(
      "[ \t]*[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?",
      std::regex::optimize);
  return std::regex_match(text, syntax);
}

// A start of a number: one more digit completes every unfinished one.
bool starts_number(const std::string& text) {
  return is_number(text) || is_number(text + "0");
}

// The exponent digits of an accepted text: where they start and how many.
void exponent_digits(const std::string& text, std::size_t& start,
                     std::size_t& count) {
  const std::size_t e = text.find_first_of("eE");
  start = text.size();
  count = 0;
  if (e == std::string::npos) return;
  start = e + 1;
  if (start < text.size() && (text[start] == '+' || text[start] == '-')) {
    ++start;
  }
  count = text.size() - start;
}

bool beyond_largest_exponent(const std::string& digits) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return false;
  const std::string significant = digits.substr(first);
  return significant.size() > 9;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size > max_parsed_text) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Parsed c = parse_exactly(parse_real, text);
  const std::int32_t position = c.parsed.error_position;
  const auto length = static_cast<std::int32_t>(size);

  FUZZ_CHECK(position >= 0 && position <= length + 1);
  FUZZ_CHECK((position == 0) == is_number(text));

  if (position != 0) {
    FUZZ_CHECK(same_bits(c.parsed.value, Extended{}));
    const auto fits = static_cast<std::size_t>(position) - 1;
    FUZZ_CHECK(starts_number(text.substr(0, fits)));
    if (position <= length) {
      FUZZ_CHECK(!starts_number(text.substr(0, fits + 1)));
    }
    return 0;
  }

  if (c.flags == 0) {
    const ExtendedBits bits = extended_bits(c.parsed.value);
    FUZZ_CHECK(!is_infinity_or_nan(bits));
    const bool minus = text.find('-') < text.find_first_of("eE");
    FUZZ_CHECK(bits.sign == minus);
  }

  std::size_t start, count;
  exponent_digits(text, start, count);
  if (beyond_largest_exponent(text.substr(start, count))) {
    const std::string largest = text.substr(0, start) + "999999999";
    const Parsed saturated = parse_exactly(parse_real, largest);
    FUZZ_CHECK(saturated.parsed.error_position == 0);
    FUZZ_CHECK(same_bits(saturated.parsed.value, c.parsed.value));
    FUZZ_CHECK(saturated.flags == c.flags);
  }
  return 0;
}
