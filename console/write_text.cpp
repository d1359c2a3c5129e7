// write_text: a text after blanks up to a width.
#include "console/stream_steps.h"

// The text is never cut: a width up to its length, 0 and negative widths
// included, writes the text alone.
void write_text(TextStream& stream, const char* text, std::int32_t length,
                std::int32_t width) {
  if (!check_writable(stream)) return;
  if (width > length) write_blanks(stream, width - length);
  write_bytes(stream, text, length);
}
