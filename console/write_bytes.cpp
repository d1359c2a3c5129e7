// write_bytes and write_blanks: append to an output stream's buffer,
// writing it out each time it overflows.
#include <cstring>

#include "console/stream_steps.h"

namespace {

// `fill` puts the next n bytes of the source at a place in the buffer. A
// buffer that becomes exactly full stays pending: it is handed over only
// when a further byte comes or the stream is written out.
template <typename Fill>
void append(TextStream& stream, std::int32_t count, Fill fill) {
  std::int32_t room = stream.buffer_size - stream.position;
  while (count > room) {
    fill(stream.buffer + stream.position, room);
    stream.position = stream.buffer_size;
    write_out(stream);
    count -= room;
    room = stream.buffer_size - stream.position;
  }
  fill(stream.buffer + stream.position, count);
  stream.position += count;
}

}  // namespace

void write_bytes(TextStream& stream, const char* bytes, std::int32_t count) {
  append(stream, count, [&bytes](unsigned char* place, std::int32_t n) {
    std::memcpy(place, bytes, static_cast<std::size_t>(n));
    bytes += n;
  });
}

void write_blanks(TextStream& stream, std::int32_t count) {
  append(stream, count, [](unsigned char* place, std::int32_t n) {
    std::memset(place, ' ', static_cast<std::size_t>(n));
  });
}
