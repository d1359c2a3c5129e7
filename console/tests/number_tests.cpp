// read_real over scripted input: the token it takes, the code it leaves and
// what stays unread.
#include "console/tests/stream_fixture.h"
#include "decimal/parse_real.h"
#include "tests/support/decimal_constants.h"

namespace {

using Numbers = StreamTest;

// Feeds scripted input through read_real and sends numbers out through write_real, checking the
// value, io_result and the bytes left or produced. Each table row resets the fake platform and
// then opens the streams again, because SetUp runs once per test and not once per row. io_result
// is shared by all streams and a pending code makes the next operation refuse, so it has to be
// cleared between a failing step and any further reading.
const std::string ctrl_z(1, '\x1a');

// What read_real returns, the code it leaves and what stays unread.
TEST_F(Numbers, ReadRealTakesOneTokenAndLeavesTheRestOfTheLine) {
  struct Case {
    const char* why;
    std::vector<std::string> pieces;
    // A token refused by the conversion still gives a value, 0, so only the code tells "12abc"
    // from a typed 0.
    Extended value;
    std::uint16_t code;
    std::string rest;
  };
  // Two kinds of empty input differ. With no input at all skip_blanks returns false, the empty
  // token goes to the conversion and the code is 106. After "  \r\n" and a tab it returns true
  // with the buffer used up, so read_real returns 0 early with no code. Blanks before byte 26
  // leave a byte in the buffer, so the empty token is converted and rejected.
  const Case cases[] = {
      {"a number", {"7\r\n"}, Extended(7), 0, "\r\n"},
      {"the first of two",
       {" 12 34\r\n"},
       Extended(12),
       0,
       " 34\r\n"},
      {"ends at a tab", {"7\t8\n"}, Extended(7), 0, "\t8\n"},
      {"after empty lines",
       {"\r\n", "\r\n  -2.5\r\n"},
       -Extended(2.5),
       0,
       "\r\n"},
      {"split across reads",
       {"1", "2", ".5 "},
       Extended(12.5),
       0,
       " "},
      {"ends with the input", {"42"}, Extended(42), 0, ""},
      {"a rejected token is consumed",
       {"12abc\r\n"},
       Extended(0),
       106,
       "\r\n"},
      {"no input", {}, Extended(0), 106, ""},
      {"end of input after blanks",
       {"  \r\n", "\t"},
       Extended(0),
       0,
       ""},
      {"byte 26 first",
       {ctrl_z + "7\r\n"},
       Extended(0),
       106,
       ctrl_z + "7\r\n"},
      {"blanks then byte 26",
       {" \r\n" + ctrl_z},
       Extended(0),
       106,
       ctrl_z},
      {"byte 26 ends the token",
       {"7" + ctrl_z},
       Extended(7),
       0,
       ctrl_z},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fake_platform::reset();
    io_result = 0;
    open_with_input(c.pieces);
    EXPECT_EQ(read_real(console_in), c.value);
    EXPECT_EQ(io_result, c.code);
    // rest_of_input goes through check_readable, which refuses while a code is pending; without
    // this reset the rows with 106 would seem to leave nothing unread.
    io_result = 0;
    EXPECT_EQ(rest_of_input(), c.rest);
  }
}

// Only the first 255 bytes of a longer token are converted; the rest of it
// is left for read_line_end.
TEST_F(Numbers, ReadRealConvertsTheFirst255BytesOfALongToken) {
  // The first read fills the buffer with 256 ones. The token takes 255 of them, and the other 45
  // are still ahead of the line break.
  const std::string digits(300, '1');
  open_with_input({digits + "\r\nX"});
  const Extended value = read_real(console_in);
  // Converting the same 255 digits directly keeps the expected value independent of how so long a
  // number is rounded.
  EXPECT_EQ(value, parse_real(digits.data(), 255).value);
  EXPECT_EQ(io_result, 0);
  read_line_end(console_in);
  EXPECT_EQ(rest_of_input(), "X");
}

// A failed read leaves its translated code unless the token is rejected:
// then 106 replaces it. A broken pipe is only end of input.
TEST_F(Numbers, ReadRealAfterAFailedRead) {
  struct Case {
    const char* why;
    std::vector<std::string> pieces;
    // Counted from 1. Read 1 fills the empty buffer; read 2 comes as soon as the last byte of the
    // first piece is taken.
    int failing_read;
    std::uint32_t error;
    Extended value;
    std::uint16_t code;
  };
  // With "12" the refill after the 2 fails with 5, the token is accepted and 5 stays. With "12a"
  // the same 5 is recorded first and then overwritten by 106.
  const Case cases[] = {
      {"first read fails", {"7\r\n"}, 1, 6, Extended(0), 106},
      {"fails while skipping blanks",
       {" \r\n"},
       2,
       5,
       Extended(0),
       5},
      {"fails after an accepted token",
       {"12"},
       2,
       5,
       Extended(12),
       5},
      {"fails after a rejected token",
       {"12a"},
       2,
       5,
       Extended(0),
       106},
      {"broken pipe after a token", {"12"}, 2, 109, Extended(12), 0},
      {"broken pipe at once", {"12"}, 1, 109, Extended(0), 106},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fake_platform::reset();
    io_result = 0;
    // Opening the streams reads nothing, so a failure set here meets the first read that read_real
    // causes.
    fake_platform::fail_read(input_handle, c.failing_read, c.error);
    open_with_input(c.pieces);
    EXPECT_EQ(read_real(console_in), c.value);
    EXPECT_EQ(io_result, c.code);
  }
}

TEST_F(Numbers, ReadRealNeedsAnInputStreamAndNoPendingCode) {
  open_with_input({"7\r\n"});
  TextStream closed;
  initialise_stream(closed);
  EXPECT_EQ(read_real(console_out), Extended(0));
  EXPECT_EQ(io_result, io_not_input);
  io_result = 0;
  EXPECT_EQ(read_real(closed), Extended(0));
  EXPECT_EQ(io_result, io_stream_closed);
  // The early return also skips the conversion, so the pending 150 is not replaced by 106.
  io_result = 150;
  EXPECT_EQ(read_real(console_in), Extended(0));
  EXPECT_EQ(io_result, 150);
  EXPECT_TRUE(fake_platform::reads(input_handle).empty());
}

// The stream writes format_real's text, with blanks in front only where that
// text is shorter than the width: format_real itself stops at 255.
TEST_F(Numbers, WriteRealWritesTheFormattedText) {
  struct Case {
    Extended value;
    std::int32_t width;
    std::string expected;
  };
  // At width 6 the text of 1e40 is longer than the field and comes out whole. At width 300
  // format_real supplies at most 255 characters, so the stream adds the other 45 blanks.
  const Case cases[] = {
      {Extended(3.5), 6, " 3.500"},
      {Extended(14), 6, "14.000"},
      {-Extended(5), 6, "-5.000"},
      {Extended(1) / Extended(3), 6, " 0.333"},
      {decimal_constant("1e40"), 6, " 1.00000000000000E+040"},
      {Extended(7), 300, std::string(295, ' ') + "7.000"},
  };
  for (const Case& c : cases) {
    fake_platform::reset();
    open();
    write_real(console_out, c.value, RealKind::double_, c.width, 3);
    write_line_end(console_out);
    flush_stream(console_out);
    EXPECT_EQ(fake_platform::written(output_handle), c.expected + "\r\n");
    EXPECT_EQ(io_result, 0);
  }
}

TEST_F(Numbers, WriteRealNeedsAnOutputStreamAndNoPendingCode) {
  open();
  TextStream closed;
  initialise_stream(closed);
  write_real(console_in, Extended(3.5), RealKind::double_, 6, 3);
  EXPECT_EQ(io_result, io_not_output);
  io_result = 0;
  write_real(closed, Extended(3.5), RealKind::double_, 6, 3);
  EXPECT_EQ(io_result, io_stream_closed);
  io_result = 150;
  write_real(console_out, Extended(3.5), RealKind::double_, 6, 3);
  // For an output stream position counts the pending bytes, so 0 shows that no part of the number
  // was appended.
  EXPECT_EQ(console_out.position, 0);
  EXPECT_EQ(io_result, 150);
}

}  // namespace
