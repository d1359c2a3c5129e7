// read_token: collects the run of bytes above 32 at the read position.
#include "console/stream_steps.h"

// The byte that ends the token (a blank, a line break, byte 26) stays
// unread, and so does every byte after the 255th.
void read_token(TextStream& stream, Token& token) {
  while (next_byte(stream, &token)) {
    if (token.length == max_token_length) return;
    if (stream.position < stream.limit &&
        stream.buffer[stream.position] <= ' ') {
      return;
    }
  }
}
