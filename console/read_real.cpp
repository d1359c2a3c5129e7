#include "console/stream_steps.h"
#include "decimal/parse_real.h"

// The rest of the line stays in the buffer for read_line_end.
Extended read_real(TextStream& stream) {
  // 1. The result is 0 before anything else happens.
  Extended result{};

  // 2.
  if (!check_readable(stream)) return result;

  // 3.
  Token token;
  token.length = 0;

  // 4. End of input after blanks or line breaks is a 0 with no error. End of
  // input or byte 26 before anything was skipped leaves the token empty.
  if (skip_blanks(stream)) {
    if (stream.position >= stream.limit) return result;
    read_token(stream, token);
  }

  // 5. A rejected token, the empty one included, is 106, which replaces any
  // code a failed refill left during this read.
  const ParsedReal parsed = parse_real(token.bytes, token.length);
  result = parsed.value;
  if (parsed.error_position != 0) io_result = io_invalid_number;
  return result;
}
