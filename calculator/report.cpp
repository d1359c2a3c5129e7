// The run-time error report: its first line, the error address again and
// the backtrace along the chain of frame records.
#include "calculator/report.h"

#include "platform/platform.h"

namespace {

constexpr char runtime_error_text[] = "Runtime error ";
constexpr char at_text[] = " at $";
constexpr char empty_line[] = "";

template <int N>
void write_literal(TextStream& stream, const char (&text)[N]) {
  write_text(stream, text, N - 1, 0);
}

std::uint32_t reported(const void* code_address) {
  return platform::report_address(code_address);
}

}  // namespace

void hex_address(std::uint32_t address, char (&text)[hex_address_length]) {
  static constexpr char digits[] = "0123456789ABCDEF";
  for (int i = hex_address_length - 1; i >= 0; --i) {
    text[i] = digits[address & 0xF];
    address >>= 4;
  }
}

void backtrace_line(std::uint32_t address,
                    char (&text)[backtrace_line_length]) {
  text[0] = ' ';
  text[1] = ' ';
  text[2] = '$';
  char digits[hex_address_length];
  hex_address(address, digits);
  for (int i = 0; i < hex_address_length; ++i) text[3 + i] = digits[i];
}

namespace {

void write_backtrace_line(TextStream& stream, const void* code_address) {
  char line[backtrace_line_length];
  backtrace_line(reported(code_address), line);
  write_text(stream, line, backtrace_line_length, 0);
  write_line_end(stream);
}

}  // namespace

void write_backtrace(TextStream& stream, const FrameRecord* frame) {
  const bool device = is_character_device(stream.handle);
  const FrameRecord* current = frame;
  std::uintptr_t previous = reinterpret_cast<std::uintptr_t>(frame) - 1;
  int count = 0;
  // Each record must lie above the one before it, or the chain is broken.
  while (reinterpret_cast<std::uintptr_t>(current) > previous) {
    // A link into unreadable memory ends the walk instead of faulting.
    FrameRecord record;
    if (!platform::read_own_memory(reinterpret_cast<std::uintptr_t>(current),
                                   &record, sizeof record)) {
      return;
    }
    const void* return_address = record.return_address;
    const FrameRecord* caller = record.link;
    if (return_address == nullptr) return;
    write_backtrace_line(stream, return_address);
    if (caller == nullptr) return;
    ++count;
    if (count > max_backtrace_frames && device) return;
    if (count > max_counted_frames) return;
    previous = reinterpret_cast<std::uintptr_t>(current);
    current = caller;
  }
}

void write_error_report() {
  char digits[hex_address_length];
  hex_address(reported(error_address), digits);
  write_literal(report_out, runtime_error_text);
  write_unsigned(report_out, error_code, 0);
  write_literal(report_out, at_text);
  write_text(report_out, digits, hex_address_length, 0);
  write_line_end(report_out);
  write_backtrace_line(report_out, error_address);
  write_backtrace(report_out, error_frame);
  // The last line is empty: its text writes no byte, only its line break.
  write_literal(report_out, empty_line);
  write_line_end(report_out);
}
