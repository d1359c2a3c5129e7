// write_out: hands the pending bytes to the handle in one system write.
#include "console/stream_steps.h"

namespace {

// A console with a Unicode output code page may report fewer bytes than it
// took, since it counts characters: there a short count is no failure.
bool counts_short_write_as_complete(platform::Handle handle) {
  if (!platform::console_mode(handle)) return false;
  switch (platform::console_output_code_page()) {
    case 1200:   // UTF-16 little endian
    case 1201:   // UTF-16 big endian
    case 12000:  // UTF-32 little endian
    case 12001:  // UTF-32 big endian
    case 65000:  // UTF-7
    case 65001:  // UTF-8
      return true;
    default:
      return false;
  }
}

}  // namespace

void write_out(TextStream& stream) {
  if (stream.position == 0) return;

  const auto pending = static_cast<std::uint32_t>(stream.position);
  std::uint32_t written = 0;
  const bool succeeded =
      platform::write_file(stream.handle, stream.buffer, pending, written);

  // The system's own error code is not kept: every failed write is 101.
  if (!succeeded) {
    io_result = io_write_failed;
  } else if (written < pending &&
             !counts_short_write_as_complete(stream.handle)) {
    io_result = io_write_failed;
  }

  // Bytes the handle did not take are dropped.
  stream.position = 0;
}
