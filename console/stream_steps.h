// The steps the stream operations are made of. Used only inside console/
// and by its tests.
#pragma once

#include <cstdint>

#include "console/text_stream.h"

// A number token as read_real collects it, cut after max_token_length bytes.
struct Token {
  std::int32_t length;
  char bytes[max_token_length];
};

// Initialises the stream, then binds it; an output stream on a character
// device writes out at the end of every statement.
void bind_stream(TextStream& stream, platform::Handle handle, StreamMode mode);

// Appends to the pending bytes, writing out each time the buffer overflows.
// Looks neither at io_result nor at the mode, and goes on after a failed
// write-out.
void write_bytes(TextStream& stream, const char* bytes, std::int32_t count);
void write_blanks(TextStream& stream, std::int32_t count);
// Hands every pending byte to the handle in one call.
void write_out(TextStream& stream);
// True when no code is pending and the stream is an output stream. An
// input stream records 105, a closed one 103.
bool check_writable(TextStream& stream);

// One read of a whole buffer.
void refill(TextStream& stream);
// True when no code is pending and the stream is an input stream, refilled
// first when its buffer is used up (also when that refill finds end of input
// or fails). An output stream records 104, a closed one 103.
bool check_readable(TextStream& stream);
// Takes the byte at the read position into the token (nullptr: discards it)
// unless the input has ended.
bool next_byte(TextStream& stream, Token* token);
// Consumes bytes up to 32; false when nothing could be looked at.
bool skip_blanks(TextStream& stream);
// Collects the run of bytes above 32 at the read position.
void read_token(TextStream& stream, Token& token);
