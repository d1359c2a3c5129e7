// refill: one system read into a stream's whole buffer.
#include "console/stream_steps.h"

// How much one read delivers is the handle's business: a console in line
// mode gives one typed line, a file or a pipe up to a whole buffer.
void refill(TextStream& stream) {
  std::uint32_t delivered = 0;
  const bool succeeded =
      platform::read_file(stream.handle, stream.buffer,
                          static_cast<std::uint32_t>(stream.buffer_size),
                          delivered);

  // Zero bytes delivered is end of input.
  stream.limit = succeeded ? static_cast<std::int32_t>(delivered) : 0;
  stream.position = 0;
  if (succeeded) return;

  // A pipe whose writer has gone reads as end of input, with no error.
  const std::uint32_t error = platform::last_error();
  if (error == platform::error_broken_pipe) return;
  io_result = io_result_from_os_error(error);
}
