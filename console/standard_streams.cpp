// The five standard streams, io_result, and the binding of the streams to
// the standard handles.
#include "console/stream_steps.h"

TextStream console_in;
TextStream console_out;
TextStream error_out;
TextStream report_out;
TextStream console_err;

std::uint16_t io_result = 0;

void bind_stream(TextStream& stream, platform::Handle handle, StreamMode mode) {
  initialise_stream(stream);
  stream.handle = handle;
  stream.mode = mode;
  // Decided once: a stream never looks at its handle's kind again.
  if (mode == StreamMode::output) {
    stream.flush_each_statement = is_character_device(handle);
  }
}

// The handles are not validated: a missing or invalid one shows at the
// first transfer.
void open_standard_streams() {
  using platform::StandardHandle;
  const platform::Handle input = platform::standard_handle(StandardHandle::input);
  const platform::Handle output =
      platform::standard_handle(StandardHandle::output);
  const platform::Handle error = platform::standard_handle(StandardHandle::error);

  // Two streams on each output handle, each with its own buffer: the
  // program's text and the run-time's messages (text_stream.h).
  bind_stream(console_in, input, StreamMode::input);
  bind_stream(console_out, output, StreamMode::output);
  bind_stream(error_out, error, StreamMode::output);
  bind_stream(report_out, output, StreamMode::output);
  bind_stream(console_err, error, StreamMode::output);
}
