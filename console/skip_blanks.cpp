// skip_blanks: consumes blanks, control bytes and line breaks before a
// number.
#include "console/stream_steps.h"

// Every byte up to 32 is a blank: space, tab, CR, LF and the other control
// bytes. Bytes are unsigned, so 128 to 255 are not. Skipping crosses line
// breaks and refills.
bool skip_blanks(TextStream& stream) {
  if (stream.position >= stream.limit) return false;
  if (stream.buffer[stream.position] == end_of_input_byte) return false;

  while (stream.buffer[stream.position] <= ' ') {
    next_byte(stream, nullptr);
    if (stream.position >= stream.limit) return true;  // end after blanks
    if (stream.buffer[stream.position] == end_of_input_byte) return true;
  }
  return true;
}
