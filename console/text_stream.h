// Buffered text streams on the standard handles.
//
// Errors are plain state: a failing operation records its code in io_result
// and returns; while io_result is not 0 every operation but write_end does
// nothing. The caller runs io_check after every operation.
//
// A write statement is any number of write_text, write_unsigned and
// write_real on one stream, closed by write_end or write_line_end. A read
// statement is any number of read_real and read_char, closed by
// read_line_end. Output reaches the handle when the buffer overflows, at the
// end of every statement on a character device, and in flush_stream.
// Nothing here allocates.
#pragma once

#include <cstdint>

#include "decimal/real_kind.h"
#include "platform/platform.h"

constexpr std::int32_t stream_buffer_size = 256;
constexpr int max_token_length = 255;
constexpr platform::Handle unbound_handle = -1;

// Byte 26 (Ctrl+Z) at the read position counts as end of input for the
// readers that skip or collect bytes; they never consume it.
constexpr unsigned char end_of_input_byte = 26;

enum class StreamMode : std::uint8_t { closed, input, output };

struct TextStream {
  platform::Handle handle;
  StreamMode mode;
  std::int32_t buffer_size;
  // Input: index of the next byte to read. Output: number of pending bytes.
  std::int32_t position;
  // Input: number of valid bytes in buffer (0 after end of input or a
  // failed read). Not used for output.
  std::int32_t limit;
  // Output on a character device: every write statement reaches the handle.
  bool flush_each_statement;
  std::uint8_t line_break_length;
  char line_break[3];
  unsigned char buffer[stream_buffer_size];
};

// The five standard streams. The system runs one thread, so they and
// io_result are plain process-wide state. The set is the run-time's, not the
// dialogue's: each output handle carries two streams with buffers of their
// own, one for the program's text and one for the run-time's messages (a
// build without a console would gather the second for a message box). On
// standard output the dialogue writes on console_out and the error report
// on report_out, so a stop never mixes the report into the dialogue's
// pending text; at exit console_out is written out first, so that in a file
// or a pipe the report follows the dialogue's text. Nothing is ever written
// on the two streams of standard error; they are opened at start-up and
// flushed at exit like the others.
extern TextStream console_in;   // standard input
extern TextStream console_out;  // standard output: the dialogue
extern TextStream error_out;    // standard error: the program's, unused
extern TextStream report_out;   // standard output: the run-time error report
extern TextStream console_err;  // standard error: the run-time's, unused

// Pending I/O error code; 0 when none.
extern std::uint16_t io_result;

// Stream codes. A failed read leaves the translated system code instead
// (io_result_from_os_error).
constexpr std::uint16_t io_write_failed = 101;
constexpr std::uint16_t io_stream_closed = 103;
constexpr std::uint16_t io_not_input = 104;
constexpr std::uint16_t io_not_output = 105;
constexpr std::uint16_t io_invalid_number = 106;

// True when the handle is a character device (a console, the null device):
// output streams on one write out at the end of every write statement.
bool is_character_device(platform::Handle handle);

// Closed, unbound, empty, line break CR LF.
void initialise_stream(TextStream& stream);
// Binds the five standard streams to the standard handles. Reads and writes
// nothing and leaves io_result alone.
void open_standard_streams();

// The text whole, after blanks up to `width` when it is shorter.
void write_text(TextStream& stream, const char* text, std::int32_t length,
                std::int32_t width);
// The value in decimal, no sign, no leading zeros, as write_text.
void write_unsigned(TextStream& stream, std::uint32_t value, std::int32_t width);
// The text of format_real, as write_text.
void write_real(TextStream& stream, Extended value, RealKind kind,
                std::int32_t width, std::int32_t decimals);
// Ends a write statement: writes out on a character device. Looks neither
// at io_result nor at the mode.
void write_end(TextStream& stream);
// Ends a write statement with the line break.
void write_line_end(TextStream& stream);
// Hands every pending byte to the handle.
void flush_stream(TextStream& stream);

// Skips blanks and line breaks, collects a token of at most 255 bytes and
// converts it; 0 and io_invalid_number when it is not a number. Returns 0
// without an error when the input ends after blanks or line breaks; end of
// input or byte 26 met before any byte was skipped, and byte 26 after blanks,
// leave the token empty, which is io_invalid_number.
Extended read_real(TextStream& stream);
// The next byte, whatever it is; 26 at end of input.
std::uint8_t read_char(TextStream& stream);
// Discards the rest of the line and its break: LF, CR LF or a lone CR.
void read_line_end(TextStream& stream);

// The io_result code for a failed system read.
std::uint16_t io_result_from_os_error(std::uint32_t code);

// Stops the run with the pending code, naming the address just after this
// call and the caller's frame record. Returns only when io_result is 0.
void io_check();
