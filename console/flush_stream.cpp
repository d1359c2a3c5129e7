// flush_stream: hands an output stream's pending bytes to its handle.
#include "console/stream_steps.h"

// With a code pending the bytes stay in the buffer.
void flush_stream(TextStream& stream) {
  if (!check_writable(stream)) return;
  write_out(stream);
}
