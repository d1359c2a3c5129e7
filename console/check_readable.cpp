// check_readable: the mode check of every read, with the refill of a used-up
// buffer.
#include "console/stream_steps.h"

bool check_readable(TextStream& stream) {
  if (io_result != 0) return false;
  switch (stream.mode) {
    case StreamMode::input:
      if (stream.position >= stream.limit) refill(stream);
      return true;
    case StreamMode::output: io_result = io_not_input; return false;
    case StreamMode::closed: io_result = io_stream_closed; return false;
  }
  return false;
}
