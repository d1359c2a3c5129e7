// next_byte: takes one byte at the read position, refilling as soon as the
// buffer is used up.
#include "console/stream_steps.h"

bool next_byte(TextStream& stream, Token* token) {
  if (stream.position >= stream.limit) return false;
  const unsigned char byte = stream.buffer[stream.position];
  if (byte == end_of_input_byte) return false;

  if (token != nullptr && token->length < max_token_length) {
    token->bytes[token->length++] = static_cast<char>(byte);
  }

  // The buffer is refilled as soon as its last byte is taken: on a console
  // this is where a read waits for the next line.
  ++stream.position;
  if (stream.position >= stream.limit) refill(stream);
  return true;
}
