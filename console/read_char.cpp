// read_char: the operation character, one byte taken as it stands.
#include "console/stream_steps.h"

// Every byte comes back unchanged, blanks, line breaks and byte 26
// included. At end of input the answer is 26 and nothing is consumed.
std::uint8_t read_char(TextStream& stream) {
  if (!check_readable(stream)) return 0;
  if (stream.position >= stream.limit) return end_of_input_byte;
  return stream.buffer[stream.position++];
}
