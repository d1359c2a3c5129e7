// check_writable: the pending-code and mode check of every write.
#include "console/stream_steps.h"

bool check_writable(TextStream& stream) {
  if (io_result != 0) return false;
  switch (stream.mode) {
    case StreamMode::output: return true;
    case StreamMode::input: io_result = io_not_output; return false;
    case StreamMode::closed: io_result = io_stream_closed; return false;
  }
  return false;
}
