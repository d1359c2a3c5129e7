// Writing texts, numbers and line ends, and when output reaches the handle.
#include <functional>

#include "console/tests/stream_fixture.h"

namespace {

using Write = StreamTest;
using fake_platform::written;
using fake_platform::writes;

// Follows output from the write calls into a stream's pending bytes and from there to the fake
// handle. Bytes leave the buffer when it overflows, when a statement ends on a character device,
// or at a flush, so tests on a file flush before they look at the handle. Failures are scripted
// before the first write-out and show in io_result, which then stops texts, numbers, line ends and
// flushes but not write_end. The position of console_out is the count of bytes still pending.
TEST_F(Write, TextIsNeverCutAndBlanksPadShorterText) {
  struct Case {
    std::string text;
    std::int32_t width;
    std::string expected;
  };
  // The padding is the width minus the length when that is positive: 5 - 3 gives two blanks.
  // Equal, smaller, zero and negative widths add none, and an empty text can still be padded.
  const Case cases[] = {
      {"abc", 5, "  abc"}, {"abc", 4, " abc"}, {"abc", 3, "abc"},
      {"abc", 1, "abc"},   {"abc", 0, "abc"},  {"abc", -7, "abc"},
      {"", 2, "  "},       {"", 0, ""},        {"", -1, ""},
  };
  for (const Case& c : cases) {
    fake_platform::reset();
    open();
    write(console_out, c.text, c.width);
    flush_stream(console_out);
    EXPECT_EQ(written(output_handle), c.expected)
        << '"' << c.text << "\" width " << c.width;
    EXPECT_EQ(io_result, 0);
  }
}

TEST_F(Write, UnsignedInDecimal) {
  struct Case {
    std::uint32_t value;
    std::int32_t width;
    std::string expected;
  };
  // 4294967295 is the largest 32-bit value and has ten digits; a width of 3 does not shorten it.
  const Case cases[] = {
      {0, 0, "0"},
      {7, 0, "7"},
      {106, 0, "106"},
      {1000000, 0, "1000000"},
      {4294967295u, 0, "4294967295"},
      {106, 5, "  106"},
      {4294967295u, 3, "4294967295"},
  };
  for (const Case& c : cases) {
    fake_platform::reset();
    open();
    write_unsigned(console_out, c.value, c.width);
    flush_stream(console_out);
    EXPECT_EQ(written(output_handle), c.expected) << c.value;
  }
}

// On a console each statement reaches the handle in one call as soon as it
// ends; on a file nothing does until the flush, which makes one call.
TEST_F(Write, StatementEndWritesOutOnlyOnACharacterDevice) {
  struct Case {
    bool device;
    bool line_end;
    // One entry per write call, so {"ab", "cd"} and {"abcd"} are different results although the
    // bytes are the same.
    std::vector<std::string> before_flush;
    std::vector<std::string> after_flush;
  };
  // On a device the two lists are equal, because the flush finds nothing pending and makes no
  // call. On a file both statements wait and leave together.
  const Case cases[] = {
      {true, false, {"ab", "cd"}, {"ab", "cd"}},
      {true, true, {"ab\r\n", "cd\r\n"}, {"ab\r\n", "cd\r\n"}},
      {false, false, {}, {"abcd"}},
      {false, true, {}, {"ab\r\ncd\r\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "device " << c.device << " line end "
                                    << c.line_end);
    fake_platform::reset();
    open(c.device);
    for (const char* text : {"ab", "cd"}) {
      write(console_out, text);
      if (c.line_end) {
        write_line_end(console_out);
      } else {
        write_end(console_out);
      }
    }
    auto calls = [] {
      std::vector<std::string> bytes;
      for (const auto& call : writes(output_handle)) bytes.push_back(call.bytes);
      return bytes;
    };
    EXPECT_EQ(calls(), c.before_flush);
    flush_stream(console_out);
    EXPECT_EQ(calls(), c.after_flush);
    EXPECT_EQ(io_result, 0);
  }
}

TEST_F(Write, NothingPendingMakesNoCall) {
  // A character device is the case where write_end would make a call if it did not look for
  // pending bytes first.
  open(true);
  write_end(console_out);
  write(console_out, "");
  write_end(console_out);
  flush_stream(console_out);
  EXPECT_TRUE(writes(output_handle).empty());
}

// A write-out happens only when a byte finds the buffer full: exactly 256
// pending bytes stay until the next byte or the flush.
TEST_F(Write, BufferOverflowWritesOutWholeBuffers) {
  struct Piece {
    std::int32_t length;
    std::int32_t width;
  };
  struct Case {
    std::vector<Piece> pieces;
    std::vector<std::uint32_t> calls;
    std::int32_t pending;
  };
  // Width 600 with one letter gives 600 bytes: two full buffers go out and 88 stay. With 512 bytes
  // the 257th pushes out the first 256, and the second 256 wait in a full buffer. An empty text
  // after 256 bytes brings no byte, so nothing is written.
  const Case cases[] = {
      {{{255, 0}}, {}, 255},
      {{{256, 0}}, {}, 256},
      {{{255, 0}, {1, 0}}, {}, 256},
      {{{256, 0}, {1, 0}}, {256}, 1},
      {{{256, 0}, {0, 0}}, {}, 256},
      {{{200, 0}, {100, 0}}, {256}, 44},
      {{{512, 0}}, {256}, 256},
      {{{1, 600}}, {256, 256}, 88},
      {{{100, 0}, {10, 300}}, {256}, 144},
  };
  for (const Case& c : cases) {
    fake_platform::reset();
    open();
    std::string expected;
    char letter = 'a';
    for (const Piece& piece : c.pieces) {
      // Each piece has its own letter, so bytes lost or swapped between pieces would show in the
      // comparison.
      const std::string text(static_cast<std::size_t>(piece.length), letter++);
      write(console_out, text, piece.width);
      if (piece.width > piece.length) {
        expected.append(static_cast<std::size_t>(piece.width - piece.length),
                        ' ');
      }
      expected += text;
    }
    SCOPED_TRACE(expected.size());
    // Checked before the flush, which would add a call of its own and empty the buffer.
    EXPECT_EQ(write_sizes(output_handle), c.calls);
    EXPECT_EQ(console_out.position, c.pending);
    flush_stream(console_out);
    EXPECT_EQ(written(output_handle), expected);
    EXPECT_EQ(io_result, 0);
  }
}

TEST_F(Write, FailedWriteDropsThePendingBytes) {
  // Writes do not keep the system's code: 232 here and 109 in the next test both become
  // io_write_failed, whereas a failed read reports 232 as 232.
  fake_platform::fail_write(output_handle, 1, 232);
  open();
  write(console_out, "lost");
  flush_stream(console_out);
  EXPECT_EQ(io_result, io_write_failed);
  // The bytes are given up and not kept for another try; the flush after "more" makes no second
  // call.
  EXPECT_EQ(console_out.position, 0);
  EXPECT_EQ(written(output_handle), "");

  // The code stays pending, and writing does nothing more.
  write(console_out, "more");
  write_line_end(console_out);
  flush_stream(console_out);
  EXPECT_EQ(console_out.position, 0);
  EXPECT_EQ(writes(output_handle).size(), 1u);
}

// Appending goes on after a failed write-out: the next full buffer is
// written, the rest stays pending.
TEST_F(Write, AppendingGoesOnAfterAFailedWriteOut) {
  fake_platform::fail_write(output_handle, 1, 109);
  open();
  // 599 blanks and the x. The first 256 bytes are lost with the failed call, the next 256 arrive,
  // and 87 blanks and the x stay pending.
  write(console_out, "x", 600);
  EXPECT_EQ(write_sizes(output_handle), (std::vector<std::uint32_t>{256, 256}));
  EXPECT_FALSE(writes(output_handle)[0].succeeded);
  EXPECT_EQ(written(output_handle), std::string(256, ' '));
  EXPECT_EQ(console_out.position, 88);
  EXPECT_EQ(io_result, io_write_failed);
}

// A short count is a failure, except on a console whose output code page
// is a Unicode one; a failed call is always one.
TEST_F(Write, ShortCountFailsUnlessAUnicodeConsoleTookIt) {
  struct Case {
    bool console;
    std::uint32_t code_page;
    bool call_fails;
    std::uint16_t expected;
  };
  // The code page counts only when the handle is a console: 65001 on a handle that is none still
  // gives 101. The last row shows that a failed call is not excused by a Unicode code page.
  const Case cases[] = {
      {false, 0, false, 101},     {true, 437, false, 101},
      {true, 1252, false, 101},   {true, 0, false, 101},
      {false, 65001, false, 101}, {true, 1200, false, 0},
      {true, 1201, false, 0},     {true, 12000, false, 0},
      {true, 12001, false, 0},    {true, 65000, false, 0},
      {true, 65001, false, 0},    {true, 65001, true, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "console " << c.console << " code page "
                                    << c.code_page << " fails " << c.call_fails);
    fake_platform::reset();
    io_result = 0;
    fake_platform::set_console(output_handle, c.console);
    fake_platform::set_console_output_code_page(c.code_page);
    if (c.call_fails) {
      fake_platform::fail_write(output_handle, 1, 31);
    } else {
      fake_platform::short_write(output_handle, 1, 5);  // one byte short
    }
    // Opened as a character device so that write_end makes the call; whether the handle is a
    // console is set separately above.
    open(true);
    write(console_out, "prompt");
    write_end(console_out);
    EXPECT_EQ(io_result, c.expected);
    EXPECT_EQ(console_out.position, 0);
    // The sixth byte of "prompt" is not sent again, whether or not the short count is reported.
    EXPECT_EQ(writes(output_handle).size(), 1u);
  }
}

TEST_F(Write, InvalidOutputHandleShowsAtTheFirstWriteOut) {
  fake_platform::make_invalid(output_handle);
  open();
  write(console_out, "vvedit chuslo a=");
  write_end(console_out);
  // The stream is not on a character device here, so write_end leaves the text pending and the
  // handle has not been used yet.
  EXPECT_EQ(io_result, 0);
  flush_stream(console_out);
  EXPECT_EQ(io_result, io_write_failed);
}

// Streams of the wrong mode record their code and leave the buffer alone.
TEST_F(Write, WritingNeedsAnOutputStream) {
  const std::pair<const char*, std::function<void(TextStream&)>> operations[] = {
      {"write_text", [](TextStream& s) { write_text(s, "ab", 2, 4); }},
      {"write_unsigned", [](TextStream& s) { write_unsigned(s, 12, 0); }},
      {"write_line_end", [](TextStream& s) { write_line_end(s); }},
      {"flush_stream", [](TextStream& s) { flush_stream(s); }},
  };
  for (const auto& [name, operation] : operations) {
    SCOPED_TRACE(name);
    TextStream closed;
    initialise_stream(closed);
    open();
    // Without this the code left by the previous operation would be found pending, and the wrong
    // mode would not be recorded.
    io_result = 0;
    operation(console_in);
    EXPECT_EQ(io_result, io_not_output);
    io_result = 0;
    operation(closed);
    EXPECT_EQ(io_result, io_stream_closed);
    EXPECT_EQ(console_in.position, 0);
    EXPECT_EQ(closed.position, 0);
  }
  // A write refused by an input stream must not cause a refill either.
  EXPECT_TRUE(fake_platform::reads(input_handle).empty());
}

TEST_F(Write, StatementEndLooksAtNeitherModeNorPendingCode) {
  TextStream closed;
  initialise_stream(closed);
  open(true);
  // Neither stream has the per-statement flag or pending bytes, so write_end does nothing and
  // records no mode error.
  write_end(console_in);
  write_end(closed);
  EXPECT_EQ(io_result, 0);

  write(console_out, "ab");
  // Text buffered before a code was raised still reaches the device at the end of its statement,
  // and the code survives the write-out.
  io_result = 150;
  write_end(console_out);
  EXPECT_EQ(written(output_handle), "ab");
  EXPECT_EQ(io_result, 150);
}

TEST_F(Write, PendingCodeStopsEveryOtherWrite) {
  open(true);
  write(console_out, "ab");
  io_result = 150;
  write(console_out, "cd", 5);
  write_unsigned(console_out, 7, 0);
  write_line_end(console_out);
  flush_stream(console_out);
  // Only "ab" from before the code is pending. The refused flush leaves it in the buffer, where
  // write_end would have written it out.
  EXPECT_EQ(console_out.position, 2);
  EXPECT_TRUE(writes(output_handle).empty());
  EXPECT_EQ(io_result, 150);
}

}  // namespace
