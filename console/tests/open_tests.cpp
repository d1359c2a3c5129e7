// Initialising a stream and binding the five standard streams.
#include "console/tests/stream_fixture.h"

namespace {

using Open = StreamTest;

// Checks the state a stream has before its first transfer, first after initialising alone and then
// after binding all five to the standard handles. Binding initialises each stream itself, and it
// neither transfers bytes nor touches io_result.
TEST_F(Open, InitialisedStreamIsClosedUnboundAndEmpty) {
  TextStream stream;
  // Values that differ from the defaults, so that the checks below show initialise_stream really
  // overwrites them.
  stream.position = 7;
  stream.limit = 9;
  stream.flush_each_statement = true;
  initialise_stream(stream);
  EXPECT_EQ(stream.handle, unbound_handle);
  EXPECT_EQ(stream.mode, StreamMode::closed);
  EXPECT_EQ(stream.buffer_size, 256);
  EXPECT_EQ(stream.position, 0);
  EXPECT_EQ(stream.limit, 0);
  EXPECT_FALSE(stream.flush_each_statement);
  EXPECT_EQ(std::string(stream.line_break, stream.line_break_length), "\r\n");
}

// Only output streams on a character device write out per statement; the
// decision follows each stream's own handle.
TEST_F(Open, BindsFiveStreamsToTheStandardHandles) {
  // These numbers differ from the fixture's 0, 1 and 2, so a stream bound to a fixed number would
  // show.
  fake_platform::set_standard_handle(platform::StandardHandle::input, 10);
  fake_platform::set_standard_handle(platform::StandardHandle::output, 11);
  fake_platform::set_standard_handle(platform::StandardHandle::error, 12);
  // Input is a character device too, yet console_in must not flush per statement: bind_stream asks
  // about the device only for output streams.
  fake_platform::set_character_device(10, true);
  fake_platform::set_character_device(11, true);
  io_result = 77;

  open_standard_streams();

  struct Expected {
    const char* name;
    // A reference, so each row checks the global stream itself.
    const TextStream& stream;
    StreamMode mode;
    platform::Handle handle;
    bool flush_each_statement;
  };
  const Expected cases[] = {
      {"console_in", console_in, StreamMode::input, 10, false},
      {"console_out", console_out, StreamMode::output, 11, true},
      {"error_out", error_out, StreamMode::output, 12, false},
      {"report_out", report_out, StreamMode::output, 11, true},
      {"console_err", console_err, StreamMode::output, 12, false},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.stream.mode, c.mode);
    EXPECT_EQ(c.stream.handle, c.handle);
    EXPECT_EQ(c.stream.flush_each_statement, c.flush_each_statement);
    EXPECT_EQ(c.stream.buffer_size, 256);
    EXPECT_EQ(c.stream.position, 0);
    EXPECT_EQ(c.stream.limit, 0);
    EXPECT_EQ(std::string(c.stream.line_break, c.stream.line_break_length),
              "\r\n");
  }
  // Both share handle 11 but need separate buffers.
  EXPECT_NE(&console_out, &report_out);
  EXPECT_EQ(io_result, 77);
  for (platform::Handle handle : {10, 11, 12}) {
    EXPECT_TRUE(fake_platform::reads(handle).empty());
    EXPECT_TRUE(fake_platform::writes(handle).empty());
  }
}

}  // namespace
