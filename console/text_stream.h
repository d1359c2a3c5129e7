// Buffered text streams on the standard handles.
//
// Errors are plain state: a failing operation records its code in io_result
// and returns; while io_result is not 0 every operation but write_end does
// nothing. The caller runs io_check after every operation.
#pragma once

#include <cstdint>

#include "decimal/real_kind.h"
#include "platform/platform.h"

constexpr std::int32_t stream_buffer_size = 256;
constexpr int max_token_length = 255;
constexpr platform::Handle unbound_handle = -1;

enum class StreamMode : std::uint8_t { closed, input, output };

struct TextStream {
  platform::Handle handle;
  StreamMode mode;
  std::int32_t buffer_size;
  // Input: index of the next byte to read. Output: number of pending bytes.
  std::int32_t position;
  // Input: number of valid bytes in buffer (0 after end of input).
  std::int32_t limit;
  // Output on a character device: every write statement reaches the handle.
  bool flush_each_statement;
  std::uint8_t line_break_length;
  char line_break[3];
  unsigned char buffer[stream_buffer_size];
};

// The five standard streams. The system runs one thread, so they and
// io_result are plain process-wide state.
extern TextStream console_in;
extern TextStream console_out;
extern TextStream error_out;
extern TextStream report_out;
extern TextStream console_err;

// Pending I/O error code; 0 when none.
extern std::uint16_t io_result;

// Stream codes.
constexpr std::uint16_t io_write_failed = 101;
constexpr std::uint16_t io_stream_closed = 103;
constexpr std::uint16_t io_not_input = 104;
constexpr std::uint16_t io_not_output = 105;
constexpr std::uint16_t io_invalid_number = 106;

// True when the handle is a character device (a console, the null device):
// output streams on one write out at the end of every write statement.
bool is_character_device(platform::Handle handle);

void initialise_stream(TextStream& stream);
void open_standard_streams();

void write_text(TextStream& stream, const char* text, std::int32_t length,
                std::int32_t width);
void write_unsigned(TextStream& stream, std::uint32_t value, std::int32_t width);
void write_real(TextStream& stream, long double value, RealKind kind,
                std::int32_t width, std::int32_t decimals);
void write_end(TextStream& stream);
void write_line_end(TextStream& stream);
void flush_stream(TextStream& stream);

long double read_real(TextStream& stream);
std::uint8_t read_char(TextStream& stream);
void read_line_end(TextStream& stream);

// The io_result code for a failed system read.
std::uint16_t io_result_from_os_error(std::uint32_t code);

// Stops the run with the pending code, naming the address just after this
// call and the caller's frame record. Returns only when io_result is 0.
void io_check();
