// write_real: a number as format_real writes it, through write_text.
#include "console/text_stream.h"
#include "decimal/format_real.h"

// format_real pads to the width itself; write_text then adds blanks only
// when the text is still shorter.
void write_real(TextStream& stream, Extended value, RealKind kind,
                std::int32_t width, std::int32_t decimals) {
  if (io_result != 0) return;
  char text[max_real_text];
  const int length = format_real(value, kind, width, decimals, text);
  write_text(stream, text, length, width);
}
