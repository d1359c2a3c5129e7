// initialise_stream: a stream closed, unbound and empty, with the system's
// line break.
#include "console/text_stream.h"

namespace {

enum class LineBreakStyle : std::uint8_t { cr_lf, lf, cr };

// The line break every stream writes.
constexpr LineBreakStyle default_line_break_style = LineBreakStyle::cr_lf;

void set_line_break(TextStream& stream, LineBreakStyle style) {
  switch (style) {
    case LineBreakStyle::cr_lf:
      stream.line_break[0] = '\r';
      stream.line_break[1] = '\n';
      stream.line_break_length = 2;
      break;
    case LineBreakStyle::lf:
      stream.line_break[0] = '\n';
      stream.line_break_length = 1;
      break;
    case LineBreakStyle::cr:
      stream.line_break[0] = '\r';
      stream.line_break_length = 1;
      break;
  }
}

}  // namespace

void initialise_stream(TextStream& stream) {
  stream = TextStream{};
  stream.handle = unbound_handle;
  stream.mode = StreamMode::closed;
  stream.buffer_size = stream_buffer_size;
  set_line_break(stream, default_line_break_style);
}
