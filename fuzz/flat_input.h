// The reading rules of the dialogue applied to the whole input at once: no
// buffer, no refill, no pieces. The stream readers are compared with it.
#pragma once

#include <cstdint>
#include <string>

#include "decimal/parse_real.h"

class FlatInput {
 public:
  explicit FlatInput(std::string bytes) : bytes_(std::move(bytes)) {}

  bool ended() const { return at_ >= bytes_.size(); }

  struct Number {
    Extended value;
    bool rejected;
  };

  // Blanks are the bytes up to 32; byte 26 ends the input for this read
  // without being consumed. End of input after blanks is 0 and no error.
  Number read_real() {
    std::string token;
    if (!ended() && byte() != end_byte) {
      while (!ended() && byte() <= ' ' && byte() != end_byte) ++at_;
      if (ended()) return {Extended{}, false};
      while (!ended() && byte() > ' ' && token.size() < 255) {
        token += static_cast<char>(byte());
        ++at_;
      }
    }
    const ParsedReal parsed =
        parse_real(token.data(), static_cast<std::int32_t>(token.size()));
    return {parsed.value, parsed.error_position != 0};
  }

  std::uint8_t read_char() { return ended() ? end_byte : bytes_[at_++]; }

  // Up to and with LF, CR LF or a lone CR; stops before byte 26.
  void read_line_end() {
    while (!ended() && byte() != end_byte) {
      const unsigned char taken = byte();
      ++at_;
      if (taken == '\n') return;
      if (taken == '\r') {
        if (!ended() && byte() == '\n') ++at_;
        return;
      }
    }
  }

 private:
  static constexpr unsigned char end_byte = 26;

  unsigned char byte() const { return static_cast<unsigned char>(bytes_[at_]); }

  std::string bytes_;
  std::size_t at_ = 0;
};
