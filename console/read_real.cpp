// read_real: skips blanks, collects a number token and converts it.
#include "calculator/run.h"
#include "console/stream_steps.h"
#include "decimal/parse_real.h"
#include "fpu/exception_filter.h"

// The rest of the line stays in the buffer for read_line_end.
Extended read_real(TextStream& stream) {
  // 1. The result is 0 before anything else happens.
  Extended result{};

  // 2. A stream that cannot be read gives 0, with its code pending.
  if (!check_readable(stream)) return result;

  // 3. An empty token.
  Token token;
  token.length = 0;

  // 4. Skip blanks, then collect the token. End of input after blanks or line breaks is a 0 with no error. End of
  // input or byte 26 before anything was skipped leaves the token empty.
  if (skip_blanks(stream)) {
    if (stream.position >= stream.limit) return result;
    read_token(stream, token);
  }

  // 5. Convert the token. The conversion keeps no frame record in the report's chain: a fault
  // it raises (a number beyond the extended range) is reported from the
  // frame of the routine that reads the number, whichever path the token
  // takes through the conversion. A rejected token, the empty one included,
  // is 106, which replaces any code a failed refill left during this read.
  fault_report_frame = frame_model::caller_frame();
  const ParsedReal parsed = parse_real(token.bytes, token.length);
  fault_report_frame = 0;
  result = parsed.value;
  if (parsed.error_position != 0) io_result = io_invalid_number;
  return result;
}
