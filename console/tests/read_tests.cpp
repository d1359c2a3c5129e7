// read_char, read_line_end, refills and end of input over scripted input.
#include "console/tests/stream_fixture.h"

namespace {

using Read = StreamTest;
using fake_platform::reads;

// Runs the reading steps over input cut into pieces, where one system read delivers at most one
// piece and at most 256 bytes. The fixture queues the pieces and opens the streams; the first
// check_readable then fetches a buffer, and the operation under test consumes from it. Tests check
// what was consumed, what stays at the read position and how many system reads were made. Byte 26
// stops the line and token readers without being consumed, while read_char takes it like any other
// byte.
const std::string ctrl_z(1, '\x1a');

TEST_F(Read, CharReturnsEveryByteAnd26AtEndOfInput) {
  open_with_input({" \r\n" + ctrl_z + "\t\x80\xff"});
  std::string got;
  // The input has 7 bytes, so the last two of the 9 calls meet the end and give 26. By its value
  // alone that answer cannot be told from the real byte 26 in fourth place.
  for (int i = 0; i < 9; ++i) got += static_cast<char>(read_char(console_in));
  EXPECT_EQ(got, " \r\n" + ctrl_z + "\t\x80\xff" + ctrl_z + ctrl_z);
  EXPECT_EQ(io_result, 0);
}

// The character is taken from the buffer as it stands: no refill after it.
TEST_F(Read, CharDoesNotRefillAfterTheLastByte) {
  open_with_input({"+", "x"});
  EXPECT_EQ(read_char(console_in), '+');
  // A second read here would make a console wait for another typed line before the character is
  // returned.
  EXPECT_EQ(reads(input_handle).size(), 1u);
}

TEST_F(Read, EveryReadAsksForAWholeBuffer) {
  open_with_input({std::string(300, '7') + "\r\n"});
  read_line_end(console_in);
  // 302 bytes arrive as 256 and 46. The LF is the last of them, and no third read follows it.
  ASSERT_EQ(reads(input_handle).size(), 2u);
  for (const auto& call : reads(input_handle)) EXPECT_EQ(call.size, 256u);
  EXPECT_EQ(reads(input_handle)[0].delivered, 256u);
}

// What one read_line_end consumes, and what stays for the next read.
TEST_F(Read, LineEndConsumesUpToAndWithTheLineBreak) {
  struct Case {
    const char* why;
    std::vector<std::string> pieces;
    std::string rest;
  };
  const std::string long_line = std::string(700, 'z');
  // In the 256 boundary row 255 letters and the CR fill the buffer, so the LF is found only after
  // a refill. In the CR CR row the first CR is the whole break and the second belongs to the next
  // line. Byte 26 right after a CR stays unread, just as a letter would.
  const Case cases[] = {
      {"CR LF", {"abc\r\nX"}, "X"},
      {"LF", {"abc\nX"}, "X"},
      {"lone CR leaves the next byte", {"abc\rX\r\n"}, "X\r\n"},
      {"CR LF at once", {"\r\nX"}, "X"},
      {"LF then CR LF", {"\n\r\nX"}, "\r\nX"},
      {"CR CR", {"\r\rX"}, "\rX"},
      {"CR LF split across reads", {"ab\r", "\nX"}, "X"},
      {"lone CR at the end of a read", {"ab\r", "X"}, "X"},
      {"CR then end of input", {"ab\r"}, ""},
      {"no line break before the end", {"abc"}, ""},
      {"end of input", {}, ""},
      {"byte 26 first", {ctrl_z + "ab\r\n"}, ctrl_z + "ab\r\n"},
      {"byte 26 inside", {"ab" + ctrl_z + "\r\n"}, ctrl_z + "\r\n"},
      {"byte 26 after CR", {"\r" + ctrl_z + "X"}, ctrl_z + "X"},
      {"byte 26 after CR across reads", {"\r", ctrl_z + "X"}, ctrl_z + "X"},
      {"line over several reads", {long_line + "\r\nX"}, "X"},
      {"CR LF on a 256 boundary", {std::string(255, 'z') + "\r\nX"}, "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fake_platform::reset();
    open_with_input(c.pieces);
    read_line_end(console_in);
    // Checked before rest_of_input, whose own reads could change the code.
    EXPECT_EQ(io_result, 0);
    EXPECT_EQ(rest_of_input(), c.rest);
  }
}

// On a console a read delivers one typed line: after its LF the operation
// returns without waiting for another; after a CR at the end of the buffer
// it reads on to see whether an LF follows.
TEST_F(Read, LineEndRefillsOnlyWhereItMust) {
  struct Case {
    std::vector<std::string> pieces;
    std::size_t reads;
  };
  // "7\r" needs a second read to look for the LF. "7" needs one because the line has not ended
  // yet, but its CR then has the LF beside it in the buffer, so there is no third.
  const Case cases[] = {
      {{"7\r\n", "8\r\n"}, 1},
      {{"7\n", "8\n"}, 1},
      {{"7\r", "\n8\r\n"}, 2},
      {{"7", "\r\n"}, 2},
  };
  for (const Case& c : cases) {
    fake_platform::reset();
    open_with_input(c.pieces);
    read_line_end(console_in);
    EXPECT_EQ(reads(input_handle).size(), c.reads) << c.pieces[0];
  }
}

// skip_blanks and read_token as read_real uses them: the token, and the byte
// left at the read position ("" when the input has ended).
TEST_F(Read, TokenIsTheRunOfBytesAbove32) {
  struct Case {
    const char* why;
    std::vector<std::string> pieces;
    std::string token;
    std::string next;
  };
  const std::string digits_255 = std::string(255, '1');
  // The literals after \x01 and \xff are split because a hex escape would swallow the digit that
  // follows. In the 256 boundary row the first read holds 250 blanks and "123456", and the token
  // goes on with "789" from the second. In the cut row the length check stops the token before the
  // next byte is looked at, so "2" stays although it is no blank.
  const Case cases[] = {
      {"ends at a blank", {"12 34\r\n"}, "12", " "},
      {"ends at CR", {"7\r\n"}, "7", "\r"},
      {"ends at LF", {"7\n"}, "7", "\n"},
      {"ends at a tab", {"7\t8"}, "7", "\t"},
      {"ends at any control byte", {"7\x01" "8"}, "7", "\x01"},
      {"ends at byte 26", {"12" + ctrl_z + "3"}, "12", ctrl_z},
      {"keeps letters", {"12abc\r\n"}, "12abc", "\r"},
      {"bytes from 128 are no blanks", {"\x80\xff" "1 "}, "\x80\xff" "1", " "},
      {"blanks and empty lines first", {" \t\r\n\r\n\n 7\r\n"}, "7", "\r"},
      {"blank lines over several reads", {"\r\n", "  \r\n", "\t5 "}, "5", " "},
      {"split across reads", {"1", "2", "3 "}, "123", " "},
      {"crosses a 256 boundary", {std::string(250, ' ') + "123456789\r\n"},
       "123456789", "\r"},
      {"ends with the input", {"42"}, "42", ""},
      {"255 bytes", {digits_255 + " 9"}, digits_255, " "},
      {"cut after 255 bytes", {digits_255 + "234 9"}, digits_255, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fake_platform::reset();
    open_with_input(c.pieces);
    // skip_blanks does not fill an empty buffer at its start; without this call it would return
    // false at once.
    ASSERT_TRUE(check_readable(console_in));
    Token token;
    // The caller sets the length, since read_token appends to whatever the token already holds.
    token.length = 0;
    ASSERT_TRUE(skip_blanks(console_in));
    read_token(console_in, token);
    EXPECT_EQ(std::string(token.bytes, static_cast<std::size_t>(token.length)),
              c.token);
    // This looks into the buffer without reading, so it shows exactly where read_token stopped.
    EXPECT_EQ(byte_at_position(), c.next);
    EXPECT_EQ(io_result, 0);
  }
}

// Where skipping ends without a token. "no": nothing could be skipped.
TEST_F(Read, SkippingStopsAtEndOfInputAndByte26) {
  struct Case {
    const char* why;
    std::vector<std::string> pieces;
    bool skipped;
    std::string next;
  };
  // The result tells whether there was a byte to look at, not whether a blank was passed: "7"
  // gives true with nothing consumed.
  const Case cases[] = {
      {"no input", {}, false, ""},
      {"byte 26 first", {ctrl_z + "7"}, false, ctrl_z},
      {"blanks then end of input", {" \r\n\t"}, true, ""},
      {"blank lines then end of input", {"\r\n", "\r\n"}, true, ""},
      {"blanks then byte 26", {"  " + ctrl_z + "7"}, true, ctrl_z},
      {"a token at once", {"7"}, true, "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fake_platform::reset();
    open_with_input(c.pieces);
    ASSERT_TRUE(check_readable(console_in));
    EXPECT_EQ(skip_blanks(console_in), c.skipped);
    EXPECT_EQ(byte_at_position(), c.next);
  }
}

// A failed read leaves the translated code and reads as end of input; a
// broken pipe is end of input with no code.
TEST_F(Read, FailedReadsLeaveTheTranslatedCode) {
  struct Case {
    std::uint32_t error;
    std::uint16_t expected;
  };
  const Case cases[] = {{6, 6}, {5, 5}, {30, 161}, {32, 5}, {109, 0}, {232, 232}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    fake_platform::reset();
    io_result = 0;
    fake_platform::fail_read(input_handle, 1, c.error);
    open_with_input({"+\r\n"});
    // check_readable returns true even when its refill fails, so read_char goes on to the
    // end-of-input answer 26 and not to the 0 of a refused call.
    EXPECT_EQ(read_char(console_in), 26);
    EXPECT_EQ(io_result, c.expected);
    EXPECT_EQ(console_in.limit, 0);

    // The line end returns at once and keeps the code.
    read_line_end(console_in);
    EXPECT_EQ(io_result, c.expected);
    // A pending code stops read_line_end before it reads. A broken pipe leaves no code, so the
    // still empty buffer is refilled once more.
    EXPECT_EQ(reads(input_handle).size(), c.expected == 0 ? 2u : 1u);
  }
}

TEST_F(Read, FailedReadInsideALine) {
  // The failing read is the one that looks for an LF after the CR at the end of the first piece.
  fake_platform::fail_read(input_handle, 2, 23);
  open_with_input({"ab\r", "\nX"});
  read_line_end(console_in);
  EXPECT_EQ(io_result, 154);
  EXPECT_EQ(console_in.limit, 0);
}

TEST_F(Read, BrokenPipeInsideATokenEndsIt) {
  fake_platform::fail_read(input_handle, 2, platform::error_broken_pipe);
  // "34" must not join the token, because the second read fails.
  open_with_input({"12", "34"});
  check_readable(console_in);
  Token token;
  token.length = 0;
  skip_blanks(console_in);
  read_token(console_in, token);
  EXPECT_EQ(std::string(token.bytes, 2), "12");
  EXPECT_EQ(token.length, 2);
  EXPECT_EQ(io_result, 0);
}

TEST_F(Read, ReadingNeedsAnInputStream) {
  // read_char also has its result checked: a refused call gives 0, not 26.
  const std::pair<const char*, void (*)(TextStream&)> operations[] = {
      {"read_char", [](TextStream& s) { EXPECT_EQ(read_char(s), 0); }},
      {"read_line_end", [](TextStream& s) { read_line_end(s); }},
  };
  for (const auto& [name, operation] : operations) {
    SCOPED_TRACE(name);
    TextStream closed;
    initialise_stream(closed);
    open();
    // The previous operation left the closed-stream code pending, and with it the next one would
    // be refused without recording its own.
    io_result = 0;
    operation(console_out);
    EXPECT_EQ(io_result, io_not_input);
    io_result = 0;
    operation(closed);
    EXPECT_EQ(io_result, io_stream_closed);
  }
}

TEST_F(Read, PendingCodeStopsEveryRead) {
  open_with_input({"ab\r\n"});
  io_result = 150;
  EXPECT_EQ(read_char(console_in), 0);
  read_line_end(console_in);
  EXPECT_TRUE(reads(input_handle).empty());
  EXPECT_EQ(io_result, 150);
  // Once the code is cleared the whole line is still there, so the refused calls consumed nothing.
  io_result = 0;
  EXPECT_EQ(rest_of_input(), "ab\r\n");
}

}  // namespace
