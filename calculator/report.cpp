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

namespace {

// A word of a frame record, read only where the run's stack vouches for
// it. Not checked by the address sanitizer: a record lies between the
// poisoned guards of other frames' variables.
[[gnu::no_sanitize_address]] bool read_record_word(std::uintptr_t address,
                                                   std::uintptr_t& word) {
  if (address % alignof(std::uintptr_t) != 0 ||
      !platform::on_run_stack(address, sizeof word)) {
    return false;
  }
  word = *reinterpret_cast<const std::uintptr_t*>(address);
  return true;
}

// The entry's null link ends the chain; any other link must be a frame
// above this one, toward the entry, aligned as every frame is.
bool is_followable(Frame link, Frame frame) {
  return link == 0 ||
         (link > frame && link % frame_model::frame_alignment == 0);
}

}  // namespace

void write_backtrace(TextStream& stream, Frame frame) {
  const bool device = is_character_device(stream.handle);
  if (frame == 0 || frame % frame_model::frame_alignment != 0) return;
  for (int count = 1;; ++count) {
    // 1. The link: the caller's frame, or the entry's null.
    Frame link = 0;
    if (!read_record_word(frame_model::link_slot(frame), link)) return;
    const bool followable = is_followable(link, frame);

    // 2. The return address into the caller: in the record itself, or where
    //    the processor keeps it in the caller's frame, there once the link
    //    may be followed.
    if (frame_model::return_in_linked_frame && !followable) return;
    std::uintptr_t return_address = 0;
    if (!read_record_word(frame_model::return_slot(frame, link),
                          return_address) ||
        return_address == 0) {
      return;
    }
    write_backtrace_line(stream, reinterpret_cast<const void*>(return_address));

    // 3. The end: the entry, a link the walk may not follow, or as many
    //    lines as the handle takes.
    if (link == 0 || !followable) return;
    if (count > max_backtrace_frames && device) return;
    if (count > max_counted_frames) return;
    frame = link;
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
