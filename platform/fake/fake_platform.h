// A scripted stand-in for the operating system, for tests.
//
// Every handle has a script: the pieces its reads deliver, the calls that
// fail, the writes that come back short, and what kind of handle it is. The
// fake records every read and write call, so a test can state exactly what
// reached a handle and in how many calls. Handles nobody scripted read as
// end of input, take every write whole and are neither devices nor
// consoles. reset() returns to that state.
//
//   fake_platform::reset();
//   fake_platform::add_input(0, "7\r\n");           // first read: "7\r\n"
//   fake_platform::set_character_device(1, true);
//   fake_platform::fail_write(1, 2, 232);           // second write fails
//   ...
//   EXPECT_EQ(fake_platform::written(1), "vvedit chuslo a=");
//
// platform::exit_process records its code and throws ProcessExit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace fake_platform {

using platform::Handle;

// Thrown by platform::exit_process once the code is recorded.
struct ProcessExit {
  std::uint32_t code;
};

struct ReadCall {
  std::uint32_t size;       // bytes asked for
  std::uint32_t delivered;  // bytes handed back
  bool succeeded;
};

struct WriteCall {
  std::string bytes;        // every byte handed to the call
  std::uint32_t accepted;   // how many of them the handle took
  bool succeeded;
};

// No scripts, no records; the standard handles are 0, 1 and 2; the console
// output code page is 0; no exit recorded.
void reset();

void set_standard_handle(platform::StandardHandle which, Handle handle);

// Appends a piece to the handle's input. Each read delivers the next piece,
// or the first `size` bytes of it when it is longer (the rest comes with the
// following read). An empty piece is one read that finds end of input; after
// the last piece every read finds end of input.
void add_input(Handle handle, const std::string& piece);

// The call-th read on the handle (counted from 1) fails with the error and
// takes nothing from the input.
void fail_read(Handle handle, int call, std::uint32_t error);

// The call-th write on the handle (counted from 1) fails with the error;
// the handle takes none of its bytes.
void fail_write(Handle handle, int call, std::uint32_t error);

// The call-th write on the handle succeeds but takes only `accepted` bytes.
void short_write(Handle handle, int call, std::uint32_t accepted);

// Every read and write on the handle fails with error_invalid_handle.
void make_invalid(Handle handle);

void set_character_device(Handle handle, bool device);
// Whether console_mode succeeds on the handle.
void set_console(Handle handle, bool console);
void set_console_output_code_page(std::uint32_t code_page);

const std::vector<ReadCall>& reads(Handle handle);
const std::vector<WriteCall>& writes(Handle handle);
// The bytes the handle took, all calls in order.
std::string written(Handle handle);

bool console_program_marked();
bool exited();
std::uint32_t exit_code();

}  // namespace fake_platform
