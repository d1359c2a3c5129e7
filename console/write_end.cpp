// write_end and write_line_end: the two ends of a write statement.
#include "console/stream_steps.h"

// Looks neither at io_result nor at the mode: only an output stream on a
// character device has flush_each_statement set.
void write_end(TextStream& stream) {
  if (stream.flush_each_statement) write_out(stream);
}

void write_line_end(TextStream& stream) {
  if (!check_writable(stream)) return;
  write_bytes(stream, stream.line_break, stream.line_break_length);
  if (stream.flush_each_statement) write_out(stream);
}
