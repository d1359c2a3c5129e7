// read_line_end: discards the rest of a line and its line break.
#include "console/stream_steps.h"

namespace {

constexpr unsigned char carriage_return = 13;
constexpr unsigned char line_feed = 10;

bool at_end_of_input(const TextStream& stream) {
  return stream.position >= stream.limit;
}

bool at_end_of_input_byte(const TextStream& stream) {
  return stream.buffer[stream.position] == end_of_input_byte;
}

}  // namespace

// A line ends at LF, CR LF or a lone CR; the break is consumed, and the byte
// after a lone CR stays unread. No refill follows an LF, so on a console the
// read returns as soon as the typed line is used up; a CR at the end of the
// buffer does refill, to see whether an LF follows.
void read_line_end(TextStream& stream) {
  if (!check_readable(stream)) return;
  if (at_end_of_input(stream)) return;
  if (at_end_of_input_byte(stream)) return;

  for (;;) {
    const unsigned char byte = stream.buffer[stream.position++];
    if (byte == line_feed) return;

    if (at_end_of_input(stream)) {
      refill(stream);
      if (at_end_of_input(stream)) return;
    }
    if (at_end_of_input_byte(stream)) return;

    if (byte == carriage_return) {
      if (stream.buffer[stream.position] == line_feed) ++stream.position;
      return;
    }
  }
}
