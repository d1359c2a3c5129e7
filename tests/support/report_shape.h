// The shape of a run-time error report, for the tests that stop runs:
//
//   Runtime error <code> at $XXXXXXXX      the error address
//     $XXXXXXXX                            the same address again
//     $YYYYYYYY                            one line per backtrace address
//                                          an empty line
//
// each line ending in CR LF, every address 8 upper-case hexadecimal digits.
//
//   is_report("Runtime error 106 at $0040123A\r\n  $0040123A\r\n"
//             "  $00400F10\r\n\r\n", 106)                       -> true
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace report_shape {

// Any number of backtrace lines, at least one.
constexpr int any_backtrace = -1;

namespace detail {

inline bool is_address(const std::string& text, std::size_t at) {
  if (text.size() < at + 8) return false;
  for (std::size_t i = at; i < at + 8; ++i) {
    const char c = text[i];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// "  $" and an address and CR LF at `at`.
inline bool is_address_line(const std::string& text, std::size_t at) {
  return text.compare(at, 3, "  $") == 0 && is_address(text, at + 3) &&
         text.compare(at + 11, 2, "\r\n") == 0;
}

}  // namespace detail

// True when `text` is exactly one report of `code` whose backtrace (the
// lines after the error address's own) has `backtrace_lines` lines. A stop
// of the dialogue has one: the return of the dialogue into the entry.
inline bool is_report(const std::string& text, std::uint32_t code,
                      int backtrace_lines = 1) {
  const std::string head = "Runtime error " + std::to_string(code) + " at $";
  if (text.compare(0, head.size(), head) != 0) return false;
  std::size_t at = head.size();
  if (!detail::is_address(text, at)) return false;
  const std::string address = text.substr(at, 8);
  at += 8;
  const std::string again = "\r\n  $" + address + "\r\n";
  if (text.compare(at, again.size(), again) != 0) return false;
  at += again.size();
  int lines = 0;
  while (detail::is_address_line(text, at)) {
    ++lines;
    at += 13;
  }
  const bool counted = backtrace_lines == any_backtrace
                           ? lines >= 1
                           : lines == backtrace_lines;
  return counted && text.compare(at, std::string::npos, "\r\n") == 0;
}

}  // namespace report_shape
